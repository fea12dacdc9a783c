#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Format.h"

namespace tamsel {

// User-visible text is looked up by its English text. The language is chosen once at start;
// English needs no table, Korean comes from the built-in table in resources/.
class Localization {
public:
    // The process-wide choice made at start.
    static Localization& shared();

    // "en" or "ko"; any other language falls back to English.
    void use(std::string_view language);
    // Replaces the table (tests and tools).
    void useTable(std::string language, std::unordered_map<std::string, std::string> table);

    const std::string& language() const { return language_; }
    std::string text(std::string_view english) const;

    // The built-in Korean table, parsed from its resource; empty when it cannot be read.
    static std::unordered_map<std::string, std::string> koreanTable();

private:
    std::string language_ = "en";
    std::unordered_map<std::string, std::string> table_;
};

// Localized text: tr("Settings").
std::string tr(std::string_view english);
// Localized format: trf("%ld windows", {3}).
std::string trf(std::string_view englishFormat, const std::vector<FormatArg>& args);

}  // namespace tamsel
