#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/TaskbarItem.h"
#include "platform/Platform.h"
#include "platform/WindowListReader.h"
#include "platform/WindowServer.h"

namespace tamsel {

// The system's Quick Look panel as one pseudo window of the taskbar. The panel is no standard
// window of a regular application, so the window registry never lists it: it is found in the
// window server's on-screen list instead, and confirmed through accessibility when an ordinary
// application hosts it. A value of what was seen.
struct QuickLookPanel {
    // The id and application key of its taskbar entry.
    static constexpr const char* itemID = "quicklook.panel";
    static constexpr double messagingTimeout = 0.4;
    // The accessibility window must match the listed size to less than this, each way.
    static constexpr double sizeTolerance = 4.0;

    // The process that owns the panel window.
    int32_t processID = 0;
    // The title from the window list; none when empty, and always none for a panel confirmed
    // through accessibility.
    std::optional<std::string> title;
    // In front of every other qualifying window, or behind one.
    bool isFront = false;
    // The window server's number; 0 when absent.
    int64_t windowNumber = 0;

    friend bool operator==(const QuickLookPanel&, const QuickLookPanel&) = default;

    // The window owners that host the panel.
    static const std::set<std::string>& ownerNames();

    // The panel on screen now, from one read of the on-screen window list; none when there is
    // none or the list cannot be read. Main thread.
    static std::optional<QuickLookPanel> current(const platform::Platform& platform);
    // The same through a reader that keeps what it read of the lists before, for a poll.
    static std::optional<QuickLookPanel> current(const platform::Platform& platform, platform::WindowListReader& reader);

    // The taskbar entry: a window button that names `appName` and carries the bundle path of
    // the owning process when it has one.
    TaskbarItem taskbarItem(const std::string& appName, const platform::Workspace& workspace) const;

    // Whether the process shows a window with the subrole "Quick Look" of that size (each way
    // less than 4 pt off). False without accessibility trust.
    static bool accessibilityConfirms(platform::Accessibility& ax, int32_t pid, double width, double height);
    // The first panel of the listed owners behind the list's entry `front`.
    static std::optional<QuickLookPanel> panelBehind(const platform::WindowListEntry& front,
                                                     const std::vector<platform::WindowListEntry>& list);
};

}  // namespace tamsel
