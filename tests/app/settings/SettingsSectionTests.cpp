/*
 * Checks the measurements and colours that the settings pages share: how a card stacks its parts,
 * how grid columns fit a width, how the sidebar lines up its rows and turns a click into a page,
 * and whether text stands out from its background. The layout functions take plain sizes and
 * return frames, so no window is needed and the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "app/settings/SettingsMetrics.h"
#include "app/settings/SettingsSection.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/SettingsLook.h"
#include "core/SurfacePalette.h"
#include "platform/sim/SimAppearance.h"

namespace tamsel {
namespace {

TEST(SettingsSection, CardsStackTitleBodyAndFooter) {
    struct Case {
        const char* name;
        std::vector<Size> content;
        std::optional<double> footer;
        // The body has 14 above and below its controls and 10 between them: two controls of 20 and
        // 30 give 14 + 20 + 10 + 30 + 14 = 88.
        double bodyHeight;
        // Includes 18 below the last part. With a footer of 40 the sum is 16 + 8 + 48 + 8 + 40 +
        // 18 = 138.
        double height;
    };
    // A 16-point title, then the body 8 below it.
    const Case cases[] = {
        {"empty: the two insets alone", {}, std::nullopt, 28, 16 + 8 + 28 + 18},
        {"one control", {{100, 20}}, std::nullopt, 48, 16 + 8 + 48 + 18},
        {"two controls 10 apart", {{100, 20}, {80, 30}}, std::nullopt, 88, 16 + 8 + 88 + 18},
        {"a footer 8 below the body", {{100, 20}}, 40.0, 48, 16 + 8 + 48 + 8 + 40 + 18},
    };
    for (const auto& c : cases) {
        const auto card = SettingsSection::layout(SettingsMetrics::pageWidth, 16, c.content, c.footer);
        EXPECT_EQ(card.body.height(), c.bodyHeight) << c.name;
        EXPECT_EQ(card.height, c.height) << c.name;
        EXPECT_EQ(card.footer.has_value(), c.footer.has_value()) << c.name;
        // The body spans the page's width whatever its controls need.
        EXPECT_EQ(card.body.width(), 541) << c.name;
        EXPECT_EQ(card.body.minY(), 24) << c.name;
    }
}

// The inset of 14 on both sides leaves 541 - 28 = 513 for a control, so the one that asks for 900
// is cut to 513 and the one of 100 keeps its width. The first starts at 24 + 14 = 38, the second
// at 38 + 20 + 10 = 68.
TEST(SettingsSection, ControlsKeepToTheLeadingEdgeWithinTheBody) {
    const auto card = SettingsSection::layout(541, 16, {{100, 20}, {900, 20}}, std::nullopt);
    EXPECT_EQ(card.content[0], (Rect{14, 38, 100, 20}));
    EXPECT_EQ(card.content[1], (Rect{14, 68, 513, 20}));
}

TEST(SettingsSidebar, RowsLineUpAndOnlyARowPicksAPage) {
    const auto rows = SettingsSidebar::rows(SettingsTab::layouts);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().title, "General");
    EXPECT_EQ(rows.front().symbol, "gearshape");
    EXPECT_EQ(rows[7].title, "Window rules");
    for (const auto& row : rows) {
        // One symbol width for the rows keeps the titles in a line, however wide a symbol is
        // drawn.
        EXPECT_EQ(row.symbolFrame.width(), 18) << row.title;
        EXPECT_EQ(row.titleFrame.minX(), rows.front().titleFrame.minX()) << row.title;
        EXPECT_EQ(row.selected, row.tab == SettingsTab::layouts) << row.title;
    }

    SettingsNavigation navigation;
    navigation.tab.set(SettingsTab::theme);
    // Row 1 is the taskbar page. The click is tested at the row's middle, so the test doesn't
    // depend on row heights.
    SettingsSidebar::select(navigation, SettingsSidebar::tabAt({50, rows[1].frame.midY()}));
    EXPECT_EQ(navigation.tab.get(), SettingsTab::taskbar);
    // Below the last row nothing is picked and the page stays.
    SettingsSidebar::select(navigation, SettingsSidebar::tabAt({50, rows.back().frame.maxY() + 40}));
    EXPECT_EQ(navigation.tab.get(), SettingsTab::taskbar);
}

// Three columns of 140 with two gaps of 10 need 440 and four need 590, so 513 holds three; sharing
// it out would give over 164 apiece, and the limit of 150 applies. Two columns need 140 + 10 + 140
// = 290, so 289 falls back to one. Below 140 there is still one column, as narrow as the space.
TEST(SettingsSection, GridColumnsFitAtTheirLeastWidthAndGrowToTheirGreatest) {
    const struct {
        const char* name;
        double width;
        size_t count;
        double columnWidth;
    } cases[] = {
        {"a page's body: three columns at their greatest", 513, 3, 150},
        {"exactly two at their least", 290, 2, 140},
        {"just short of two: one, kept at its greatest", 289, 1, 150},
        {"narrower than one: one across the width", 100, 1, 100},
    };
    for (const auto& c : cases) {
        const auto columns = SettingsSection::gridColumns(c.width, 140, 150, 10);
        EXPECT_EQ(columns.count, c.count) << c.name;
        EXPECT_EQ(columns.width, c.columnWidth) << c.name;
    }
}

// A ratio of 4.5 to 1 is the WCAG minimum for normal text. Cards and the window around them have
// separate background colours, and both are checked in the light and the dark scheme because a
// colour that reads on one may fail on another.
TEST(SettingsLook, EveryTextColourReadsOnTheCardsAndAroundThem) {
    sim::SimAppearance appearance;
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        const Color window = appearance.semanticColor(platform::SemanticColor::windowBackground, scheme);
        const Color card = appearance.semanticColor(platform::SemanticColor::controlBackground, scheme);
        for (const auto colour : {SettingsColor::label, SettingsColor::secondaryLabel, SettingsColor::red,
                                  SettingsColor::orange, SettingsColor::green, SettingsColor::accent}) {
            const Color ink = SettingsLook::textColor(colour, scheme, appearance);
            EXPECT_GE(SurfaceColors::contrast(ink, card), 4.5) << static_cast<int>(colour);
            EXPECT_GE(SurfaceColors::contrast(ink, window), 4.5) << static_cast<int>(colour);
        }
        // The secondary text stays fainter than the text.
        EXPECT_LT(SurfaceColors::contrast(SettingsLook::textColor(SettingsColor::secondaryLabel, scheme, appearance), card),
                  SurfaceColors::contrast(SettingsLook::textColor(SettingsColor::label, scheme, appearance), card));
    }
}

}  // namespace
}  // namespace tamsel
