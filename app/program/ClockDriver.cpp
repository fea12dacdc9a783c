#include "app/program/ClockDriver.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

#include "platform/sim/VirtualRunLoop.h"

namespace tamsel {

ClockDriver::ClockDriver(sim::VirtualRunLoop& loop, std::function<void(double)> advance,
                         std::function<double()> realSeconds)
    : loop_(loop), advance_(std::move(advance)), realSeconds_(std::move(realSeconds)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { turn(); });
}

ClockDriver::~ClockDriver() { stop(); }

void ClockDriver::start() {
    running_ = true;
    clockAt_ = realSeconds_();
    // Work may be scheduled on any thread; the wake-up comes back to this one.
    loop_.setWakeUp([this] { QMetaObject::invokeMethod(this, [this] { arm(); }, Qt::QueuedConnection); });
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    wakeAt_ = clockAt_;
    timer_.start(0);
}

void ClockDriver::stop() {
    if (!running_) return;
    running_ = false;
    loop_.setWakeUp(nullptr);
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
    timer_.stop();
    wakeAt_.reset();
}

void ClockDriver::catchUp() {
    const double now = realSeconds_();
    if (now <= clockAt_) return;
    loop_.block(now - clockAt_);
    clockAt_ = now;
}

void ClockDriver::turn() {
    if (!running_) return;
    const double now = realSeconds_();
    const double elapsed = std::max(0.0, now - clockAt_);
    // Up to the planned wake-up and a little beyond, time is stepped through in order; the
    // rest of a long stall is skipped over, so what fell due meanwhile runs once.
    const double planned = wakeAt_ ? std::max(0.0, *wakeAt_ - clockAt_) : 0.0;
    const double stepped = std::min(elapsed, planned + maxCatchUp);
    if (elapsed > stepped) loop_.block(elapsed - stepped);
    clockAt_ = now;
    wakeAt_.reset();
    ++turning_;
    advance_(stepped);
    --turning_;
    arm();
}

void ClockDriver::arm() {
    if (!running_) return;
    const auto due = loop_.secondsUntilNextDue();
    if (!due) return;  // asleep until woken
    const double at = clockAt_ + *due;
    if (wakeAt_ && *wakeAt_ <= at && timer_.isActive()) return;
    wakeAt_ = at;
    const double wait = std::max(0.0, at - realSeconds_());
    timer_.start(static_cast<int>(std::ceil(wait * 1000)));
}

std::optional<double> ClockDriver::armedIn() const {
    if (!wakeAt_ || !timer_.isActive()) return std::nullopt;
    return std::max(0.0, *wakeAt_ - realSeconds_());
}

bool ClockDriver::eventFilter(QObject* watched, QEvent* event) {
    // Events delivered while a turn runs (a nested loop of a modal panel) keep the turn's time.
    if (running_ && !turning_) catchUp();
    return QObject::eventFilter(watched, event);
}

}  // namespace tamsel
