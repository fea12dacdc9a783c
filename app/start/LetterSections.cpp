#include "app/start/LetterSections.h"

#include <algorithm>
#include <set>

#include "core/AppSearch.h"
#include "core/Text.h"

namespace tamsel {

namespace LetterIndex {

std::string letterKey(const std::string& name) {
    const std::string first = Text::graphemePrefix(name, 1);
    const std::string key = Text::uppercased(AppSearch::initialConsonants(first));
    const auto graphemes = Text::graphemes(key);
    if (graphemes.empty() || !Text::isLetter(graphemes.front())) return "#";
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
        if (a == "#" || b == "#") return a == "#" && b != "#";
        return Text::localizedStandardCompare(a, b) < 0;
    });
}

}  // namespace tamsel
