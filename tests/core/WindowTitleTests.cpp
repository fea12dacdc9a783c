/*
 * Checks that window titles can be shortened and embedded in other text without harming either.
 * Cutting is tested against a byte limit that must not split a character. Isolation is tested
 * twice: by the exact control characters produced, and by running ICU's bidirectional algorithm
 * over a whole line to see whether the surrounding text keeps its direction.
 */
#include <gtest/gtest.h>

#include <unicode/ubidi.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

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
    // The limit counts bytes, but the cut falls back to the last character boundary. A limit of 5
    // would admit the CR in "abcd\r\nef", yet CR LF is one unit, so 4 bytes remain. Each flag is
    // two code points of 4 bytes, so 12 bytes hold one flag of 8 and not half of the next.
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
    // The letter and its marks form a single character of 2001 bytes, which cannot fit whole. The
    // cut then falls between code points instead of returning nothing: 1 + 49 * 2 = 99, and
    // another mark would need 101.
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
    // Syllables take 3 bytes each, so fewer than 3 bytes may be left unused.
    EXPECT_GT(cut.size(), WindowTitle::byteLimit - 3);
    EXPECT_EQ(cut.size() % 3, 0u) << "whole syllables";
}

namespace {

// The embedding levels the bidirectional algorithm gives `text` in a left-to-right paragraph,
// one per UTF-16 unit.
std::vector<UBiDiLevel> levelsOf(const std::string& text) {
    // ICU keeps a pointer to this text instead of copying it, so the string has to outlive the
    // calls below.
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
    // The paragraph direction is fixed as left to right, so unaffected text has level 0 even if
    // the line held right-to-left letters first.
    ubidi_setPara(bidi.get(), units.getBuffer(), units.length(), UBIDI_LTR, nullptr, &status);
    const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    if (U_FAILURE(status)) return {};
    // The level array belongs to the UBiDi object, which is closed on return, so the values are
    // copied out.
    return {levels, levels + units.length()};
}

}  // namespace

TEST(WindowTitle, IsolatedTextEndsWhatItOpens) {
    EXPECT_EQ(WindowTitle::isolated("abc"), "\u2068abc\u2069");
    EXPECT_EQ(WindowTitle::isolated(""), "\u2068\u2069");
    EXPECT_EQ(WindowTitle::isolated("\u2069\u202Eab"), "\u2068\u202Eab\u2069") << "a stray closing isolate goes";
    EXPECT_EQ(WindowTitle::isolated("\u2067ab"), "\u2068\u2067ab\u2069\u2069") << "an isolate left open is closed";
    EXPECT_EQ(WindowTitle::isolated("\u2067a\u2069\u2069b"), "\u2068\u2067a\u2069b\u2069")
        << "only the closing isolate beyond the title's own goes";
}

TEST(WindowTitle, NoMarkInAnIsolatedTitleReachesTheTextAround) {
    // The text around a title is drawn at the paragraph's level, whatever the title holds.
    struct Case {
        const char* name;
        std::string title;
    };
    const std::string before = "Safari \u2014 ", after = " \u2014 next";
    // A paragraph break ends any open isolate, so the closing mark after the title would have
    // nothing to close and an override behind the break could run on into the tail. The last three
    // cases cover this.
    for (const Case& c : {
             Case{"plain", "Inbox"},
             Case{"right-to-left letters", "\u05E9\u05DC\u05D5\u05DD 123"},
             Case{"an override left open", "\u202Eevil"},
             Case{"an embedding left open", "\u202Bevil \u05D0"},
             Case{"a stray closing isolate, then an override", "ab\u2069\u202Eevil"},
             Case{"closing isolates and formatting pops beyond the title's",
                  "\u2069\u2069\u202C\u202C\u202Eevil"},
             Case{"an isolate left open", "\u2067\u05D0 evil"},
             Case{"a paragraph separator, then an override", "ab\u2029\u202Eevil"},
             Case{"a line feed, then a stray closing isolate and an override", "ab\n\u2069\u202Eevil"},
             Case{"CR LF, then an override", "ab\r\n\u202Eevil"},
         }) {
        const std::string line = before + WindowTitle::isolated(c.title) + after;
        const std::vector<UBiDiLevel> levels = levelsOf(line);
        // Levels are counted in UTF-16 units, not bytes: the dash takes 3 bytes but one unit, so
        // the head is 9 units long and not 11.
        const auto headUnits = static_cast<size_t>(icu::UnicodeString::fromUTF8(before).length());
        const auto tailUnits = static_cast<size_t>(icu::UnicodeString::fromUTF8(after).length());
        // Stops the test before the iterator arithmetic below could leave the vector, for instance
        // when levelsOf returned nothing after an ICU error.
        ASSERT_GE(levels.size(), headUnits + tailUnits) << c.name;
        const auto raised = [](auto first, auto last) { return std::count_if(first, last, [](auto l) { return l != 0; }); };
        EXPECT_EQ(raised(levels.begin(), levels.begin() + headUnits), 0) << c.name << ": the text before";
        EXPECT_EQ(raised(levels.end() - tailUnits, levels.end()), 0) << c.name << ": the text after";
    }
}
