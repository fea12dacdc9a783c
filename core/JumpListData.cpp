/*
 * Keeps the pinned, seen and hidden paths and the clearing dates of each application, and converts
 * them to and from JSON. The operations work across the maps: using or pinning a file takes it out
 * of hidden, hiding it takes it out of seen, and clearing empties seen but leaves a date by which
 * older files can still be filtered out. Reading is tolerant, dropping bad entries one by one and
 * reporting the loss through a flag.
 */
#include "core/JumpListData.h"

#include <algorithm>

#include "core/Json.h"

namespace tamsel {

bool JumpListData::recordUse(const std::string& bundleID, const std::string& path, Date at) {
    // Works on a copy, so that the early return below neither changes the data nor leaves an empty
    // list behind for a new application.
    auto list = seen.contains(bundleID) ? seen[bundleID] : std::vector<JumpListFile>{};
    if (!list.empty() && list.front().path == path) return false;
    // Erases every occurrence, since a list read from a file may repeat a path; inserting at the
    // front then keeps it once and newest first.
    std::erase_if(list, [&](const JumpListFile& file) { return file.path == path; });
    list.insert(list.begin(), JumpListFile(path, at));
    // With 30 other files already listed the new one makes 31, and the last entry goes.
    if (list.size() > seenLimit) list.resize(seenLimit);
    seen[bundleID] = std::move(list);
    // The hidden list may end up empty under its key; it is then written as an empty array.
    if (const auto it = hidden.find(bundleID); it != hidden.end()) std::erase(it->second, path);
    return true;
}

void JumpListData::pin(const std::string& path, const std::string& bundleID) {
    if (isPinned(path, bundleID)) return;
    pinned[bundleID].push_back(path);
    // A pinned path must not stay hidden, or it would be missing from the recent list after being
    // unpinned.
    if (const auto it = hidden.find(bundleID); it != hidden.end()) std::erase(it->second, path);
}

void JumpListData::unpin(const std::string& path, const std::string& bundleID) {
    const auto it = pinned.find(bundleID);
    if (it == pinned.end()) return;
    std::erase(it->second, path);
    // The application's key goes with its last pin, so no empty list is stored for it.
    if (it->second.empty()) pinned.erase(it);
}

void JumpListData::hide(const std::string& path, const std::string& bundleID) {
    // Taking the path out of seen is not enough to keep it away, because build also takes files
    // from a second source; the hidden list filters both.
    if (const auto it = seen.find(bundleID); it != seen.end())
        std::erase_if(it->second, [&](const JumpListFile& file) { return file.path == path; });
    auto& list = hidden[bundleID];
    if (std::find(list.begin(), list.end(), path) == list.end()) list.insert(list.begin(), path);
    // At 101 paths the last one falls off and is no longer hidden.
    if (list.size() > hiddenLimit) list.resize(hiddenLimit);
}

bool JumpListData::isPinned(const std::string& path, const std::string& bundleID) const {
    const auto it = pinned.find(bundleID);
    return it != pinned.end() && std::find(it->second.begin(), it->second.end(), path) != it->second.end();
}

void JumpListData::clearRecent(const std::optional<std::string>& bundleID, Date at) {
    // Both branches leave the pinned and hidden paths alone.
    if (bundleID) {
        seen.erase(*bundleID);
        clearedAt[*bundleID] = at;
    } else {
        seen.clear();
        // The dates of single applications can go, because clearedDate falls back to the common
        // date set next.
        clearedAt.clear();
        allClearedAt = at;
    }
}

std::optional<Date> JumpListData::clearedDate(const std::string& bundleID) const {
    // With all applications cleared at 100, an own clearing at 150 gives 150 and one at 50 gives
    // 100; with neither there is no date.
    std::optional<Date> date = allClearedAt;
    if (const auto it = clearedAt.find(bundleID); it != clearedAt.end())
        if (!date || it->second > *date) date = it->second;
    return date;
}

namespace {

Json pathsToJson(const std::map<std::string, std::vector<std::string>>& map) {
    Json object = Json::object();
    for (const auto& [bundleID, paths] : map) object[bundleID] = paths;
    return object;
}

// Paths per application; a value that is not a list, or an element that is not text, is
// dropped on its own and clears `complete`.
std::map<std::string, std::vector<std::string>> pathsFromJson(const Json* json, bool& complete) {
    std::map<std::string, std::vector<std::string>> map;
    // An absent key is an empty map and not a loss, so complete stays as it was.
    if (!json) return map;
    if (!json->is_object()) {
        complete = false;
        return map;
    }
    for (const auto& [bundleID, value] : json->items()) {
        if (!value.is_array()) {
            complete = false;
            continue;
        }
        // The key is made before its elements are read, so a list whose elements are all dropped
        // still leaves an empty list.
        auto& paths = map[bundleID];
        for (const auto& element : value) {
            if (auto path = JsonRead::text(element)) paths.push_back(std::move(*path));
            else complete = false;
        }
    }
    return map;
}

// The path is required. An absent or null date gives an undated file, but a date that does not
// read rejects the whole entry rather than passing it off as undated.
std::optional<JumpListFile> fileFromJson(const Json& json) {
    const auto* pathValue = JsonRead::member(json, "path");
    const auto path = pathValue ? JsonRead::text(*pathValue) : std::nullopt;
    if (!path) return std::nullopt;
    JumpListFile file(*path, std::nullopt);
    if (const auto* lastUsed = JsonRead::member(json, "lastUsed"); lastUsed && !lastUsed->is_null()) {
        file.lastUsed = CollectionJson::date(*lastUsed);
        if (!file.lastUsed) return std::nullopt;
    }
    return file;
}

}  // namespace

Json JumpListData::toJson() const {
    Json json = Json::object();
    json["pinned"] = pathsToJson(pinned);
    json["hidden"] = pathsToJson(hidden);
    Json seenJson = Json::object();
    for (const auto& [bundleID, files] : seen) {
        Json list = Json::array();
        for (const auto& file : files) {
            // The double braces make an object with one member, not an array of two texts.
            Json entry = {{"path", file.path}};
            // Dates are written in whole seconds, so a fraction of a second does not survive a
            // round trip. An undated file gets no member and reads back undated.
            if (file.lastUsed) entry["lastUsed"] = CollectionJson::date(*file.lastUsed);
            list.push_back(std::move(entry));
        }
        seenJson[bundleID] = std::move(list);
    }
    json["seen"] = std::move(seenJson);
    Json cleared = Json::object();
    for (const auto& [bundleID, date] : clearedAt) cleared[bundleID] = CollectionJson::date(date);
    json["clearedAt"] = std::move(cleared);
    if (allClearedAt) json["allClearedAt"] = CollectionJson::date(*allClearedAt);
    return json;
}

std::optional<JumpListData> JumpListData::fromJson(const Json& json, bool* complete) {
    if (!json.is_object()) return std::nullopt;
    // Losses are gathered in a local flag, so the helpers need no null check. When the top level
    // is not an object, the caller's flag is left untouched.
    bool whole = true;
    JumpListData data;
    data.pinned = pathsFromJson(JsonRead::member(json, "pinned"), whole);
    data.hidden = pathsFromJson(JsonRead::member(json, "hidden"), whole);
    if (const auto* seen = JsonRead::member(json, "seen")) {
        if (!seen->is_object()) whole = false;
        else
            for (const auto& [bundleID, value] : seen->items()) {
                if (!value.is_array()) {
                    whole = false;
                    continue;
                }
                auto& files = data.seen[bundleID];
                for (const auto& element : value) {
                    if (auto file = fileFromJson(element)) files.push_back(std::move(*file));
                    else whole = false;
                }
            }
    }
    if (const auto* cleared = JsonRead::member(json, "clearedAt")) {
        if (!cleared->is_object()) whole = false;
        else
            for (const auto& [bundleID, value] : cleared->items()) {
                // A date that does not read costs only this application's clearing; its files and
                // pins are kept.
                if (const auto date = CollectionJson::date(value)) data.clearedAt[bundleID] = *date;
                else whole = false;
            }
    }
    if (const auto* all = JsonRead::member(json, "allClearedAt"); all && !all->is_null()) {
        data.allClearedAt = CollectionJson::date(*all);
        if (!data.allClearedAt) whole = false;
    }
    // Written in both cases, so the caller need not set the flag beforehand.
    if (complete) *complete = whole;
    return data;
}

}  // namespace tamsel
