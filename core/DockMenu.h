#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"

namespace tamsel {

// One item of an application's Dock menu, with its submenu.
struct DockMenuEntry {
    std::string title;  // "" when it has none
    bool enabled = true;
    bool checked = false;
    bool isSeparator = false;
    std::vector<DockMenuEntry> children;

    // The separator put between kept groups.
    static DockMenuEntry separator();

    friend bool operator==(const DockMenuEntry&, const DockMenuEntry&) = default;
};

// One cached Dock menu of an application bundle: the entries as read, when the read finished
// and the application's version stamp then.
struct DockCacheRecord {
    std::vector<DockMenuEntry> entries;
    Date at;
    std::string version;

    friend bool operator==(const DockCacheRecord&, const DockCacheRecord&) = default;
};

// What of a Dock menu the taskbar keeps: the application's own groups, without the window
// list and the Dock's trailing groups.
namespace DockMenu {

// Groups between separators; leading, trailing and repeated separators make no empty group.
std::vector<std::vector<DockMenuEntry>> splitGroups(const std::vector<DockMenuEntry>& entries);

// Whether a title is one of the windows': equal to a window title, or both of at least four
// characters and one containing the other.
bool titledLikeWindow(std::string_view title, const std::set<std::string>& windowTitles);

// The groups kept of a menu read with these window titles open: the last group goes; then, with
// two or more left, a last group of one entry whose submenu holds 2 to 4 leaves goes (the Dock's
// "Options"); then a first group with an entry titled like a window goes (the Dock's window
// list), even when it is the only one left. With `unnamedWindows` (the application has windows
// and none could be named) the first group goes whatever its titles. The kept groups are joined
// with separators.
std::vector<DockMenuEntry> keptEntries(const std::vector<DockMenuEntry>& entries,
                                       const std::set<std::string>& windowTitles, bool unnamedWindows);

// The stored cache ("dockMenu.cache.v2"): one JSON object of records keyed by bundle path.
// Every member is required; anything malformed reads as none.
std::optional<std::map<std::string, DockCacheRecord>> decodeCache(std::string_view stored);
std::string encodeCache(const std::map<std::string, DockCacheRecord>& cache);

}  // namespace DockMenu

}  // namespace tamsel
