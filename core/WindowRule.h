#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayHint.h"
#include "core/EnumText.h"
#include "core/JsonFwd.h"
#include "core/NormalizedRect.h"
#include "core/Uuid.h"

namespace tamsel {

// Where the windows of one application go: a display and a frame as fractions of its work area.
struct WindowRule {
    enum class DisplayChoice { current, main, specific };

    Uuid id;
    bool isEnabled = true;
    std::string bundleID;
    std::string appName;
    // Empty after trimming: every window of the application.
    std::string titleContains;
    DisplayChoice displayChoice = DisplayChoice::current;
    // The display meant by `specific`.
    std::optional<DisplayHint> display;
    NormalizedRect frame;
    bool applyToNewWindows = true;
    bool applyOnDisplayChange = false;

    // `titleContains` without surrounding spaces and tabs (line breaks stay).
    std::string titleFilter() const;
    // A rule with a title filter; the others apply to the whole application.
    bool hasTitleFilter() const { return !titleFilter().empty(); }

    // Enabled, the same bundle identifier exactly, and either no filter or a title that
    // contains it regardless of case and diacritics.
    bool matches(std::string_view bundleID, const std::optional<std::string>& title) const;

    friend bool operator==(const WindowRule&, const WindowRule&) = default;

    // "display" is left out when absent.
    Json toJson() const;
    // "id", "bundleID" and "frame" are required; every other member falls back on its own.
    static std::optional<WindowRule> fromJson(const Json& json);

    // The content of "rules.json". One rule that cannot be read fails the whole list.
    static Json listToJson(const std::vector<WindowRule>& rules);
    static std::optional<std::vector<WindowRule>> listFromJson(const Json& json);
};

std::string_view toString(WindowRule::DisplayChoice value);
template <> std::span<const WindowRule::DisplayChoice> allCases<WindowRule::DisplayChoice>();

}  // namespace tamsel
