#pragma once

#include <cstdint>

#include "app/shell/BarSet.h"
#include "app/shell/HitTarget.h"
#include "app/shell/PendingWork.h"
#include "app/shell/PopupSet.h"
#include "app/shell/QuickLookPoll.h"
#include "app/shell/ShellServices.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/support/IconCache.h"
#include "core/TaskbarClickAction.h"
#include "platform/Platform.h"

namespace tamsel {

// Turns the activation of a bar's part into what it stands for: the popups that do not belong
// to the part close, then a button's click goes through the click policy and its modifiers to
// the application or its windows, and the other parts open, toggle or perform their own thing.
// Main thread.
class ClickRouter {
public:
    static constexpr double newWindowDelay = 0.3;
    // The Start menu and the search do not open again this soon after they were hidden.
    static constexpr double reopenGuard = 0.25;
    static constexpr double messagingTimeout = 0.4;
    // Virtual key "N".
    static constexpr uint16_t newWindowKeyCode = 45;

    ClickRouter(const platform::Platform& platform, ShellServices& services, PopupSet& popups, BarSet& bars,
                QuickLookPoll& quickLook, ShellWindows& windows);
    ClickRouter(const ClickRouter&) = delete;
    ClickRouter& operator=(const ClickRouter&) = delete;

    // A part's primary action, with the event's modifier flags (0 without an event).
    void activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags);
    // A button's click: the Quick Look button raises the panel, others follow the click policy.
    void click(const TaskbarItem& item, TaskbarBarSeam& bar);
    // The menu of the buttons that did not fit the bar.
    void showOverflowMenu(TaskbarBarSeam& bar);
    // A running application with accessibility comes forward and gets Command-N 0.3 s later;
    // otherwise the application is launched.
    void openNewWindow(const TaskbarItem& item);
    // Brings the window after the focused one forward (the first when none is focused).
    void focusNextWindow(const TaskbarItem& item);
    void postNewWindowShortcut(int32_t pid);
    // The item with its windows' focus and its active flag as they are now.
    TaskbarItem focusedWindow(const TaskbarItem& item);
    // Drops a Command-N still waiting.
    void stop() { pending_.cancelAll(); }

private:
    void perform(const TaskbarClickAction& action, const TaskbarItem& item, TaskbarBarSeam& bar);
    void raiseQuickLook();
    bool hiddenRecently(std::optional<double> hiddenAt) const;

    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    BarSet& bars_;
    QuickLookPoll& quickLook_;
    ShellWindows& windows_;
    IconCache icons_;
    PendingWork pending_;
    // The overflow menu's items hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
