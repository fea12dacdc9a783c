/*
 * Tests the theme page by pressing its cards on a simulated Mac and comparing the stored settings,
 * the number of reported changes and the shapes drawn on the cards. Selecting a theme goes through
 * the page into the store, and the next content read from the page shows the result. Cards are
 * therefore fetched again after every change instead of being kept.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings/ThemePage.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/ThemeStyle.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

class ThemePageTest : public ::testing::Test {
public:
    // The order of these members matters: each of the next three is built from ones above it, and
    // they are destroyed in reverse.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    ThemePage page{{mac.platform(), store}};
    int reported = 0;

    // Set after the members are built, so only reports from the test itself are counted, whatever
    // their kind.
    void SetUp() override {
        store.onChange = [this](const SettingsStore::Change&) { ++reported; };
    }
    // The cards are the children of the first control on the "Style" card, returned as copies
    // because the content is a temporary.
    std::vector<SettingsControl> cards() { return page.content().card("Style")->content.front().children; }
    void click(const std::string& title) {
        for (const auto& card : cards())
            if (card.label == title) return card.onPress();
        // A title that matches no card fails the test instead of passing as a click without
        // effect.
        ADD_FAILURE() << "no card " << title;
    }
};

TEST_F(ThemePageTest, FourCardsInThemeOrderAndOnlyTheChosenOneIsOutlinedAndSemibold) {
    for (const TaskbarTheme theme : allCases<TaskbarTheme>()) {
        page.selectTheme(theme);
        const auto shown = cards();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].label, "Modern");
        EXPECT_EQ(shown[3].label, "Classic");
        int outlined = 0;
        for (const auto& card : shown) {
            const auto strokes = card.drawing.itemsOf<ShapeItem>();
            // The first shape with a stroke is taken as the card's outline.
            const auto stroked = std::find_if(strokes.begin(), strokes.end(), [](const auto& s) { return s.stroke; });
            ASSERT_NE(stroked, strokes.end());
            const auto titleFont = card.drawing.itemsOf<TextItem>().front().font.weight;
            const bool chosen = card.label == title(theme);
            EXPECT_EQ(stroked->stroke->width, chosen ? 3 : 1) << card.label;
            EXPECT_EQ(titleFont, chosen ? FontSpec::Weight::semibold : FontSpec::Weight::regular) << card.label;
            if (chosen) {
                EXPECT_EQ(stroked->stroke->color, mac.appearance.accentColor(platform::ColorScheme::light));
            }
            // Counting the wide outlines over all four cards shows that exactly one stands out,
            // and that the previous theme's card lost its outline.
            outlined += stroked->stroke->width == 3;
        }
        EXPECT_EQ(outlined, 1);
    }
}

TEST_F(ThemePageTest, AThemeCardPutsItsDefaultsBackAndWritesNothingWhenTheyHold) {
    page.selectTheme(TaskbarTheme::windows10);
    auto moved = store.settings();
    // Only the alignment belongs to the theme's defaults here; the edge and auto-hide are moved as
    // well to show that the card leaves them alone.
    moved.alignment = TaskbarAlignment::center;
    moved.edge = TaskbarEdge::top;
    moved.autoHide = true;
    store.setSettings(moved);
    reported = 0;

    click("Flat");
    EXPECT_EQ(store.settings().alignment, TaskbarAlignment::leading);
    EXPECT_EQ(store.settings().edge, TaskbarEdge::top);
    EXPECT_TRUE(store.settings().autoHide);
    // The alignment is put back in one write, hence one report.
    EXPECT_EQ(reported, 1);

    // The defaults hold: neither the card nor the button writes or reports.
    click("Flat");
    page.content().control("Use This Theme's Default Layout")->onPress();
    EXPECT_EQ(reported, 1);
}

TEST_F(ThemePageTest, ClassicGroupsNeverAndShowsLabelsUntilAnotherThemeIsChosen) {
    click("Classic");
    EXPECT_EQ(store.settings().grouping, GroupingMode::neverGroup);
    EXPECT_TRUE(store.settings().showLabels);
    // Leaving Classic has to undo both of its settings, or the next theme would inherit ungrouped
    // buttons with labels.
    click("Glass");
    EXPECT_EQ(store.settings().theme, TaskbarTheme::windows7);
    EXPECT_EQ(store.settings().grouping, GroupingMode::groupByApp);
    EXPECT_FALSE(store.settings().showLabels);
}

TEST_F(ThemePageTest, TheMiniatureBarIsDrawnWithTheTaskbarsStyleInTheWindowsScheme) {
    // Reads the bar of the first card, "Modern", as one fill per layer, taken from the first shape
    // of each.
    auto barFills = [&] {
        std::vector<Fill> fills;
        for (const auto& layer : cards()[0].drawing.itemsOf<LayerItem>())
            fills.push_back(*std::get<ShapeItem>(layer.parts.front().item).fill);
        return fills;
    };
    // Builds the same list from the taskbar's own style. Each layer is a material, a color or a
    // gradient and adds one fill in drawing order, so the lists can be compared item by item.
    auto expected = [&](platform::ColorScheme scheme) {
        std::vector<Fill> fills;
        for (const auto& layer : ThemeStyle(TaskbarTheme::windows11, scheme).barBackground(false)) {
            // Nothing of the screen lies behind the miniature: its material is the tint alone.
            if (const auto* effect = std::get_if<VisualEffect>(&layer))
                fills.push_back(platform::materialTint(effect->material));
            if (const auto* color = std::get_if<Color>(&layer)) fills.push_back(*color);
            if (const auto* gradient = std::get_if<LinearGradient>(&layer)) fills.push_back(*gradient);
        }
        return fills;
    };
    EXPECT_EQ(barFills(), expected(platform::ColorScheme::light));
    // Nothing tells the page about the switch; the next content must pick up the new scheme by
    // itself.
    mac.appearance.scheme = platform::ColorScheme::dark;
    EXPECT_EQ(barFills(), expected(platform::ColorScheme::dark));
    // If both schemes gave equal fills, the two checks above could not tell whether the page
    // follows the scheme.
    EXPECT_NE(expected(platform::ColorScheme::light), expected(platform::ColorScheme::dark));
}

TEST_F(ThemePageTest, ReduceAnimationsStoresOnlyTheFlag) {
    const auto before = store.settings();
    page.content().control("Reduce animations")->onToggle(true);
    // Comparing whole settings shows that no theme default is written along with the flag.
    auto expected = before;
    expected.reduceMotion = true;
    EXPECT_EQ(store.settings(), expected);
}

}  // namespace
}  // namespace tamsel
