/*
 * Exercises the text helpers in Text by feeding them fixed strings and comparing the results, many
 * of them byte for byte. Source literals and expected values are UTF-8, so a composed letter and
 * its decomposed form are different strings unless a helper folds them. Table tests use EXPECT
 * rather than ASSERT, so one failing row does not hide the rows after it. Two of the tests hold
 * one helper against others, which means a change to normalization or cluster splitting can show
 * up there too. The tests share no state and run in any order.
 */
#include <gtest/gtest.h>

#include "core/Text.h"

using namespace tamsel;

TEST(Text, FinderOrderComparesNumbersAsNumbersAndIgnoresCase) {
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"App 2", "App 10", -1},
        {"app 2", "App 10", -1},
        
        {"Safari", "Safari", 0},
        {"Zebra", "apple", 1},
        {"File9.txt", "File10.txt", -1},
    };
    // Only the sign of the result is compared, because its size is not part of the contract. By
    // plain bytes "App 10" would come before "App 2", and "Zebra" before "apple"; both rows expect
    // the opposite.
    for (const auto& c : cases) {
        const int r = Text::localizedStandardCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // Equal but for case: still ordered, so sorting is stable across runs.
    EXPECT_NE(Text::localizedStandardCompare("Safari", "safari"), 0);
    EXPECT_EQ(Text::localizedCaseInsensitiveCompare("Safari", "safari"), 0);
}

