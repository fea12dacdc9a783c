#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/WindowServicesSeam.h"
#include "app/tracking/AppRegistry.h"
#include "core/WindowMRU.h"
#include "platform/Platform.h"

namespace tamsel {

// The windows the keyboard switcher offers, most recently used first, and the record of use
// behind that order: the front application's focused window is noted whenever the window list
// changes or the switcher opens. Main thread.
class SwitcherItems {
public:
    SwitcherItems(const platform::Platform& platform, SettingsStore& store, WindowRegistrySeam& windows,
                  AppRegistry& apps);

    std::vector<SwitcherItem> switcherItems();
    // The front application's focused, not minimized window becomes the most recent.
    void touchFocusedWindow();
    // After a window-list change: notes the focused window and forgets windows that went.
    void windowListChanged();

    WindowMRU& mru() { return mru_; }

private:
    // Whether the remembered ids are those of the last look, in their order or with one of them
    // touched to the front since; brings `looked_` into their order.
    bool sameIDsAsLastLook();

    platform::Platform platform_;
    SettingsStore& store_;
    WindowRegistrySeam& windows_;
    AppRegistry& apps_;
    WindowMRU mru_;
    // The remembered ids that were live at the last look, and the registry's ids revision then.
    std::unordered_set<std::string> live_;
    std::optional<uint64_t> liveAt_;
    // The remembered ids when they were last found all live, in their order then.
    std::vector<std::string> looked_;
};

}  // namespace tamsel
