#pragma once

#include <memory>

#include "app/program/ClockDriver.h"
#include "app/program/OnScreen.h"
#include "app/program/ScreenPaintGate.h"
#include "platform/sim/view/PointerFollower.h"

#include <QElapsedTimer>

namespace tamsel {

// The program as `tamsel` runs it on this machine: on screen, the pointer followed, the
// simulated clock following real time and woken only when something is due. Made before Qt's
// event loop runs; main thread.
class LiveRun {
public:
    explicit LiveRun(Program& program);
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Launches the program on the event loop's first turn; the screens paint after the taskbar
    // and the clock starts.
    void launchSoon();
    // Before the program stops: the clock no longer moves.
    void stop();

    const OnScreen& onScreen() const { return onScreen_; }

private:
    Program& program_;
    OnScreen onScreen_;
    std::unique_ptr<ScreenPaintGate> screenGate_;
    // What watches the pointer (an auto-hidden bar) sees this machine's pointer.
    sim::PointerFollower pointer_;
    QElapsedTimer real_;
    std::unique_ptr<ClockDriver> clock_;
};

}  // namespace tamsel
