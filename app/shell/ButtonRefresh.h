#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/shell/BarSet.h"
#include "app/shell/PopupSet.h"
#include "app/shell/QuickLookPoll.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/support/Debouncer.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/OrderTracker.h"
#include "core/TaskbarFit.h"
#include "core/TaskbarInput.h"
#include "core/TaskbarLayout.h"
#include "core/TaskbarSettings.h"
#include "platform/Platform.h"

namespace tamsel {

// Recomputes the buttons of every bar from the running applications, their windows and the
// pins, fits them to each bar's room and publishes them; keeps the user's button order and the
// window-list popup in step with them. Bursts of changes are gathered into one refresh 0.05 s
// after the last. Main thread.
class ButtonRefresh {
public:
    static constexpr double rebuildDelay = 0.05;

    struct Services {
        SettingsStore& store;
        AccessibilityPermissionSeam& permission;
        WindowRegistrySeam& windows;
        AppRegistry& apps;
        DisplayCoordinator& displays;
    };
    ButtonRefresh(const platform::Platform& platform, Services services, BarSet& bars, QuickLookPoll& quickLook,
                  PopupSet& popups);
    ButtonRefresh(const ButtonRefresh&) = delete;
    ButtonRefresh& operator=(const ButtonRefresh&) = delete;

    // Recomputes and publishes every bar's buttons now.
    void refreshButtons();
    // Refreshes through the debouncer.
    void scheduleRebuild();
    // Drops a refresh still waiting.
    void cancel();

    // The user's order of the buttons.
    OrderTracker& order() { return order_; }
    // What the last refresh laid the buttons out from.
    const TaskbarInput& input() const { return input_; }

private:
    // `input` holds what every bar shares; the bar's own fields are set here.
    void refreshBar(TaskbarBarSeam& bar, const TaskbarSettings& settings, TaskbarInput& input, bool perDisplay,
                    TaskbarLayout::Kept& kept);
    // Forgets the order of applications and windows that are gone.
    void pruneOrder();

    platform::Platform platform_;
    Services services_;
    BarSet& bars_;
    QuickLookPoll& quickLook_;
    PopupSet& popups_;
    OrderTracker order_;
    // The buttons the bars let go of at their last publish, whose storage the next build fills.
    TaskbarFit spare_;
    // What each bar's last build kept for the next, by the bar's display.
    std::map<std::string, TaskbarLayout::Kept, std::less<>> kept_;
    // The last refresh's input. Each refresh writes over it in place, which keeps the storage
    // of its records' strings instead of allocating them all again. Its window revisions are
    // the registry's of the records when they were copied.
    TaskbarInput input_;
    // The application registry's revision of `input_.running`.
    std::optional<uint64_t> heldApps_;
    // The displays the last refresh placed the registry's windows on.
    std::vector<DisplayArea> placedOn_;
    // What the last prune kept the order to: the application keys in the registry's order, the
    // window ids each with the number of the last check that met it, and the tracker's changes
    // and the registry's window ids revision then.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using KeptKeys = std::unordered_map<std::string, uint64_t, KeyHash, std::equal_to<>>;
    std::vector<std::string> prunedApps_;
    KeptKeys prunedWindows_;
    uint64_t pruneCheck_ = 0;
    std::optional<uint64_t> prunedAt_;
    std::optional<uint64_t> prunedRevision_;
    Debouncer rebuildDebounce_;
};

}  // namespace tamsel
