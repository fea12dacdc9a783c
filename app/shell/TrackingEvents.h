#pragma once

#include <cstdint>
#include <optional>

#include "app/shell/PopupSet.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SwitcherItems.h"
#include "app/shell/WindowFitting.h"
#include "platform/Platform.h"

namespace tamsel {

// What follows the tracking services' reports, besides the bars and their buttons: the running
// applications, the window list, the displays and accessibility trust reach the services that
// keep records of them (pins, Start groups, recent windows, window rules, display memory,
// profiles, jump lists), and the registry's questions about applications are answered. Main
// thread.
class TrackingEvents {
public:
    // Display memory records no sooner than this after a window-list change, and this long
    // after its pause ends.
    static constexpr double recordAfterWindowChange = 2.0;
    static constexpr double recordAfterPause = 0.5;

    TrackingEvents(const platform::Platform& platform, ShellServices& services, PopupSet& popups,
                   WindowFitting& fitting, SwitcherItems& switcher);

    // The registry follows the running applications; the pins and Start groups take their
    // current paths and names; the profiles check again.
    void runningAppsChanged();
    void appDidActivate(const AppRegistry::Handle& app);
    bool isAppHidden(int32_t pid) const;
    std::optional<int32_t> frontmostPID() const;
    // The recent windows, window rules, display memory and jump lists follow the window list.
    void windowListDidChange();
    // The registry starts with trust; without it the window features stop.
    void accessibilityTrustChanged(bool trusted);
    void displaysWillChange();
    // After the bars were rebuilt for the new displays.
    void displaysDidChange();
    // A keyboard move or size ended: the window's process is read again.
    void windowAdjusted(const platform::AXUIElement& element);

private:
    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    WindowFitting& fitting_;
    SwitcherItems& switcher_;
};

}  // namespace tamsel
