/*
 * Turns the bundle identifiers kept in the store into the entries the pages draw, keeping their
 * order and dropping those the resolver has no entry for.
 */
#include "app/start/StartMenuLists.h"

#include "app/shell/SettingsStore.h"

namespace tamsel::StartMenuLists {

std::vector<AppEntry> resolved(const std::vector<PinnedApp>& apps, const Resolve& resolve) {
    std::vector<AppEntry> entries;
    for (const PinnedApp& app : apps)
        if (auto entry = resolve(app.bundleID)) entries.push_back(std::move(*entry));
    return entries;
}

std::vector<AppEntry> recentEntries(const std::vector<std::string>& bundleIDs, const Resolve& resolve, size_t limit) {
    std::vector<AppEntry> entries;
    for (const std::string& id : bundleIDs) {
        // Counts resolved entries, so missing applications use up no places: with a limit of 6 and
        // the second id unresolved, the seventh is still read.
        if (entries.size() >= limit) break;
        if (auto entry = resolve(id)) entries.push_back(std::move(*entry));
    }
    return entries;
}

StartPageLists make(const SettingsStore& store, const Resolve& resolve) {
    StartPageLists lists;
    lists.pinned = resolved(store.startMenuPins(), resolve);
    const auto& groups = store.startGroups();
    // A group whose members all fail to resolve is still listed, with no entries. Ids A, B, A give
    // the places 0, 1, 0.
    for (const StartGroup& group : groups) {
        // Stored lists may repeat an id: the first group with it gives the place.
        size_t index = 0;
        while (index < groups.size() && groups[index].id != group.id) ++index;
        lists.groups.push_back({group, index, resolved(group.apps, resolve)});
    }
    lists.recent = recentEntries(store.recentApps(), resolve);
    return lists;
}

// Holds a reference, so the catalogue must outlive the resolver.
Resolve catalogResolver(const AppCatalog& catalog) {
    return [&catalog](const std::string& bundleID) { return catalog.entry(bundleID); };
}

}  // namespace tamsel::StartMenuLists
