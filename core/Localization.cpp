/*
 * Translates English texts through one shared table keyed by the English text itself. Choosing a
 * language replaces the whole table, and a text without an entry comes back in English, so a
 * missing translation still shows something readable.
 */
#include "core/Localization.h"

#include <nlohmann/json.hpp>

namespace tamsel {

namespace {
// The closing "{}" parses to an empty object and adds no entries.
constexpr std::string_view koreanTables[] = {
#include "KoreanStrings.inc"
    "{}"};
}

Localization& Localization::shared() {
    static Localization instance;
    return instance;
}

void Localization::use(std::string_view language) {
    if (language == "ko") {
        useTable("ko", koreanTable());
    } else {
        // The empty table makes every lookup fall back to the English text.
        useTable("en", {});
    }
}

void Localization::useTable(std::string language, std::unordered_map<std::string, std::string> table) {
    language_ = std::move(language);
    table_ = std::move(table);
}

std::string Localization::text(std::string_view english) const {
    const auto it = table_.find(std::string(english));
    return it == table_.end() ? std::string(english) : it->second;
}

std::unordered_map<std::string, std::string> Localization::koreanTable() {
    std::unordered_map<std::string, std::string> table;
    for (const auto text : koreanTables) {
        // The false makes malformed text give a discarded value instead of throwing; the next test
        // then skips it.
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) continue;
        // The first entry for a key wins, as emplace does not overwrite.
        for (const auto& [key, value] : parsed.items())
            if (value.is_string()) table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::string tr(std::string_view english) { return Localization::shared().text(english); }

std::string trf(std::string_view englishFormat, const std::vector<FormatArg>& args) {
    // The format is translated before its arguments go in, because the table's key is the unfilled
    // text.
    return Format::string(tr(englishFormat), args);
}

}  // namespace tamsel
