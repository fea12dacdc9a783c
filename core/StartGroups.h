#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RunningApp.h"
#include "core/StartGroup.h"

namespace tamsel {

// Pure rules on the ordered list of Start groups; each returns a new list and leaves its
// argument alone. An id that no group has leaves the list unchanged.
namespace StartGroups {

inline constexpr size_t maxGroups = 12;
inline constexpr size_t maxAppsPerGroup = 36;
// The most user-perceived characters a renamed group keeps.
inline constexpr size_t maxNameLength = 40;

// `base`, or "base 2", "base 3", ...: the first that no group is named exactly.
std::string uniqueName(std::string_view base, const std::vector<StartGroup>& groups);

// Appends the group and then adds its applications one by one, so that they leave the groups
// they were in and the cap holds. Nothing when `maxGroups` groups exist.
std::vector<StartGroup> addGroup(const StartGroup& group, const std::vector<StartGroup>& groups);

// Puts the application into the group at `index` (clamped; the end when absent) and takes it
// out of every other group. A full group refuses an application it does not hold yet.
std::vector<StartGroup> addApp(const PinnedApp& app, const Uuid& groupID, const std::vector<StartGroup>& groups,
                               std::optional<int> index = std::nullopt);

std::vector<StartGroup> removeApp(std::string_view bundleID, const Uuid& groupID, const std::vector<StartGroup>& groups);

// Moves the application by `offset` places inside its group, stopping at either end.
std::vector<StartGroup> moveApp(std::string_view bundleID, const Uuid& groupID, int offset,
                                const std::vector<StartGroup>& groups);

// Moves the group by `offset` places, stopping at either end.
std::vector<StartGroup> moveGroup(const Uuid& groupID, int offset, const std::vector<StartGroup>& groups);

// The name trimmed of white space and line breaks and cut to `maxNameLength`; a name with
// nothing left changes nothing.
std::vector<StartGroup> renameGroup(const Uuid& groupID, std::string_view name, const std::vector<StartGroup>& groups);

std::vector<StartGroup> setCollapsed(const Uuid& groupID, bool collapsed, const std::vector<StartGroup>& groups);

std::vector<StartGroup> deleteGroup(const Uuid& groupID, const std::vector<StartGroup>& groups);

// Every group's applications take the path and name of their running application.
std::vector<StartGroup> refreshApps(const std::vector<RunningApp>& running, const std::vector<StartGroup>& groups);

// The stored form: one compact JSON array of groups.
std::string encode(const std::vector<StartGroup>& groups);

struct Decoded {
    std::vector<StartGroup> groups;
    // False when something stored could not be read: the owner keeps the stored value aside
    // before writing over it.
    bool complete = true;
};
// Reads the groups it can; a group without a valid id is skipped, the others are kept.
Decoded decode(std::string_view stored);

}  // namespace StartGroups

}  // namespace tamsel
