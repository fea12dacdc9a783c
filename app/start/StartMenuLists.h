#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tracking/AppCatalog.h"
#include "core/PinnedApp.h"
#include "core/StartGroup.h"

namespace tamsel {

class SettingsStore;

// What the Start menu's pages list, taken afresh from the store and the catalogue at every
// redraw: the pinned applications, each Start group with its members, and the recent
// applications. Stored items that no longer resolve to an installed application are left out
// without a placeholder and stay stored.
struct StartPageLists {
    struct Group {
        StartGroup group;
        // Its place in the store's list.
        size_t index = 0;
        std::vector<AppEntry> entries;
    };
    std::vector<AppEntry> pinned;
    std::vector<Group> groups;
    std::vector<AppEntry> recent;
};

namespace StartMenuLists {

// A bundle identifier as an installed application, or none.
using Resolve = std::function<std::optional<AppEntry>(const std::string& bundleID)>;

// "Recent" shows the first six that resolve.
inline constexpr size_t recentShown = 6;

// The applications that resolve, in order.
std::vector<AppEntry> resolved(const std::vector<PinnedApp>& apps, const Resolve& resolve);
// The first `limit` recent applications that resolve.
std::vector<AppEntry> recentEntries(const std::vector<std::string>& bundleIDs, const Resolve& resolve,
                                    size_t limit = recentShown);
StartPageLists make(const SettingsStore& store, const Resolve& resolve);
// The catalogue's entry for a bundle identifier.
Resolve catalogResolver(const AppCatalog& catalog);

}  // namespace StartMenuLists

}  // namespace tamsel
