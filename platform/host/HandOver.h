#pragma once

#include <deque>
#include <functional>
#include <mutex>

class QObject;
class QThread;

namespace tamsel::host {

// Work for one thread, sent from any thread. The work itself passes under our own lock, so what
// the sender wrote before is seen by the receiver by the standard's rules (and by thread
// checkers), whatever Qt's event queue does inside; Qt only carries the wake-ups. Each piece
// runs on a turn of its own, in order.
class HandOver {
public:
    HandOver();  // the work runs on the making thread
    ~HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // Before that thread starts its loop; call on the making thread.
    void moveToThread(QThread* thread);
    void post(std::function<void()> work);

private:
    void runOne();

    QObject* waker_;
    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

}  // namespace tamsel::host
