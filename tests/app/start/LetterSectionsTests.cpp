/*
 * Checks how application names are grouped under letters for a list and for a grid of letters.
 * letterKey turns a name into its key, sections groups entries by that key and orders the keys,
 * and gridLetters merges the keys in use into a fixed set. The list and the grid order accented
 * letters differently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/start/LetterSections.h"

namespace tamsel::test {
namespace {

using Keys = std::vector<std::string>;

AppEntry letterEntry(const std::string& name) { return {"/Applications/" + name + ".app", std::nullopt, name, name}; }

TEST(LetterSectionsTest, EachNameFallsUnderItsInitial) {
    struct Case {
        const char* name;
        const char* key;
    };
    // Latin letters are capitalised, and a Korean syllable gives its first consonant, with a
    // doubled one such as ㄲ kept apart from ㄱ. Digits, signs and the empty name share "#".
    const Case cases[] = {
        {"Safari", "S"},  {"calendar", "C"}, {"7-Zip", "#"}, {"", "#"},     {"@Home", "#"},
        {"écrire", "É"},  {"가계부", "ㄱ"},  {"까치", "ㄲ"}, {"하늘", "ㅎ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LetterIndex::letterKey(c.name), c.key);
    }
}

TEST(LetterSectionsTest, HashComesFirstAccentedLettersFollowTheirBaseAndEntriesKeepTheirOrder) {
    const auto sections = LetterIndex::sections({letterEntry("Safari"), letterEntry("7-Zip"), letterEntry("Calendar"),
                                                 letterEntry("Sketch"), letterEntry("écrire"), letterEntry("Eagle"),
                                                 letterEntry("Fax"), letterEntry("가계부")});
    EXPECT_EQ(sections.letters, (Keys{"#", "C", "E", "É", "F", "S", "ㄱ"}));
    ASSERT_EQ(sections.sections.at("S").size(), 2u);
    EXPECT_EQ(sections.sections.at("S")[0].name, "Safari");
    EXPECT_EQ(sections.sections.at("S")[1].name, "Sketch");

    Keys keys{"S", "#", "C"};
    sortLetterKeys(keys);
    EXPECT_EQ(keys, (Keys{"#", "C", "S"}));
}

TEST(LetterSectionsTest, TheGridHasTheFixedKeysThenTheOthersInCodePointOrder) {
    const auto grid = LetterIndex::gridLetters({"#", "C", "É", "ㄱ", "ㄲ", "Ä"});
    // "#", A to Z and 14 consonants take indices 0 to 40; the three keys outside that set follow,
    // so the size is 44. C and ㄱ are already in the set and are not added twice.
    ASSERT_EQ(grid.size(), 1u + 26 + 14 + 3);
    EXPECT_EQ(grid.front(), "#");
    EXPECT_EQ(grid[1], "A");
    EXPECT_EQ(grid[26], "Z");
    EXPECT_EQ(grid[27], "ㄱ");
    EXPECT_EQ(grid[40], "ㅎ");
    EXPECT_EQ((Keys{grid.begin() + 41, grid.end()}), (Keys{"Ä", "É", "ㄲ"}));
}

}  // namespace
}  // namespace tamsel::test
