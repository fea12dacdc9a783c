#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"
#include "core/JsonFwd.h"
#include "core/WindowPlacement.h"

namespace tamsel {

// A window as it stood when its display set was recorded.
struct RememberedWindow {
    // The live window's id then; stable only while that window exists in that process.
    std::string windowID;
    WindowPlacement placement;
    friend bool operator==(const RememberedWindow&, const RememberedWindow&) = default;
};

// Where the windows stood while one set of displays was connected.
struct DisplayLayout {
    // The key of the display set (see DisplayLayoutMemory::key).
    std::vector<std::string> displayIDs;
    Date savedAt;
    // In the order they were recorded.
    std::vector<RememberedWindow> windows;

    DisplayLayout() = default;
    // Stores the key of `displayIDs`, never the list as given.
    DisplayLayout(const std::vector<std::string>& displayIDs, Date savedAt, std::vector<RememberedWindow> windows);

    friend bool operator==(const DisplayLayout&, const DisplayLayout&) = default;
};

// The window memory per display set: the most recently recorded set first, at most
// `maxLayouts` sets, each set once.
struct DisplayLayoutMemory {
    static constexpr size_t maxLayouts = 8;

    std::vector<DisplayLayout> layouts;

    // The ids once each, sorted ascending.
    static std::vector<std::string> key(const std::vector<std::string>& displayIDs);

    std::optional<DisplayLayout> layout(const std::vector<std::string>& displayIDs) const;
    // The same in place, without a copy; null when the set is not remembered.
    const DisplayLayout* find(const std::vector<std::string>& displayIDs) const;
    // Puts the set in front with these windows; true when the memory changed (recording the
    // same windows again changes nothing, not even the date).
    bool record(const std::vector<RememberedWindow>& windows, const std::vector<std::string>& displayIDs, Date now);
    bool record(std::vector<RememberedWindow>&& windows, const std::vector<std::string>& displayIDs, Date now);
    void forget(const std::vector<std::string>& displayIDs);
    // A copy with every window title removed.
    DisplayLayoutMemory withoutTitles() const;

    friend bool operator==(const DisplayLayoutMemory&, const DisplayLayoutMemory&) = default;

    // The content of "display-layouts.json". Window titles are never written. Reading needs
    // every member; anything unreadable fails the whole memory.
    Json toJson() const;
    // The file's text, byte for byte what the collection files' encoding of `toJson()` gives,
    // written straight out without a JSON tree. `windowsText` gives the text of a layout's
    // windows (`encodeWindows`), so that a caller may keep it for layouts that did not change.
    std::string encodeFile() const;
    std::string encodeFile(const std::function<std::string_view(const DisplayLayout&)>& windowsText) const;
    // The text of the "windows" member of a layout in the file; titles are left out.
    static std::string encodeWindows(const std::vector<RememberedWindow>& windows);
    static std::optional<DisplayLayoutMemory> fromJson(const Json& json);
};

}  // namespace tamsel
