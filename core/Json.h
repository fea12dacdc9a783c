#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Date.h"
#include "core/JsonFwd.h"

namespace tamsel {

// The array of the items' `toJson()`, in the flavour `J` they are written in.
template <class J, class T>
J toJsonArray(const std::vector<T>& items) {
    J array = J::array();
    for (const auto& item : items) array.push_back(item.toJson());
    return array;
}

// Outside JSON (files, feeds) is parsed in one place: the value, or the message every reader
// gives for text that is no JSON value: "empty file", or "not valid JSON (line L, column C)";
// text nested more than 256 levels deep is refused too, as "nested more than 256 levels deep".
// Nothing the JSON library throws gets out, whatever the text holds.
template <class J>
struct ParsedJson {
    std::optional<J> value;
    std::string error;
};

namespace JsonText {
ParsedJson<Json> parse(std::string_view text);
ParsedJson<OrderedJson> parseOrdered(std::string_view text);

// Reads text that `parse` refuses because of damaged values, so that a reader can keep the
// rest: a text that is not well-formed UTF-8 or a number beyond what a double holds becomes a
// discarded value where it stands, and a member whose key is damaged keeps its place with the
// key mended (U+FFFD for each bad byte) and its value discarded. Anything else that is no JSON
// (broken structure, nesting too deep) gives nothing, as `parse` does.
std::optional<Json> parseTolerant(std::string_view text);
}  // namespace JsonText

// Compact JSON as kept in the user defaults: dates are seconds since 2001, optionals omitted.
namespace DefaultsJson {
std::string encode(const OrderedJson& value);
std::optional<OrderedJson> decode(std::string_view text);
OrderedJson date(Date value);
std::optional<Date> date(const OrderedJson& value);

// A list kept as one compact JSON array of its items' `toJson()`.
template <class T>
std::string encodeList(const std::vector<T>& list) {
    return encode(toJsonArray<OrderedJson>(list));
}

// Reads the elements of a stored list into `items` with `read(element)` -> optional item; an
// element it cannot read is skipped and the others are kept. A `read` that also takes a
// `bool*` is told where to note an element it kept but read only in part. Returns false when
// anything stored was passed over (the text is no array, or an element was lost or partly
// read), so that the owner keeps the stored value aside before writing over it.
template <class T, class Read>
bool decodeList(std::string_view stored, std::vector<T>& items, Read&& read) {
    const auto json = decode(stored);
    if (!json || !json->is_array()) return false;
    bool complete = true;
    for (const auto& element : *json) {
        std::optional<T> item;
        if constexpr (std::is_invocable_v<Read&, const OrderedJson&, bool*>)
            item = read(element, &complete);
        else
            item = read(element);
        if (item)
            items.push_back(std::move(*item));
        else
            complete = false;
    }
    return complete;
}
}  // namespace DefaultsJson

// Pretty-printed JSON with sorted keys and ISO 8601 whole-second dates: the collection files.
namespace CollectionJson {
std::string encode(const Json& value);
std::optional<Json> decode(std::string_view text);
Json date(Date value);
std::optional<Date> date(const Json& value);
}  // namespace CollectionJson

// The one rule for reading a stored scalar, used by every tolerant reader: a flag is only a
// JSON boolean; an integer is any JSON number with a whole value in range (12.0 reads as 12,
// 12.5 does not); a number is any finite JSON number; text is only a JSON string.
namespace JsonRead {

template <class J>
std::optional<bool> flag(const J& v) {
    if (v.is_boolean()) return v.template get<bool>();
    return std::nullopt;
}

template <class J>
std::optional<int64_t> integer(const J& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.template get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return v.template get<int64_t>();
    }
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2e18 || d > 9.2e18) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

template <class J>
std::optional<int> int32(const J& v) {
    const auto i = integer(v);
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*i);
}

template <class J>
std::optional<double> number(const J& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.template get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

template <class J>
std::optional<std::string> text(const J& v) {
    if (v.is_string()) return v.template get<std::string>();
    return std::nullopt;
}

// The member `key` of an object, or nothing when `object` is not an object or lacks it.
template <class J>
const J* member(const J& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An array read whole with `read` (element -> optional item): no array, or one element that
// does not read, and there is no list.
template <class J, class Read>
auto list(const J& value, Read&& read)
    -> std::optional<std::vector<typename std::invoke_result_t<Read&, const J&>::value_type>> {
    if (!value.is_array()) return std::nullopt;
    std::vector<typename std::invoke_result_t<Read&, const J&>::value_type> items;
    items.reserve(value.size());
    for (const auto& element : value) {
        auto item = read(element);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

// An optional member: absent or null reads as none and leaves `out` alone; anything else must
// decode. False when the member is there and `decode` gives nothing.
template <class J, class T, class Decode>
bool optionalMember(const J& object, std::string_view key, std::optional<T>& out, Decode decode) {
    const J* value = member(object, key);
    if (!value || value->is_null()) return true;
    out = decode(*value);
    return out.has_value();
}

}  // namespace JsonRead

}  // namespace tamsel
