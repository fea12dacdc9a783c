#pragma once

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace tamsel::host {

// Turns an interrupt or a termination signal into a stop on the main thread: every event loop
// that runs ends, the application's and a modal alert's inside it alike, so the code after the
// application's loop (the program's clean stop) runs at once whatever is on screen. The signal
// reaches Qt through a pipe, which every event loop watches; a flag polled by one timer would
// wait while that timer's own handler runs a modal loop. One at a time per process; make it on
// the main thread once the application object exists.
class StopSignals {
public:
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
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    bool stopped_ = false;
};

}  // namespace tamsel::host
