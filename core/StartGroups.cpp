/*
 * Edits the ordered list of Start groups by value and converts it to and from its stored text.
 * Groups are found by id and applications by bundle ID, and a failed lookup or a reached limit
 * hands back the list as it came. addApp carries the central rule that an application sits in one
 * group at most: it strips the application from all groups before inserting it. addGroup relies on
 * that by feeding its applications through addApp, while both move functions share one clamped
 * move.
 */
#include "core/StartGroups.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "core/Json.h"
#include "core/PinnedApps.h"
#include "core/Text.h"

namespace tamsel::StartGroups {

namespace {

// min(count, max(0, position)) without overflow for any int arithmetic.
size_t clamped(int64_t position, size_t count) {
    // Tested before the cast, because a negative value turned into size_t becomes huge and would
    // clamp to the end instead of the start.
    if (position < 0) return 0;
    return std::min(static_cast<size_t>(position), count);
}

template <class T>
void moveElement(std::vector<T>& list, size_t from, int offset) {
    // Taking the element out first makes `to` its final index in the shortened list. In a list of
    // four, moving index 1 by 5 aims at 6 and is clamped to 3, the last place; moving it by -3
    // aims at -2 and lands on 0. `from` must be a valid index.
    T element = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    const size_t to = clamped(static_cast<int64_t>(from) + offset, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(element));
}

// The predicate holds a reference to the id, so it must not outlive it; the callers here use it up
// within one call.
auto withID(const Uuid& id) {
    return [&id](const StartGroup& g) { return g.id == id; };
}

auto withBundleID(std::string_view bundleID) {
    return [bundleID](const PinnedApp& a) { return a.bundleID == bundleID; };
}

}  // namespace

std::string uniqueName(std::string_view base, const std::vector<StartGroup>& groups) {
    std::unordered_set<std::string> names;
    for (const auto& g : groups) names.insert(g.name);
    std::string candidate(base);
    // With "Work" and "Work 2" taken, this stops at "Work 3". The loop ends because the set of
    // taken names is finite.
    for (int n = 2; names.count(candidate) > 0; ++n) candidate = std::string(base) + " " + std::to_string(n);
    return candidate;
}

std::vector<StartGroup> addGroup(const StartGroup& group, const std::vector<StartGroup>& groups) {
    if (groups.size() >= maxGroups) return groups;
    std::vector<StartGroup> result = groups;
    StartGroup empty = group;
    // The group goes in empty but before its applications, since addApp finds its target by id in
    // the list it is given. That lookup takes the first match, so the id has to be one no earlier
    // group uses.
    empty.apps.clear();
    result.push_back(std::move(empty));
    // A bundle ID listed twice ends up once, at its later place. Once the group is full, a further
    // application is refused and stays in the group that held it before.
    for (const auto& app : group.apps) result = addApp(app, group.id, result);
    return result;
}

std::vector<StartGroup> addApp(const PinnedApp& app, const Uuid& groupID, const std::vector<StartGroup>& groups,
                               std::optional<int> index) {
    const auto target = std::find_if(groups.begin(), groups.end(), withID(groupID));
    if (target == groups.end()) return groups;
    const bool holdsIt = std::any_of(target->apps.begin(), target->apps.end(), withBundleID(app.bundleID));
    // An application the group already holds passes even at the cap, because its old entry is
    // erased before the new one goes in and the size does not grow.
    if (!holdsIt && target->apps.size() >= maxAppsPerGroup) return groups;

    // Erasing from a copy also keeps `app` valid when it refers to an element of `groups`.
    std::vector<StartGroup> result = groups;
    for (auto& g : result) std::erase_if(g.apps, withBundleID(app.bundleID));
    auto& apps = result[static_cast<size_t>(target - groups.begin())].apps;
    // The index counts places after the removal above: putting A at 2 in a group of A, B, C gives
    // B, C, A.
    const size_t at = index ? clamped(*index, apps.size()) : apps.size();
    apps.insert(apps.begin() + static_cast<std::ptrdiff_t>(at), app);
    return result;
}

std::vector<StartGroup> removeApp(std::string_view bundleID, const Uuid& groupID, const std::vector<StartGroup>& groups) {
    std::vector<StartGroup> result = groups;
    for (auto& g : result)
        if (g.id == groupID) std::erase_if(g.apps, withBundleID(bundleID));
    return result;
}

std::vector<StartGroup> moveApp(std::string_view bundleID, const Uuid& groupID, int offset,
                                const std::vector<StartGroup>& groups) {
    const auto group = std::find_if(groups.begin(), groups.end(), withID(groupID));
    if (group == groups.end()) return groups;
    const auto app = std::find_if(group->apps.begin(), group->apps.end(), withBundleID(bundleID));
    if (app == group->apps.end()) return groups;
    std::vector<StartGroup> result = groups;
    moveElement(result[static_cast<size_t>(group - groups.begin())].apps, static_cast<size_t>(app - group->apps.begin()),
                offset);
    return result;
}

std::vector<StartGroup> moveGroup(const Uuid& groupID, int offset, const std::vector<StartGroup>& groups) {
    const auto group = std::find_if(groups.begin(), groups.end(), withID(groupID));
    if (group == groups.end()) return groups;
    std::vector<StartGroup> result = groups;
    moveElement(result, static_cast<size_t>(group - groups.begin()), offset);
    return result;
}

std::vector<StartGroup> renameGroup(const Uuid& groupID, std::string_view name, const std::vector<StartGroup>& groups) {
    const std::string trimmed = Text::trimmingWhitespaceAndNewlines(name);
    if (trimmed.empty()) return groups;
    // Cutting after trimming keeps leading white space from using up the allowed length.
    const std::string cut = Text::graphemePrefix(trimmed, maxNameLength);
    std::vector<StartGroup> result = groups;
    for (auto& g : result)
        if (g.id == groupID) g.name = cut;
    return result;
}

std::vector<StartGroup> setCollapsed(const Uuid& groupID, bool collapsed, const std::vector<StartGroup>& groups) {
    std::vector<StartGroup> result = groups;
    for (auto& g : result)
        if (g.id == groupID) g.isCollapsed = collapsed;
    return result;
}

std::vector<StartGroup> deleteGroup(const Uuid& groupID, const std::vector<StartGroup>& groups) {
    std::vector<StartGroup> result = groups;
    std::erase_if(result, withID(groupID));
    return result;
}

std::vector<StartGroup> refreshApps(const std::vector<RunningApp>& running, const std::vector<StartGroup>& groups) {
    std::vector<StartGroup> result = groups;
    for (auto& g : result) g.apps = PinnedApps::refreshed(g.apps, running);
    return result;
}

std::string encode(const std::vector<StartGroup>& groups) { return DefaultsJson::encodeList(groups); }

Decoded decode(std::string_view stored) {
    Decoded out;
    // A group kept with an unreadable name, list or flag counts as partly read.
    out.complete = DefaultsJson::decodeList(stored, out.groups, StartGroup::fromJson);
    return out;
}

}  // namespace tamsel::StartGroups
