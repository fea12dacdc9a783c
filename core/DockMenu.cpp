#include "core/DockMenu.h"

#include <algorithm>

#include "core/Json.h"
#include "core/Text.h"

namespace tamsel {

DockMenuEntry DockMenuEntry::separator() {
    DockMenuEntry entry;
    entry.enabled = false;
    entry.isSeparator = true;
    return entry;
}

namespace DockMenu {

namespace {

// A last group of one entry whose submenu holds 2 to 4 items without submenus of their own:
// the Dock's "Options".
bool isOptionsGroup(const std::vector<DockMenuEntry>& group) {
    if (group.size() != 1) return false;
    const auto& children = group.front().children;
    if (children.size() < 2 || children.size() > 4) return false;
    for (const auto& child : children)
        if (!child.children.empty()) return false;
    return true;
}

std::vector<DockMenuEntry> joined(const std::vector<std::vector<DockMenuEntry>>& groups) {
    std::vector<DockMenuEntry> result;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) result.push_back(DockMenuEntry::separator());
        result.insert(result.end(), groups[i].begin(), groups[i].end());
    }
    return result;
}

Json entryJson(const DockMenuEntry& e) {
    Json children = Json::array();
    for (const auto& child : e.children) children.push_back(entryJson(child));
    return Json{{"title", e.title},
                {"enabled", e.enabled},
                {"checked", e.checked},
                {"isSeparator", e.isSeparator},
                {"children", std::move(children)}};
}

bool readEntry(const Json& j, DockMenuEntry& e, int depth) {
    if (!j.is_object() || depth > 32) return false;
    const auto title = j.find("title");
    const auto enabled = j.find("enabled");
    const auto checked = j.find("checked");
    const auto separator = j.find("isSeparator");
    const auto children = j.find("children");
    if (title == j.end() || !title->is_string() || enabled == j.end() || !enabled->is_boolean() ||
        checked == j.end() || !checked->is_boolean() || separator == j.end() || !separator->is_boolean() ||
        children == j.end() || !children->is_array())
        return false;
    e.title = title->get<std::string>();
    e.enabled = enabled->get<bool>();
    e.checked = checked->get<bool>();
    e.isSeparator = separator->get<bool>();
    e.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i)
        if (!readEntry((*children)[i], e.children[i], depth + 1)) return false;
    return true;
}

}  // namespace

std::vector<std::vector<DockMenuEntry>> splitGroups(const std::vector<DockMenuEntry>& entries) {
    std::vector<std::vector<DockMenuEntry>> groups(1);
    for (const auto& entry : entries) {
        if (!entry.isSeparator) groups.back().push_back(entry);
        else if (!groups.back().empty()) groups.emplace_back();
    }
    std::erase_if(groups, [](const auto& group) { return group.empty(); });
    return groups;
}

bool titledLikeWindow(std::string_view title, const std::set<std::string>& windowTitles) {
    if (windowTitles.empty()) return false;
    const std::string mine = Text::nfc(title);
    const bool longEnough = Text::graphemeCount(mine) >= 4;
    for (const auto& windowTitle : windowTitles) {
        const std::string theirs = Text::nfc(windowTitle);
        if (mine == theirs) return true;
        if (!longEnough || Text::graphemeCount(theirs) < 4) continue;
        // Containment by whole characters: a match must start and end on character boundaries.
        const auto within = [](const std::string& hay, const std::string& needle) {
            const auto bounds = Text::graphemeBoundaries(hay);
            for (size_t start : bounds) {
                if (hay.compare(start, needle.size(), needle) != 0) continue;
                const size_t end = start + needle.size();
                if (std::find(bounds.begin(), bounds.end(), end) != bounds.end()) return true;
            }
            return false;
        };
        if (within(mine, theirs) || within(theirs, mine)) return true;
    }
    return false;
}

std::vector<DockMenuEntry> keptEntries(const std::vector<DockMenuEntry>& entries,
                                       const std::set<std::string>& windowTitles) {
    auto groups = splitGroups(entries);
    if (groups.size() >= 2) groups.pop_back();
    if (groups.size() >= 2) {
        if (isOptionsGroup(groups.back())) groups.pop_back();
        if (groups.size() >= 2) {
            const auto& first = groups.front();
            const bool windowList = std::any_of(first.begin(), first.end(), [&](const DockMenuEntry& e) {
                return titledLikeWindow(e.title, windowTitles);
            });
            if (windowList) groups.erase(groups.begin());
        }
    }
    return joined(groups);
}

std::vector<DockMenuEntry> withoutWindowEntries(const std::vector<DockMenuEntry>& entries,
                                                const std::set<std::string>& windowTitles) {
    std::vector<DockMenuEntry> kept;
    for (const auto& entry : entries) {
        if (entry.isSeparator) {
            if (!kept.empty() && !kept.back().isSeparator) kept.push_back(entry);
            continue;
        }
        if (titledLikeWindow(entry.title, windowTitles)) continue;
        DockMenuEntry copy = entry;
        if (!entry.children.empty()) {
            copy.children = withoutWindowEntries(entry.children, windowTitles);
            if (copy.children.empty()) continue;
        }
        kept.push_back(std::move(copy));
    }
    if (!kept.empty() && kept.back().isSeparator) kept.pop_back();
    return kept;
}

std::optional<std::map<std::string, DockCacheRecord>> decodeCache(std::string_view stored) {
    const auto parsed = JsonText::parse(stored);
    if (!parsed.value || !parsed.value->is_object()) return std::nullopt;
    std::map<std::string, DockCacheRecord> cache;
    for (const auto& [path, value] : parsed.value->items()) {
        if (!value.is_object()) return std::nullopt;
        const auto entries = value.find("entries");
        const auto at = value.find("at");
        const auto version = value.find("version");
        if (entries == value.end() || !entries->is_array() || at == value.end() || version == value.end() ||
            !version->is_string())
            return std::nullopt;
        const auto seconds = JsonRead::number(*at);
        if (!seconds) return std::nullopt;
        DockCacheRecord record;
        record.at = Date{*seconds};
        record.version = version->get<std::string>();
        record.entries.resize(entries->size());
        for (size_t i = 0; i < entries->size(); ++i)
            if (!readEntry((*entries)[i], record.entries[i], 0)) return std::nullopt;
        cache.emplace(path, std::move(record));
    }
    return cache;
}

std::string encodeCache(const std::map<std::string, DockCacheRecord>& cache) {
    Json object = Json::object();
    for (const auto& [path, record] : cache) {
        Json entries = Json::array();
        for (const auto& e : record.entries) entries.push_back(entryJson(e));
        object[path] = Json{{"entries", std::move(entries)},
                            {"at", record.at.secondsSinceReferenceDate},
                            {"version", record.version}};
    }
    return object.dump();
}

}  // namespace DockMenu

}  // namespace tamsel
