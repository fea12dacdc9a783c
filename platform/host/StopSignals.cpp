#include "platform/host/StopSignals.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace tamsel::host {

namespace {

// The pipe's writing end for the handler, which can reach nothing else.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free descriptor");

void onSignal(int) {
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a stop.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

void ignoreWriteSignals() {
    for (const int signal : writeSignals) std::signal(signal, SIG_IGN);
}

StopSignals::StopSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { stop(); });
    signalPipe.store(pipe_[1]);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < handled.size(); ++i) {
        struct sigaction& previous = previous_[i];
        if (sigaction(handled[i], nullptr, &previous) != 0) continue;
        // Started with hang-ups ignored (nohup), the program outlives its terminal as asked.
        if (handled[i] == SIGHUP && !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        replaced_[i] = sigaction(handled[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    if (pipe_[0] < 0) return;
    for (size_t i = 0; i < handled.size(); ++i)
        if (replaced_[i]) sigaction(handled[i], &previous_[i], nullptr);
    signalPipe.store(-1);
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void StopSignals::stop() {
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    stopped_ = true;
    // exit, not quit: quit first asks every window to close, and a message box without an
    // escape button refuses, which would keep the alert and the program up.
    QCoreApplication::exit(0);
}

}  // namespace tamsel::host
