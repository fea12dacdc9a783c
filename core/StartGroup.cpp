/*
 * Converts one Start group to an ordered JSON object and back. Reading insists only on the id; the
 * other members fall back to defaults one at a time, so a damaged one does not cost the whole
 * group.
 */
#include "core/StartGroup.h"

#include "core/Json.h"

namespace tamsel {

OrderedJson StartGroup::toJson() const {
    OrderedJson json = OrderedJson::object();
    json["id"] = id.string();
    json["name"] = name;
    json["apps"] = PinnedApp::listToJson(apps);
    json["isCollapsed"] = isCollapsed;
    return json;
}

std::optional<StartGroup> StartGroup::fromJson(const OrderedJson& json, bool* lossless) {
    const auto* idValue = JsonRead::member(json, "id");
    const auto idText = idValue ? JsonRead::text(*idValue) : std::nullopt;
    const auto id = idText ? Uuid::parse(*idText) : std::nullopt;
    // This return leaves `lossless` untouched, so a caller has to count a dropped group by the
    // empty result.
    if (!id) return std::nullopt;

    StartGroup group{*id, {}, {}, false};
    bool read = true;
    if (const auto* name = JsonRead::member(json, "name")) {
        auto text = JsonRead::text(*name);
        read = read && text.has_value();
        group.name = std::move(text).value_or("");
    }
    if (const auto* apps = JsonRead::member(json, "apps")) {
        auto list = PinnedApp::listFromJson(*apps);
        read = read && list.has_value();
        group.apps = std::move(list).value_or(std::vector<PinnedApp>{});
    }
    if (const auto* collapsed = JsonRead::member(json, "isCollapsed")) {
        const auto flag = JsonRead::flag(*collapsed);
        read = read && flag.has_value();
        group.isCollapsed = flag.value_or(false);
    }
    // The flag is only lowered here, never raised. A caller can share one flag across many groups,
    // but must start it at true.
    if (!read && lossless) *lossless = false;
    return group;
}

}  // namespace tamsel
