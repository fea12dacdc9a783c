#pragma once

#include <memory>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEvents.h"

#include <QObject>
#include <QPoint>

class QTimer;

namespace tamsel::sim {

// Moves the simulated Mac's pointer with this machine's while it is over a simulated display
// (the screens' windows stand at the displays' frames, so the two share coordinates), so that
// what watches the pointer, such as an auto-hidden bar, sees the user's pointer.
class PointerFollower : public QObject {
public:
    static constexpr int intervalMilliseconds = 50;

    PointerFollower(SimDesktop& desktop, SimEvents& events);
    ~PointerFollower() override;

    // This machine's pointer at a point of its screen.
    void follow(QPoint global);

private:
    SimDesktop& desktop_;
    SimEvents& events_;
    QTimer* timer_ = nullptr;
};

}  // namespace tamsel::sim
