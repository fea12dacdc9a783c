#include "core/Json.h"

namespace tamsel {

namespace DefaultsJson {

std::string encode(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> decode(std::string_view text) {
    auto parsed = OrderedJson::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

OrderedJson date(Date value) { return value.secondsSinceReferenceDate; }

std::optional<Date> date(const OrderedJson& value) {
    if (const auto seconds = JsonRead::number(value)) return Date{*seconds};
    return std::nullopt;
}

}  // namespace DefaultsJson

namespace CollectionJson {

std::string encode(const Json& value) {
    // nlohmann::json keeps object members in a sorted map, so every depth comes out sorted.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> decode(std::string_view text) {
    auto parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

Json date(Date value) { return value.iso8601(); }

std::optional<Date> date(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return Date::parseIso8601(value.get_ref<const std::string&>());
}

}  // namespace CollectionJson

}  // namespace tamsel
