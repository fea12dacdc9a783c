#include <gtest/gtest.h>

#include "core/Text.h"
#include "core/WindowTitle.h"

using namespace tamsel;

TEST(WindowTitle, PrefixWithinBytesEndsWhereACharacterEnds) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character of 18 bytes
    const std::string accented = "e\u0301";                                    // 3 bytes
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        std::string expected;
    };
    for (const Case& c : {
             Case{"short text stays whole", "Inbox", 10, "Inbox"},
             Case{"ASCII cut at the limit", "abcdefgh", 5, "abcde"},
             Case{"CR LF is one character", "abcd\r\nef", 5, "abcd"},
             Case{"a mark stays with its letter", "ab" + accented + "cd", 3, "ab"},
             Case{"after the mark", "ab" + accented + "cd", 5, "ab" + accented},
             Case{"a joined emoji goes whole or not at all", "x" + family + "y", 10, "x"},
             Case{"flags pair from the start", "\U0001F1F0\U0001F1F7\U0001F1EF\U0001F1F5", 12, "\U0001F1F0\U0001F1F7"},
             Case{"Hangul syllable not split", "\uD55C\uAE00", 4, "\uD55C"},
         }) {
        EXPECT_EQ(WindowTitle::prefixWithinBytes(c.text, c.limit), c.expected) << c.name;
    }
    std::string stacked = "a";
    for (int i = 0; i < 1000; ++i) stacked += "\u0301";
    const std::string cut = WindowTitle::prefixWithinBytes(stacked, 100);
    EXPECT_EQ(cut.size(), 99u) << "the letter and 49 whole marks";
    EXPECT_TRUE(Text::isWellFormedUTF8(cut));
}

TEST(WindowTitle, BoundedTitleReadsOnlyItsStart) {
    // Fifty million characters are cut without being read: the cut costs the same as for a
    // title just over the limit.
    const std::string huge(50'000'000, 'x');
    EXPECT_EQ(WindowTitle::bounded(huge).size(), WindowTitle::byteLimit);
    std::string korean;
    while (korean.size() < 3 * WindowTitle::byteLimit) korean += "\uD55C";
    const std::string cut = WindowTitle::bounded(korean);
    EXPECT_LE(cut.size(), WindowTitle::byteLimit);
    EXPECT_GT(cut.size(), WindowTitle::byteLimit - 3);
    EXPECT_EQ(cut.size() % 3, 0u) << "whole syllables";
}

TEST(WindowTitle, IsolatedTextEndsWhatItOpens) {
    EXPECT_EQ(WindowTitle::isolated("abc"), "\u2068abc\u2069");
    EXPECT_EQ(WindowTitle::isolated(""), "\u2068\u2069");
}
