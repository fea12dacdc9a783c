/*
 * Converts a remembered window to JSON and back. toJson() and fromJson() share their key names, so
 * a key changed in one must change in the other. Reading takes the required members first and then
 * the optional ones, and the first failure ends it with nullopt.
 */
#include "core/WindowPlacement.h"

#include "core/Json.h"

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

std::optional<WindowPlacement> WindowPlacement::fromJson(const Json& json) {
    const Json* bundleID = JsonRead::member(json, "bundleID");
    const Json* appName = JsonRead::member(json, "appName");
    const Json* frame = JsonRead::member(json, "frame");
    const Json* minimized = JsonRead::member(json, "minimized");
    // Must come before the pointers are dereferenced below.
    if (!bundleID || !appName || !frame || !minimized) return std::nullopt;

    WindowPlacement p;
    auto bundleText = JsonRead::text(*bundleID);
    auto nameText = JsonRead::text(*appName);
    const auto rect = NormalizedRect::fromJson(*frame);
    const auto flag = JsonRead::flag(*minimized);
    if (!bundleText || !nameText || !rect || !flag) return std::nullopt;
    // The four required values are known to be present from here on, so the optionals can be
    // dereferenced.
    p.bundleID = std::move(*bundleText);
    p.appName = std::move(*nameText);
    p.frame = *rect;
    p.minimized = *flag;

    const auto text = [](const Json& v) { return JsonRead::text(v); };
    // False means the member was there but could not be read; an absent one leaves the field as
    // none and reading goes on.
    if (!JsonRead::optionalMember(json, "appPath", p.appPath, text)) return std::nullopt;
    if (!JsonRead::optionalMember(json, "titleHint", p.titleHint, text)) return std::nullopt;
    if (!JsonRead::optionalMember(json, "display", p.display, DisplayHint::fromJson)) return std::nullopt;
    return p;
}

}  // namespace tamsel
