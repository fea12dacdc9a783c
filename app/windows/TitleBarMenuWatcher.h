#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/shell/WindowServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/windows/EventTap.h"
#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

// The window a title-bar click was on.
struct MenuWindow {
    platform::AXUIElement element;
    int32_t pid = 0;
};

// Opens the window menu on a right click in the title bar of another application's standard
// window: its tap swallows that click, down and up, so the application never sees it, and asks
// for the menu once the tap callback has returned. Clicks anywhere else, with a modifier held
// or while a keyboard move or size runs, pass untouched. Main thread.
class TitleBarMenuWatcher final : public TitleBarMenuWatcherSeam {
public:
    // The pointer must be less than this below the top of the window server's bounds.
    static constexpr double topBand = 60;
    static constexpr double messagingTimeout = 0.4;
    // Shift, Control, Option and Command.
    static constexpr uint64_t modifierFlags = 0x1E0000;

    TitleBarMenuWatcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~TitleBarMenuWatcher() override;
    TitleBarMenuWatcher(const TitleBarMenuWatcher&) = delete;
    TitleBarMenuWatcher& operator=(const TitleBarMenuWatcher&) = delete;

    void start(bool wasEnabled) override;
    // True swallows the event.
    bool handle(platform::EventType type, const platform::Event& event);
    // The standard window whose title strip holds the point (top-left-origin global).
    std::optional<MenuWindow> windowUnderPointer(Point point);

    bool hasTap() const { return tap_ != nullptr; }

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::unique_ptr<EventTap> tap_;
    bool swallowRightUp_ = false;
    // The tap's handler and the posted menu hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
