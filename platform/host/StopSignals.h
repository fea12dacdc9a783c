#pragma once

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace tamsel::host {

// The signals the kernel sends instead of letting a write fail: past the file-size limit
// (SIGXFSZ) and into a pipe nobody reads (SIGPIPE).
inline constexpr std::array<int, 2> writeSignals = {SIGXFSZ, SIGPIPE};

// Ignores `writeSignals` for the rest of the process, so that such a write fails with its cause
// (EFBIG, EPIPE) and whoever made it reports it, as on a full disk, instead of the process
// ending with half a save behind it. First thing in main: anything may write.
void ignoreWriteSignals();

// Turns an interrupt, a termination signal, a hang-up (the terminal that started the program
// closed) or a quit signal into a stop on the main thread: every event loop that runs ends, the
// application's and a modal alert's inside it alike, so the code after the application's loop
// (the program's clean stop) runs at once whatever is on screen. A hang-up the program was
// started to ignore (nohup) stays ignored. The signal reaches Qt through a pipe, which every
// event loop watches; a flag polled by one timer would wait while that timer's own handler runs
// a modal loop. One at a time per process; make it on the main thread once the application
// object exists.
class StopSignals {
public:
    // The signals that stop the program.
    static constexpr std::array<int, 4> handled = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

    StopSignals();
    // Puts the handlers that were there before back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A signal came and the event loops were told to end.
    bool stopped() const { return stopped_; }

private:
    void stop();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    // By signal, in the order of `handled`; only those whose handler was replaced.
    std::array<struct sigaction, handled.size()> previous_{};
    std::array<bool, handled.size()> replaced_{};
    bool stopped_ = false;
};

}  // namespace tamsel::host
