#include <gtest/gtest.h>

#include "app/taskbar/PopupPalette.h"
#include "tests/support/ReadablePalette.h"

using namespace tamsel;
using platform::ColorScheme;

// The windowsXP popups and the light windows11 ones are light; every other popup is dark, and
// each stands on the colour it shows with Reduce Transparency, with the theme's accent.
TEST(PopupPalette, EachThemeAndSchemeIsReadableOnItsOwnGround) {
    const struct {
        TaskbarTheme theme;
        ColorScheme scheme;
        bool dark;
    } cases[] = {
        {TaskbarTheme::windows11, ColorScheme::light, false}, {TaskbarTheme::windows11, ColorScheme::dark, true},
        {TaskbarTheme::windows10, ColorScheme::light, true},  {TaskbarTheme::windows10, ColorScheme::dark, true},
        {TaskbarTheme::windows7, ColorScheme::light, true},   {TaskbarTheme::windows7, ColorScheme::dark, true},
        {TaskbarTheme::windowsXP, ColorScheme::light, false}, {TaskbarTheme::windowsXP, ColorScheme::dark, false},
    };
    for (const auto& c : cases) {
        const ThemeStyle style(c.theme, c.scheme);
        const SurfacePalette p = popupPalette(style);
        const auto what = ::testing::Message() << static_cast<int>(c.theme) << (c.dark ? " dark" : " light");
        EXPECT_EQ(p.isDark(), c.dark) << what;
        EXPECT_TRUE(test::readable(p)) << what;
        EXPECT_EQ(p.window, std::get<Color>(style.popupBackground(true).front())) << what;
        EXPECT_EQ(p.highlight, style.accent) << what;
        EXPECT_EQ(p.windowText, style.popupForeground) << what;
    }
}
