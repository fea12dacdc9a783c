/*
 * Converts saved workspaces to and from JSON and derives the applications a snapshot covers.
 * Reading goes from the list to each snapshot and on to its placements, and a failure at an inner
 * level travels outwards as an empty optional. The member names written and read here must stay
 * the same on both sides.
 */
#include "core/WorkspaceSnapshot.h"

#include <unordered_set>

#include "core/Json.h"

namespace tamsel {

std::vector<WorkspaceSnapshot::App> WorkspaceSnapshot::apps() const {
    std::vector<App> result;
    std::unordered_set<std::string> seen;
    // The insertion succeeds only for a bundle identifier not seen before, so a later placement
    // with another name or path for it changes nothing.
    for (const auto& w : windows)
        if (seen.insert(w.bundleID).second) result.push_back({w.bundleID, w.appName, w.appPath});
    return result;
}

Json WorkspaceSnapshot::toJson() const {
    return Json{{"id", id.string()}, {"name", name}, {"createdAt", CollectionJson::date(createdAt)},
                {"windows", toJsonArray<Json>(windows)}};
}

std::optional<WorkspaceSnapshot> WorkspaceSnapshot::fromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "id");
    const Json* name = JsonRead::member(json, "name");
    const Json* createdAt = JsonRead::member(json, "createdAt");
    const Json* windows = JsonRead::member(json, "windows");
    // The identifier must be known to be a string before its text is taken by reference below.
    if (!id || !name || !createdAt || !windows || !id->is_string() || !windows->is_array())
        return std::nullopt;

    WorkspaceSnapshot s;
    const auto uuid = Uuid::parse(id->get_ref<const std::string&>());
    auto nameText = JsonRead::text(*name);
    const auto date = CollectionJson::date(*createdAt);
    auto placements = JsonRead::list(*windows, WindowPlacement::fromJson);
    if (!uuid || !nameText || !date || !placements) return std::nullopt;
    s.id = *uuid;
    s.name = std::move(*nameText);
    s.createdAt = *date;
    s.windows = std::move(*placements);
    return s;
}

Json WorkspaceSnapshot::listToJson(const std::vector<WorkspaceSnapshot>& snapshots) {
    return toJsonArray<Json>(snapshots);
}

std::optional<std::vector<WorkspaceSnapshot>> WorkspaceSnapshot::listFromJson(const Json& json) {
    return JsonRead::list(json, fromJson);
}

}  // namespace tamsel
