/*
 * Keeps a bounded list of log entries, codes single entries as JSON and writes the whole list as a
 * text report. append adds at the end and drops from the front, so the list stays oldest first.
 * Messages are stored as given; exportText passes each one through redact as it writes the line.
 */
#include "core/DiagnosticsLog.h"

#include <algorithm>

#include "core/Json.h"
#include "core/Text.h"

namespace tamsel {

std::string_view toString(DiagnosticsEntry::Level level) {
    switch (level) {
        case DiagnosticsEntry::Level::info: return "info";
        case DiagnosticsEntry::Level::warning: return "warning";
        case DiagnosticsEntry::Level::error: return "error";
        case DiagnosticsEntry::Level::event: return "event";
    }
    return {};
}

template <> std::span<const DiagnosticsEntry::Level> allCases<DiagnosticsEntry::Level>() {
    using Level = DiagnosticsEntry::Level;
    static constexpr Level cases[] = {Level::info, Level::warning, Level::error, Level::event};
    return cases;
}

OrderedJson DiagnosticsEntry::toJson() const {
    OrderedJson json = OrderedJson::object();
    json["date"] = DefaultsJson::date(date);
    json["level"] = std::string(toString(level));
    json["message"] = message;
    return json;
}

std::optional<DiagnosticsEntry> DiagnosticsEntry::fromJson(const OrderedJson& json) {
    const auto* date = JsonRead::member(json, "date");
    const auto* level = JsonRead::member(json, "level");
    const auto* message = JsonRead::member(json, "message");
    if (!date || !level || !message) return std::nullopt;
    const auto when = DefaultsJson::date(*date);
    const auto levelText = JsonRead::text(*level);
    const auto decodedLevel = levelText ? fromString<DiagnosticsEntry::Level>(*levelText) : std::nullopt;
    auto text = JsonRead::text(*message);
    // Each value is checked after decoding, so an entry is built whole or not at all.
    if (!when || !decodedLevel || !text) return std::nullopt;
    return DiagnosticsEntry{*when, *decodedLevel, std::move(*text)};
}

DiagnosticsLog::DiagnosticsLog(int limit) : limit(std::max(limit, 1)) {}

void DiagnosticsLog::append(DiagnosticsEntry entry) {
    entries.push_back(std::move(entry));
    // `limit` is a public field that can be changed after construction, so the lower bound of 1 is
    // applied again here.
    const auto keep = static_cast<size_t>(std::max(limit, 1));
    // Removes the whole excess at once, since a lowered limit can leave more than one entry too
    // many.
    if (entries.size() > keep)
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() - keep));
}

std::string DiagnosticsLog::redact(std::string_view message, std::string_view home) {
    std::string unhomed;
    // An empty `home` would match at every position without moving `from` forward, and the loop
    // below would never end.
    if (home.empty()) {
        unhomed = message;
    } else {
        size_t from = 0;
        // Searches the original message, not the output, so an inserted "~" is never scanned
        // again. With home "/h", "open /h/x" becomes "open ~/x".
        for (size_t at = message.find(home); at != std::string_view::npos; at = message.find(home, from)) {
            unhomed.append(message.substr(from, at - from));
            unhomed += '~';
            from = at + home.size();
        }
        unhomed.append(message.substr(from));
    }

    // Walks whole characters, so a quote carrying a combining mark is not a quote.
    std::string out;
    bool insideQuotes = false;
    for (const auto& character : Text::graphemes(unhomed)) {
        // The three quote characters flip the same flag, so a straight quote can close a curly
        // one.
        if (character == "\"" || character == "\u201C" || character == "\u201D") {
            insideQuotes = !insideQuotes;
            // The placeholder is written at the opening quote, so a span that never closes still
            // shows one.
            if (insideQuotes) out += "\"\u2026\"";
        } else if (!insideQuotes) {
            out += character;
        }
    }
    return out;
}

std::string DiagnosticsLog::exportText(std::string_view header, std::string_view home) const {
    std::string text(header);
    text += "\n\n";
    for (const auto& entry : entries) {
        text += entry.date.iso8601();
        text += " [";
        text += toString(entry.level);
        text += "] ";
        text += redact(entry.message, home);
        text += '\n';
    }
    return text;
}

}  // namespace tamsel