TEST(Text, WellFormedUTF8AndItsMending) {
    struct Case {
        const char* what;
        std::string text;
        bool wellFormed;
        std::string mended;
    };
    // The number of U+FFFD marks matters. EC 9C is a valid start that was cut off, so it becomes
    // one mark. C0 can never begin a sequence, and ED may not be followed by B0, so there each
    // byte gets its own mark: two and three.
    const Case cases[] = {
        {"ascii longer than a word", "abcdefghijklmnop", true, "abcdefghijklmnop"},
        {"hangul", "윈도우", true, "윈도우"},
        {"a stray byte after ascii", "abcdefgh\xff", false, "abcdefgh\uFFFD"},
        {"a cut sequence", "\xEC\x9C", false, "\uFFFD"},
        {"an overlong slash", "\xC0\xAF", false, "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xB0\x80", false, "\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::isWellFormedUTF8(c.text), c.wellFormed) << c.what;
        EXPECT_EQ(Text::mendedUTF8(c.text), c.mended) << c.what;
    }
}

TEST(Text, CaseMappingAndInsensitiveContains) {
    EXPECT_EQ(Text::lowercased("É"), "é");
    // Lower-casing keeps accents, while containsInsensitive below ignores them: "resume" is found
    // in "Résumé.pdf".
    EXPECT_NE(Text::lowercased("é"), Text::lowercased("e"));
    // Mapping may change the length: six letters become seven.
    EXPECT_EQ(Text::uppercased("straße"), "STRASSE");
    EXPECT_TRUE(Text::containsInsensitive("Résumé.pdf", "resume"));
    EXPECT_TRUE(Text::containsInsensitive("Résumé.pdf", "RÉSUMÉ"));
    EXPECT_TRUE(Text::containsInsensitive("anything", ""));
    EXPECT_FALSE(Text::containsInsensitive("Résumé.pdf", "resumes"));
    // Decomposed input folds like precomposed.
    EXPECT_TRUE(Text::containsInsensitive("Cafe\xCC\x81", "café"));
}

TEST(Text, GraphemeClusters) {
    // Three emoji of 4 bytes joined by two zero-width joiners of 3 bytes, so 18 bytes make one
    // visible character.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    EXPECT_EQ(Text::graphemeCount(family), 1u);
    EXPECT_EQ(Text::graphemeCount("e\xCC\x81x"), 2u);
    EXPECT_EQ(Text::graphemeCount("한국어"), 3u);
    // The limit counts clusters, not bytes: two of them here take 18 + 1 bytes. A limit past the
    // end returns the whole text.
    EXPECT_EQ(Text::graphemePrefix(family + "ab", 2), family + "a");
    EXPECT_EQ(Text::graphemePrefix("abc", 10), "abc");
    EXPECT_EQ(Text::nfc("e\xCC\x81"), "é");
    EXPECT_EQ(Text::nfd("é"), "e\xCC\x81");
}

TEST(Text, LettersAndTrimming) {
    EXPECT_TRUE(Text::isLetter("é"));
    EXPECT_TRUE(Text::isLetter("한"));
    EXPECT_FALSE(Text::isLetter("1"));
    EXPECT_FALSE(Text::isLetter(""));
    // Trimming stops at the first character that is not a space, tab or no-break space, so the
    // space in front of the line break survives.
    EXPECT_EQ(Text::trimmingSpaces("\t\xC2\xA0 a b \n"), "a b \n");  // line breaks stay
    EXPECT_EQ(Text::trimmingSpaces("\n a \t"), "\n a");
    EXPECT_EQ(Text::trimmingWhitespaceAndNewlines("\n\t a b \r\n"), "a b");
    EXPECT_EQ(Text::trimmingWhitespaceAndNewlines("   "), "");
}

TEST(Text, PercentEncoding) {
    EXPECT_EQ(Text::percentEncodeQueryValue("C++"), "C%2B%2B");
    EXPECT_EQ(Text::percentEncodeQueryValue("a b&c=d#e"), "a%20b%26c%3Dd%23e");
    EXPECT_EQ(Text::percentEncodeQueryValue("한"), "%ED%95%9C");
    // An escape cut short at the end is kept as it stands instead of being dropped.
    EXPECT_EQ(Text::percentDecode("a%20b%2"), "a b%2");
    EXPECT_EQ(Text::percentDecode(Text::percentEncodeQueryValue("Résumé & C++")), "Résumé & C++");
    // Slashes stay as separators, but a literal % has to become %25, or decoding would not give
    // the path back.
    EXPECT_EQ(Text::fileURL("/Users/me/To Do #1%.txt"), "file:///Users/me/To%20Do%20%231%25.txt");
    EXPECT_EQ(Text::percentDecode(Text::fileURL("/Users/me/회의록?.md")), "file:///Users/me/회의록?.md");
}

TEST(Text, HangulLeadingConsonantIndex) {
    struct Case { char32_t codePoint; std::optional<int> index; };
    // Each leading consonant covers 21 vowels times 28 finals, 588 syllables, so the index is
    // (code point - 0xAC00) / 588. For U+D55C that is 10588 / 588, or 18.
    const Case cases[] = {
        {U'\uAC00', 0},   // 가, first syllable
        {U'\uAE4C', 1},   // 까
        {U'\uD55C', 18},  // 한 (with a final consonant)
        {U'\uD7A3', 18},  // 힣, last syllable
        {U'\uC0AC', 9},   // 사
        {U'\uAB99', std::nullopt},  // just before the syllables
        {U'\uD7A4', std::nullopt},  // just after
        {U'\u3131', std::nullopt},  // compatibility jamo
        {U'\u1100', std::nullopt},  // conjoining jamo
        {U'a', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::hangulLeadingConsonantIndex(c.codePoint), c.index) << std::hex << uint32_t(c.codePoint);
}

TEST(Text, GraphemeBoundariesAreByteOffsets) {
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    struct Case { std::string text; std::vector<size_t> offsets; };
    // Offsets begin with 0 and end with the byte length, so empty text gives the single offset 0.
    // CR LF is one cluster, LF CR is two. The last literal is split because the escape would
    // otherwise take the "a" as another hex digit.
    const Case cases[] = {
        {"", {0}},
        {"ab", {0, 1, 2}},
        {family + "ab", {0, 18, 19, 20}},
        {"e\xCC\x81x", {0, 3, 4}},
        {"한국", {0, 3, 6}},
        {"\r\n", {0, 2}},
        {"a\r\nb\n\r", {0, 1, 3, 4, 5, 6}},
        {"\xFF" "a", {0, 1, 2}},  // an invalid byte is a character of its own
    };
    for (const auto& c : cases) EXPECT_EQ(Text::graphemeBoundaries(c.text), c.offsets) << c.text;
}

TEST(Text, AsciiShortcutsAgreeWithIcu) {
    std::string ascii;
    for (int c = 0; c < 128; ++c) ascii += static_cast<char>(c);
    // Counting up from 0 puts LF before CR, so the loop never yields a CR LF pair; this tail adds
    // one, along with lone CRs.
    ascii += "\r\n\r\rA\n";
    std::vector<size_t> expected{0};
    for (const auto& g : Text::graphemes(ascii)) expected.push_back(expected.back() + g.size());
    EXPECT_EQ(Text::graphemeBoundaries(ascii), expected);
    EXPECT_EQ(Text::composedLowercased(ascii), Text::lowercased(Text::nfc(ascii)));
}

TEST(Text, ComposedLowercased) {
    struct Case { const char* text; const char* expected; };
    // Composing has to be part of the result: lower-casing alone would leave "e" plus a combining
    // accent, which differs in bytes from "éclair".
    const Case cases[] = {
        {"Visual Studio CODE.app", "visual studio code.app"},
        {"E\xCC\x81" "CLAIR", "éclair"},  // composed, then lower-cased
        {"İ", "i\xCC\x87"},                // no locale's special rule
        {"가나", "가나"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::composedLowercased(c.text), c.expected) << c.text;
}
