#pragma once

#include <memory>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEvents.h"

#include <QObject>
#include <QPoint>

namespace tamsel::sim {

// Moves the simulated Mac's pointer with this machine's while it is over a simulated display
// (the screens' windows stand at the displays' frames, so the two share coordinates), so that
// what watches the pointer, such as an auto-hidden bar, sees the user's pointer.
class PointerFollower : public QObject {
public:
    PointerFollower(SimDesktop& desktop, SimEvents& events);
    ~PointerFollower() override;

    // This machine's pointer at a point of its screen.
    void follow(QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SimDesktop& desktop_;
    SimEvents& events_;
};

}  // namespace tamsel::sim
