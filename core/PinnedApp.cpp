/*
 * Reads and writes pins as JSON and hashes them. Reading is generic over the JSON type, and a list
 * is read by applying the single-pin reader to its elements.
 */
#include "core/PinnedApp.h"

#include <functional>

#include "core/Hash.h"
#include "core/Json.h"

namespace tamsel {

OrderedJson PinnedApp::toJson() const {
    OrderedJson object = OrderedJson::object();
    object["bundleID"] = bundleID;
    object["path"] = path;
    object["name"] = name;
    return object;
}

template <class J>
std::optional<PinnedApp> PinnedApp::fromJson(const J& value) {
    // A missing key gives no value, just as a member that cannot be read as text does, so one
    // check below covers both.
    auto field = [&](std::string_view key) -> std::optional<std::string> {
        const J* member = JsonRead::member(value, key);
        return member ? JsonRead::text(*member) : std::nullopt;
    };
    auto bundleID = field("bundleID");
    auto path = field("path");
    auto name = field("name");
    if (!bundleID || !path || !name) return std::nullopt;
    return PinnedApp{std::move(*bundleID), std::move(*path), std::move(*name)};
}

OrderedJson PinnedApp::listToJson(const std::vector<PinnedApp>& pins) { return toJsonArray<OrderedJson>(pins); }

template <class J>
std::optional<std::vector<PinnedApp>> PinnedApp::listFromJson(const J& value) {
    return JsonRead::list(value, fromJson<J>);
}

// The template bodies are visible only here, so each JSON type needs its instantiations in this
// place; another type would fail to link without them.
template std::optional<PinnedApp> PinnedApp::fromJson(const Json&);
template std::optional<PinnedApp> PinnedApp::fromJson(const OrderedJson&);
template std::optional<std::vector<PinnedApp>> PinnedApp::listFromJson(const Json&);
template std::optional<std::vector<PinnedApp>> PinnedApp::listFromJson(const OrderedJson&);

}  // namespace tamsel

size_t std::hash<tamsel::PinnedApp>::operator()(const tamsel::PinnedApp& app) const noexcept {
    size_t seed = 0;
    // Covers the same three fields as equality. Two pins with one `bundleID` but different paths
    // are therefore distinct in a hashed set, although list rules treat them as the same
    // application.
    for (const std::string* field : {&app.bundleID, &app.path, &app.name}) tamsel::hashCombine(seed, *field);
    return seed;
}
