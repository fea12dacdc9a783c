#include <gtest/gtest.h>

#include "core/AppTile.h"
#include "core/Text.h"

using namespace tamsel;

TEST(AppTile, TheLetterIsTheWholeFirstCharacterUpperCased) {
    struct Case {
        const char* name;
        const char* letter;
    };
    const Case cases[] = {
        {"safari", "S"},
        {"😀 Smiles", "😀"},
        {"👩‍💻 Studio", "👩‍💻"},           // one emoji joined of three
        {"🇰🇷 Maps", "🇰🇷"},              // a flag is two code points
        {"e\xCC\x81" "clair", "E\xCC\x81"},  // a letter with its combining mark
        {"한글", "한"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AppTile::letter(c.name), c.letter) << c.name;
}

TEST(AppTile, ASimpleStartGivesTheSameLetterAsTheFullUnicodeRules) {
    const char* names[] = {
        "a", "i", "Xcode", "1Password", " Space", "zoom.us", "~tilde", "@", "\r\nX", "\rX", "\tTab",
        "q\xCC\x81uick",                // an ASCII letter with a combining mark
        "z\xC3\xA9ro", "\xC3\xA9t\xC3\xA9",  // a precomposed letter after or first
        "\xC3\x9F" "eta",                // sharp s upper-cases to two letters
        "\xC7\x86" "emal",               // a digraph with a title case of its own
        "카카오톡 네이버 7", "한글", "한",      // whole Hangul syllables
        "\xEA\xB0\x80\xE1\x86\xA8",       // a syllable and a trailing consonant jamo join
        "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",  // leading, vowel and trailing jamo
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok",    // an emoji with a skin tone
        "\xE2\x9D\xA4\xEF\xB8\x8F love",            // an emoji with its variation selector
        "🇰🇷🇯🇵", "👩‍💻 Studio",
        "\xE0\xA4\x95\xE0\xA4\xBF",       // a consonant and a spacing vowel sign
        "\xE0\xB8\x81\xE0\xB8\xB3",       // Thai: a consonant and SARA AM
        "\xD8\x80\xD9\xA1",             // an Arabic number sign prefixes the digit
        "\xFF\xFE" "bad",                // not UTF-8
    };
    for (const char* name : names)
        EXPECT_EQ(AppTile::letter(name), Text::uppercased(Text::graphemePrefix(name, 1))) << name;
}

TEST(AppTile, TheHueIsSteadyAndInRange) {
    for (const char* key : {"", "/Applications/Safari.app", "Safari", "/Applications/😀.app"}) {
        const int hue = AppTile::hue(key);
        EXPECT_GE(hue, 0) << key;
        EXPECT_LT(hue, 360) << key;
        EXPECT_EQ(AppTile::hue(key), hue) << key;
    }
    EXPECT_NE(AppTile::hue("/Applications/Safari.app"), AppTile::hue("/Applications/Notes.app"));
}
