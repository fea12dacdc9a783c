/*
 * Codes a display hint as a JSON object and reads it back, giving nothing unless all three members
 * decode.
 */
#include "core/DisplayHint.h"

#include "core/Json.h"

namespace tamsel {

Json DisplayHint::toJson() const { return Json{{"id", id}, {"isMain", isMain}, {"name", name}}; }

std::optional<DisplayHint> DisplayHint::fromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "id");
    const Json* isMain = JsonRead::member(json, "isMain");
    const Json* name = JsonRead::member(json, "name");
    if (!id || !isMain || !name) return std::nullopt;
    auto idText = JsonRead::text(*id);
    auto mainFlag = JsonRead::flag(*isMain);
    auto nameText = JsonRead::text(*name);
    if (!idText || !mainFlag || !nameText) return std::nullopt;
    // Fields follow their declaration order, id, name, isMain, which differs from the order of the
    // JSON keys.
    return DisplayHint{std::move(*idText), std::move(*nameText), *mainFlag};
}

}  // namespace tamsel
