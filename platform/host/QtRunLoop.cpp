/*
 * Drives work items and timers from Qt's event loop, under a stack of modes whose last entry is
 * the current one. Submitted work passes through `handOver_`, while each timer becomes a `QTimer`
 * owned by `context_`. A timer due outside its mode waits in `owed_` until `exitMode` finds its
 * mode running again. Neither `modes_` nor `owed_` has a lock, so timers and mode changes belong
 * on the main thread.
 */
#include "platform/host/QtRunLoop.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace tamsel::host {

using platform::RunLoopMode;

namespace {
// Rounds to the nearest millisecond: 0.0126 seconds gives 13. The negated test sends NaN to 0
// along with zero and negatives, and the cap keeps a long delay within `int`.
int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(std::llround(seconds * 1000), 2'000'000'000LL));
}

}  // namespace

QtRunLoop::QtRunLoop() : context_(new QObject) {}

// As their parent, the context takes the Qt timers with it.
QtRunLoop::~QtRunLoop() { delete context_; }

bool QtRunLoop::isMainThread() const { return QThread::currentThread() == context_->thread(); }

// `common` runs whatever the current mode; a default-mode timer does not run while a modal panel
// is on top.
bool QtRunLoop::runs(RunLoopMode mode) const { return mode == RunLoopMode::common || mode == modes_.back(); }

void QtRunLoop::submit(std::shared_ptr<platform::WorkItem> item) {
    handOver_.post([item] { item->perform(); });
}

void QtRunLoop::submitAfter(double seconds, std::shared_ptr<platform::WorkItem> item) {
    const int ms = milliseconds(seconds);
    // A single-shot timer must start on the context's thread.
    handOver_.post([context = context_, ms, item] {
        QTimer::singleShot(ms, Qt::PreciseTimer, context, [item] { item->perform(); });
    });
}

void QtRunLoop::addTimer(std::shared_ptr<platform::Timer> timer, RunLoopMode mode) {
    auto* qtimer = new QTimer(context_);
    qtimer->setInterval(milliseconds(timer->interval()));
    qtimer->setSingleShot(!timer->repeats());
    qtimer->setTimerType(timer->tolerance() > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(qtimer, &QTimer::timeout, context_, [this, qtimer, timer, mode] {
        // Invalidation is noticed only when the timer next comes due. `deleteLater` is used
        // because the timer's own signal is still being delivered.
        if (!timer->isValid()) {
            qtimer->stop();
            qtimer->deleteLater();
            return;
        }
        if (!runs(mode)) {
            // A repeating timer that comes due three times meanwhile is owed once.
            const bool alreadyOwed = std::any_of(owed_.begin(), owed_.end(), [&](const Owed& o) { return o.timer == timer; });
            if (!alreadyOwed) owed_.push_back({timer, mode});
            return;
        }
        timer->fire();
        if (!timer->isValid()) qtimer->deleteLater();
    });
    qtimer->start();
}

void QtRunLoop::enterMode(RunLoopMode mode) {
    modes_.push_back(mode == RunLoopMode::common ? RunLoopMode::defaultMode : mode);
}

void QtRunLoop::exitMode() {
    // The bottom entry stays, so `modes_.back()` is valid even after an unmatched exit.
    if (modes_.size() > 1) modes_.pop_back();
    // Timers that came due meanwhile fire once, on the next turn.
    std::vector<Owed> due;
    // An entry whose mode is still not current stays owed for a later exit.
    std::erase_if(owed_, [&](const Owed& o) {
        if (!runs(o.mode)) return false;
        due.push_back(o);
        return true;
    });
    for (auto& o : due) post([timer = o.timer] { timer->fire(); });
}

}  // namespace tamsel::host
