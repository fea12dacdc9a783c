#include "core/WindowPlacement.h"

namespace tamsel {

Json WindowPlacement::toJson() const {
    Json json = Json::object();
    json["bundleID"] = bundleID;
    json["appName"] = appName;
    json["frame"] = frame.toJson();
    json["minimized"] = minimized;
    if (appPath) json["appPath"] = *appPath;
    if (titleHint) json["titleHint"] = *titleHint;
    if (display) json["display"] = display->toJson();
    return json;
}

namespace {

// An optional member: absent or null is fine and gives none; anything else must decode.
template <class T, class Decode>
bool readOptional(const Json& object, const char* key, std::optional<T>& out, Decode decode) {
    const Json* member = JsonRead::member(object, key);
    if (!member || member->is_null()) return true;
    out = decode(*member);
    return out.has_value();
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::fromJson(const Json& json) {
    const Json* bundleID = JsonRead::member(json, "bundleID");
    const Json* appName = JsonRead::member(json, "appName");
    const Json* frame = JsonRead::member(json, "frame");
    const Json* minimized = JsonRead::member(json, "minimized");
    if (!bundleID || !appName || !frame || !minimized) return std::nullopt;

    WindowPlacement p;
    auto bundleText = JsonRead::text(*bundleID);
    auto nameText = JsonRead::text(*appName);
    const auto rect = NormalizedRect::fromJson(*frame);
    const auto flag = JsonRead::flag(*minimized);
    if (!bundleText || !nameText || !rect || !flag) return std::nullopt;
    p.bundleID = std::move(*bundleText);
    p.appName = std::move(*nameText);
    p.frame = *rect;
    p.minimized = *flag;

    const auto text = [](const Json& v) { return JsonRead::text(v); };
    if (!readOptional(json, "appPath", p.appPath, text)) return std::nullopt;
    if (!readOptional(json, "titleHint", p.titleHint, text)) return std::nullopt;
    if (!readOptional(json, "display", p.display, DisplayHint::fromJson)) return std::nullopt;
    return p;
}

}  // namespace tamsel
