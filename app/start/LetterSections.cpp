/*
 * Files applications under index letters and orders those letters for a list or a grid. letterKey
 * decides the key of one name, groupAppsByLetter applies it to each entry, and sections collects
 * the resulting keys and sorts them with sortLetterKeys. The map iterates in plain byte order, so
 * the display order comes from the letters list and not from the map. gridLetters works from keys
 * alone and includes its fixed letters even when no application has them.
 */
#include "app/start/LetterSections.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/AppSearch.h"
#include "core/Text.h"

namespace tamsel {

namespace LetterIndex {

std::string letterKey(const std::string& name) {
    if (name.empty()) return "#";
    // An ASCII character followed by another (or nothing) is a whole character: most names
    // need no text segmentation.
    const auto lead = static_cast<unsigned char>(name[0]);
    // The second byte matters because a combining mark may follow an ASCII letter: "e" and U+0301
    // form one character and must go through segmentation.
    if (lead < 0x80 && (name.size() == 1 || static_cast<unsigned char>(name[1]) < 0x80)) {
        if (!std::isalpha(lead)) return "#";
        return std::string(1, static_cast<char>(std::toupper(lead)));
    }
    const auto boundaries = Text::graphemeBoundaries(name);
    const std::string first = name.substr(0, boundaries.size() > 1 ? boundaries[1] : name.size());
    const std::string key = Text::uppercased(AppSearch::initialConsonants(first));
    const std::u32string points = Text::codePoints(key);
    if (points.empty() || !Text::isLetter(points.front())) return "#";
    return key;
}

LetterSections sections(const std::vector<AppEntry>& apps) {
    LetterSections result;
    result.sections = groupAppsByLetter(apps);
    for (const auto& [key, entries] : result.sections) result.letters.push_back(key);
    sortLetterKeys(result.letters);
    return result;
}

std::vector<std::string> gridLetters(const std::vector<std::string>& present) {
    std::vector<std::string> letters{"#"};
    for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
    for (const char* consonant : {"ㄱ", "ㄴ", "ㄷ", "ㄹ", "ㅁ", "ㅂ", "ㅅ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"})
        letters.emplace_back(consonant);
    const std::set<std::string> fixed(letters.begin(), letters.end());
    std::vector<std::u32string> extra;
    for (const auto& key : present)
        if (!fixed.count(key)) extra.push_back(Text::codePoints(key));
    std::sort(extra.begin(), extra.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    for (const auto& key : extra) letters.push_back(Text::utf8(key));
    return letters;
}

}  // namespace LetterIndex

std::map<std::string, std::vector<AppEntry>> groupAppsByLetter(const std::vector<AppEntry>& apps) {
    std::map<std::string, std::vector<AppEntry>> sections;
    for (const AppEntry& app : apps) sections[LetterIndex::letterKey(app.name)].push_back(app);
    return sections;
}

void sortLetterKeys(std::vector<std::string>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        // "#" against "#" gives false, as a strict ordering requires; "#" against "A" gives true
        // and "A" against "#" false.
        if (a == "#" || b == "#") return a == "#" && b != "#";
        return Text::localizedStandardCompare(a, b) < 0;
    });
}

}  // namespace tamsel
