#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/BarSet.h"
#include "app/shell/FrontWindowOps.h"
#include "app/shell/ShellServices.h"
#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// The window menu of another application's window: Restore, Move, Size, Minimize, Maximize,
// Move to Display and Close with their letter keys, enabled by what the window is and allows,
// the likely choice in bold. Its actions are the front-window operations; the letter keys are
// served by the menu keys service while it is open. Main thread.
class WindowMenu {
public:
    // A window within this of its work area on every edge counts as maximized.
    static constexpr double fillsTolerance = 12;

    WindowMenu(const platform::Platform& platform, ShellServices& services, BarSet& bars, FrontWindowOps& front,
               std::function<std::optional<platform::MenuAppearance>()> appearance);

    // Builds the menu for the window as it is now; shows and changes nothing.
    platform::Menu showWindowMenu(const platform::AXUIElement& element, int32_t pid);
    // Raises the window, brings its application forward and pops the menu up at the point
    // (top-left-origin global).
    void showTitleBarWindowMenu(const platform::AXUIElement& element, int32_t pid, Point point);
    // The menu of a window the registry tracks; none for an unknown id and while accessibility
    // is not trusted.
    std::optional<platform::Menu> windowMenu(const std::string& windowID);

private:
    platform::Platform platform_;
    ShellServices& services_;
    BarSet& bars_;
    FrontWindowOps& front_;
    std::function<std::optional<platform::MenuAppearance>()> appearance_;
    // The items' handlers hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
