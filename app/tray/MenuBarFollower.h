#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/shell/TrayServicesSeam.h"
#include "core/Geometry.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

namespace platform {
class Timer;
}

// Moves every top-edge bar down by as much as the revealed menu bar covers it, frame by frame
// while the menu bar slides, and back up when it has gone. Pointer movement is watched with
// event monitors; the fast timer runs only while the pointer is in the top band of a screen or
// some bar is still pushed. Main thread only.
class MenuBarFollower final : public MenuBarFollowerSeam {
public:
    static constexpr double interval = 0.03;
    // The band below a screen's top in which the pointer may reveal the menu bar.
    static constexpr double nearTopBand = 60;

    explicit MenuBarFollower(const platform::Platform& platform);
    ~MenuBarFollower() override;
    MenuBarFollower(const MenuBarFollower&) = delete;
    MenuBarFollower& operator=(const MenuBarFollower&) = delete;

    void update(bool enabled) override;
    bool isOn() const override { return enabled_; }
    bool isFollowing() const { return timer_ != nullptr; }

    // One step of following: every bar takes the push of the menu bars over it.
    void tick();
    // Whether the pointer (screen coordinates, bottom-left origin) is in a screen's top band.
    bool mouseNearTop() const;
    // The on-screen menu bars, in screen coordinates (bottom-left origin).
    std::vector<Rect> visibleMenuBarFrames() const;
    // A window-list entry's frame when it is a menu bar: at the menu level, wider than 200 pt,
    // higher than 10 pt and lower than 60 pt; flipped to the screens' bottom-left origin.
    static std::optional<Rect> visibleMenuBarFrame(int layer, int menuLevel, const std::optional<Rect>& bounds,
                                                   double primaryHeight);
    // How far the menu bars cover a bar from above; 0 when they do not.
    static double push(const Rect& bar, const std::vector<Rect>& menuBars);

private:
    void startTimer();
    bool anyBarPushed(const std::vector<TaskbarBarSeam*>& bars) const;

    platform::Platform platform_;
    std::shared_ptr<platform::Timer> timer_;
    std::vector<platform::MonitorToken> monitors_;
    bool enabled_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
