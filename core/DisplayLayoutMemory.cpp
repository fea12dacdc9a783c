#include "core/DisplayLayoutMemory.h"

#include <algorithm>

#include "core/Json.h"

namespace tamsel {

DisplayLayout::DisplayLayout(const std::vector<std::string>& displayIDs, Date savedAt,
                             std::vector<RememberedWindow> windows)
    : displayIDs(DisplayLayoutMemory::key(displayIDs)), savedAt(savedAt), windows(std::move(windows)) {}

std::vector<std::string> DisplayLayoutMemory::key(const std::vector<std::string>& displayIDs) {
    std::vector<std::string> key = displayIDs;
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    return key;
}

std::optional<DisplayLayout> DisplayLayoutMemory::layout(const std::vector<std::string>& displayIDs) const {
    const auto k = key(displayIDs);
    for (const auto& l : layouts)
        if (l.displayIDs == k) return l;
    return std::nullopt;
}

bool DisplayLayoutMemory::record(const std::vector<RememberedWindow>& windows,
                                 const std::vector<std::string>& displayIDs, Date now) {
    return record(std::vector<RememberedWindow>(windows), displayIDs, now);
}

bool DisplayLayoutMemory::record(std::vector<RememberedWindow>&& windows, const std::vector<std::string>& displayIDs,
                                 Date now) {
    const auto k = key(displayIDs);
    const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const DisplayLayout& l) { return l.displayIDs == k; });
    if (found != layouts.end()) {
        if (found->windows == windows) return false;
        layouts.erase(found);
    }
    layouts.insert(layouts.begin(), DisplayLayout(k, now, std::move(windows)));
    if (layouts.size() > maxLayouts) layouts.resize(maxLayouts);
    return true;
}

void DisplayLayoutMemory::forget(const std::vector<std::string>& displayIDs) {
    const auto k = key(displayIDs);
    std::erase_if(layouts, [&](const DisplayLayout& l) { return l.displayIDs == k; });
}

DisplayLayoutMemory DisplayLayoutMemory::withoutTitles() const {
    DisplayLayoutMemory copy = *this;
    for (auto& l : copy.layouts)
        for (auto& w : l.windows) w.placement.titleHint.reset();
    return copy;
}

Json DisplayLayoutMemory::toJson() const {
    Json list = Json::array();
    for (const auto& l : layouts) {
        Json windows = Json::array();
        for (const auto& w : l.windows) {
            Json placement = w.placement.toJson();
            placement.erase("titleHint");
            windows.push_back(Json{{"windowID", w.windowID}, {"placement", std::move(placement)}});
        }
        list.push_back(Json{{"displayIDs", l.displayIDs},
                            {"savedAt", CollectionJson::date(l.savedAt)},
                            {"windows", std::move(windows)}});
    }
    return Json{{"layouts", std::move(list)}};
}

namespace {

std::optional<RememberedWindow> windowFromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "windowID");
    const Json* placement = JsonRead::member(json, "placement");
    if (!id || !placement) return std::nullopt;
    auto idText = JsonRead::text(*id);
    auto decoded = WindowPlacement::fromJson(*placement);
    if (!idText || !decoded) return std::nullopt;
    return RememberedWindow{std::move(*idText), std::move(*decoded)};
}

std::optional<DisplayLayout> layoutFromJson(const Json& json) {
    const Json* ids = JsonRead::member(json, "displayIDs");
    const Json* savedAt = JsonRead::member(json, "savedAt");
    const Json* windows = JsonRead::member(json, "windows");
    if (!ids || !savedAt || !windows) return std::nullopt;
    const auto displayIDs = JsonRead::list(*ids, JsonRead::text<Json>);
    const auto date = CollectionJson::date(*savedAt);
    auto remembered = JsonRead::list(*windows, windowFromJson);
    if (!displayIDs || !date || !remembered) return std::nullopt;
    return DisplayLayout(*displayIDs, *date, std::move(*remembered));
}

}  // namespace

std::optional<DisplayLayoutMemory> DisplayLayoutMemory::fromJson(const Json& json) {
    const Json* layouts = JsonRead::member(json, "layouts");
    auto list = layouts ? JsonRead::list(*layouts, layoutFromJson) : std::nullopt;
    if (!list) return std::nullopt;
    DisplayLayoutMemory memory;
    memory.layouts = std::move(*list);
    return memory;
}

}  // namespace tamsel
