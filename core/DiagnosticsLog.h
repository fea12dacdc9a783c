#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"
#include "core/EnumText.h"
#include "core/JsonFwd.h"

namespace tamsel {

// One line of the program's own log.
struct DiagnosticsEntry {
    enum class Level { info, warning, error, event };

    Date date;
    Level level = Level::info;
    // A short lower-case English phrase, possibly with details appended.
    std::string message;

    // Coded as {"date", "level", "message"} in that order; the date as the defaults coder
    // writes it (seconds since 2001), the level as its name.
    OrderedJson toJson() const;
    // All three keys are required; an unknown level or a mistyped value gives nothing.
    static std::optional<DiagnosticsEntry> fromJson(const OrderedJson& json);

    friend bool operator==(const DiagnosticsEntry&, const DiagnosticsEntry&) = default;
};

// "info", "warning", "error" or "event".
std::string_view toString(DiagnosticsEntry::Level level);
template <> std::span<const DiagnosticsEntry::Level> allCases<DiagnosticsEntry::Level>();

// The bounded in-memory log: it always holds the latest `limit` entries, oldest first.
struct DiagnosticsLog {
    std::vector<DiagnosticsEntry> entries;
    // The most entries kept; never less than 1.
    int limit = 1;

    explicit DiagnosticsLog(int limit);

    void append(DiagnosticsEntry entry);

    // The report: the header (as given), an empty line, then one line per entry, oldest first:
    // "<ISO 8601 date> [<level>] <redacted message>". Every line ends with "\n".
    std::string exportText(std::string_view header, std::string_view home) const;

    // The message with every occurrence of `home` written as "~" and every quoted span (straight
    // or curly double quotes, quotes included) written as "\"…\"". A quote left open hides the
    // rest of the message.
    static std::string redact(std::string_view message, std::string_view home);
};

}  // namespace tamsel
