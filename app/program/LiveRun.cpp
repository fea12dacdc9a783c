#include "app/program/LiveRun.h"

#include <algorithm>
#include <vector>

#include <QTimer>

namespace tamsel {

LiveRun::LiveRun(Program& program)
    : program_(program), onScreen_(program), pointer_(program.mac.mac().desktop, program.mac.mac().events) {
    // The taskbar paints first; the screens' first fill would hold it back.
    std::vector<QWidget*> screenWidgets;
    for (const auto& view : onScreen_.screens()) screenWidgets.push_back(view.get());
    screenGate_ = std::make_unique<ScreenPaintGate>(std::move(screenWidgets));
    real_.start();
    clock_ = std::make_unique<ClockDriver>(
        // At least a microsecond, so that what is due right now runs.
        program.mac.mac().loop,
        [&program](double seconds) { program.mac.advance(std::max(seconds, 1e-6), std::max(seconds, 0.001)); },
        [this] { return static_cast<double>(real_.nsecsElapsed()) / 1e9; });
}

void LiveRun::launchSoon() {
    QTimer::singleShot(0, [this] {
        program_.launch();
        screenGate_->launched();
        clock_->start();
    });
}

void LiveRun::stop() { clock_->stop(); }

}  // namespace tamsel
