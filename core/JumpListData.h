#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/JsonFwd.h"
#include "core/JumpListFile.h"

namespace tamsel {

// The stored jump lists of all applications, keyed by bundle identifier ("jumplists.json").
// The operations keep the orders and bounds below; data read from the file is taken as it
// stands (longer or unordered lists, repeated paths, undated entries) and every rule copes.
struct JumpListData {
    static constexpr size_t seenLimit = 30;
    static constexpr size_t hiddenLimit = 100;

    // Pinned by the user, in pinning order.
    std::map<std::string, std::vector<std::string>> pinned;
    // Used with the application, newest first, each path once, each entry dated.
    std::map<std::string, std::vector<JumpListFile>> seen;
    // Removed from the recent list by the user, most recently removed first.
    std::map<std::string, std::vector<std::string>> hidden;
    // When the recent files of one application were last cleared.
    std::map<std::string, Date> clearedAt;
    // When the recent files of all applications were last cleared.
    std::optional<Date> allClearedAt;

    // Notes a use of the file; true when the data changed. Using the newest entry again
    // changes nothing (its date is not renewed); using a file brings it back from hidden.
    bool recordUse(const std::string& bundleID, const std::string& path, Date at);
    // Appends the path to the pinned list unless it is there already (then nothing changes).
    void pin(const std::string& path, const std::string& bundleID);
    void unpin(const std::string& path, const std::string& bundleID);
    // Removes the path from the recent files and puts it first in the hidden list.
    void hide(const std::string& path, const std::string& bundleID);
    bool isPinned(const std::string& path, const std::string& bundleID) const;
    // With no bundle identifier: every application.
    void clearRecent(const std::optional<std::string>& bundleID, Date at);
    // The later of the application's clearing and the clearing of all applications.
    std::optional<Date> clearedDate(const std::string& bundleID) const;

    // The stored form: every map always written, "allClearedAt" only when present.
    Json toJson() const;
    // None only when the top level is not an object. Each key is read on its own, and within a
    // key a bad entry (an application's value, a file entry, a path, a date) costs only that
    // entry; `complete`, when given, is set false when anything was passed over, so that the
    // owner keeps the file aside before writing over it.
    static std::optional<JumpListData> fromJson(const Json& json, bool* complete = nullptr);

    friend bool operator==(const JumpListData&, const JumpListData&) = default;
};

}  // namespace tamsel
