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

TEST(AppTile, AnASCIIStartGivesTheSameLetterAsTheFullUnicodeRules) {
    const char* names[] = {"a",         "i",  "Xcode", "1Password", " Space", "zoom.us", "q\xCC\x81uick",
                           "z\xC3\xA9ro", "\r\nX", "\rX",   "~tilde",    "@",      "[bracket"};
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
