#include "core/WorkspaceSnapshot.h"

#include <unordered_set>

namespace tamsel {

std::vector<WorkspaceSnapshot::App> WorkspaceSnapshot::apps() const {
    std::vector<App> result;
    std::unordered_set<std::string> seen;
    for (const auto& w : windows)
        if (seen.insert(w.bundleID).second) result.push_back({w.bundleID, w.appName, w.appPath});
    return result;
}

Json WorkspaceSnapshot::toJson() const {
    Json list = Json::array();
    for (const auto& w : windows) list.push_back(w.toJson());
    return Json{{"id", id.string()}, {"name", name}, {"createdAt", CollectionJson::date(createdAt)},
                {"windows", std::move(list)}};
}

std::optional<WorkspaceSnapshot> WorkspaceSnapshot::fromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "id");
    const Json* name = JsonRead::member(json, "name");
    const Json* createdAt = JsonRead::member(json, "createdAt");
    const Json* windows = JsonRead::member(json, "windows");
    if (!id || !name || !createdAt || !windows || !id->is_string() || !windows->is_array())
        return std::nullopt;

    WorkspaceSnapshot s;
    const auto uuid = Uuid::parse(id->get_ref<const std::string&>());
    auto nameText = JsonRead::text(*name);
    const auto date = CollectionJson::date(*createdAt);
    if (!uuid || !nameText || !date) return std::nullopt;
    s.id = *uuid;
    s.name = std::move(*nameText);
    s.createdAt = *date;
    for (const auto& element : *windows) {
        auto placement = WindowPlacement::fromJson(element);
        if (!placement) return std::nullopt;
        s.windows.push_back(std::move(*placement));
    }
    return s;
}

Json WorkspaceSnapshot::listToJson(const std::vector<WorkspaceSnapshot>& snapshots) {
    Json list = Json::array();
    for (const auto& s : snapshots) list.push_back(s.toJson());
    return list;
}

std::optional<std::vector<WorkspaceSnapshot>> WorkspaceSnapshot::listFromJson(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<WorkspaceSnapshot> list;
    for (const auto& element : json) {
        auto snapshot = fromJson(element);
        if (!snapshot) return std::nullopt;
        list.push_back(std::move(*snapshot));
    }
    return list;
}

}  // namespace tamsel
