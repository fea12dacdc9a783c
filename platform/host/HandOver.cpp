#include "platform/host/HandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace tamsel::host {

namespace {
// Every event it gets is a wake-up. It reads nothing of the event, which another thread made.
class HandOverWaker final : public QObject {
public:
    explicit HandOverWaker(std::function<void()> wake) : wake_(std::move(wake)) {}
    bool event(QEvent*) override {
        wake_();
        return true;
    }

private:
    std::function<void()> wake_;
};
}  // namespace

HandOver::HandOver() : waker_(new HandOverWaker([this] { runOne(); })) {}

// The receiving thread has stopped by now (or is this one). Taking the lock orders its last
// turn before the queue goes, for checkers that cannot see Qt's thread join.
HandOver::~HandOver() {
    delete waker_;
    std::lock_guard lock(mutex_);
    work_.clear();
}

void HandOver::moveToThread(QThread* thread) { waker_->moveToThread(thread); }

void HandOver::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    QCoreApplication::postEvent(waker_, new QEvent(QEvent::User));
}

void HandOver::runOne() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (work_.empty()) return;
        work = std::move(work_.front());
        work_.pop_front();
    }
    work();
}

}  // namespace tamsel::host
