/*
 * Tests RuleEditor without a simulated Mac: the display list, the window placement and the save
 * handler are all supplied by the fixture. A test opens the editor on a Mail rule, changes it
 * through controls or direct calls, and reads the result from the editor's rule, its card or the
 * saved rule. While editing, a frame may reach past the display; saving makes it fit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/RuleEditor.h"
#include "tests/support/SettingsContentLookup.h"

namespace tamsel {
namespace {

class RuleEditorTest : public ::testing::Test {
public:
    std::vector<DisplayArea> two{{"D1", "Built-in", true, {}, {}}, {"D2", "Studio", false, {}, {}}};
    // The editor's callback reads this when it is called, so a test can set it after open(). Empty
    // stands for an app without a window.
    std::optional<RulePlacement> placement;
    std::optional<WindowRule> saved;
    std::unique_ptr<RuleEditor> editor;

    // An empty display list is replaced by the two default displays, so the editor cannot be
    // opened here without any display.
    RuleEditor& open(NormalizedRect frame = {0, 0, 0.5, 1}, std::vector<DisplayArea> displays = {}) {
        WindowRule rule;
        rule.id = Uuid::random();
        rule.bundleID = "com.example.Mail";
        rule.appName = "Mail";
        rule.frame = frame;
        editor = std::make_unique<RuleEditor>(
            rule, displays.empty() ? two : displays, [this](const std::string&) { return placement; },
            [this](const WindowRule& r) { saved = r; }, [] {});
        return *editor;
    }
    // The reference leads into a static page that the next call overwrites, so use it before
    // looking up another control.
    const SettingsControl& control(std::string_view label) {
        static SettingsPageContent last;
        last = {};
        last.cards.push_back(editor->card());
        return test::controlOn(last, label);
    }
    bool shows(std::string_view label) {
        SettingsPageContent page;
        page.cards.push_back(editor->card());
        return page.control(label) != nullptr;
    }
};

TEST_F(RuleEditorTest, PositionFollowsThePresetsWithinAHundredthAndStepsMakeItCustom) {
    // 0.333 is about 0.0003 away from a third and still counts as the preset. Stepping the left
    // edge to 5 % moves the frame out of that tolerance.
    open({0, 0, 0.333, 1});
    EXPECT_EQ(editor->presetSelection(), "leftThird");
    EXPECT_EQ(control("Position").selected, 9u);
    EXPECT_TRUE(shows("Width 33%"));
    editor->step(RuleEditor::Edge::left, 1);
    EXPECT_DOUBLE_EQ(editor->rule.frame.x, 0.05);
    EXPECT_EQ(editor->presetSelection(), "custom");
    EXPECT_EQ(control("Position").selected, 14u);
    // "Custom" leaves the frame; a preset takes its rectangle.
    const NormalizedRect before = editor->rule.frame;
    control("Position").onChoose(14);
    EXPECT_EQ(editor->rule.frame, before);
    control("Position").onChoose(2);
    EXPECT_EQ(editor->rule.frame, (NormalizedRect{0.5, 0, 0.5, 1}));

    // Two thirds read 67 %; a step from 33 % writes exactly 0.38.
    open({1.0 / 3, 0, 2.0 / 3, 1});
    EXPECT_EQ(editor->presetSelection(), "rightTwoThirds");
    EXPECT_TRUE(shows("Left 33%"));
    EXPECT_TRUE(shows("Width 67%"));
    // A step counts from the whole per cent shown, not from the stored fraction: 33 + 5 = 38 gives
    // 0.38, where 1/3 + 0.05 would give about 0.3833. That is why an exact comparison holds.
    editor->step(RuleEditor::Edge::left, 1);
    EXPECT_EQ(editor->rule.frame.x, 0.38);
}

// An edge ends at 95 % and a size starts at 5 %, so even the furthest edge leaves room for the
// smallest size. Left 95 with width 100 is accepted at this stage.
TEST_F(RuleEditorTest, SteppersStopAtTheirRanges) {
    open({0.95, 0, 1, 0.05});
    struct Case {
        const char* label;
        int64_t value, minimum, maximum;
    };
    for (const auto& c : {Case{"Left 95%", 95, 0, 95}, Case{"Top 0%", 0, 0, 95}, Case{"Width 100%", 100, 5, 100},
                          Case{"Height 5%", 5, 5, 100}}) {
        EXPECT_EQ(control(c.label).value, c.value) << c.label;
        EXPECT_EQ(control(c.label).minimum, c.minimum) << c.label;
        EXPECT_EQ(control(c.label).maximum, c.maximum) << c.label;
    }
    // The label contains the value, so this control can no longer be found as "Top 0%" after the
    // step.
    control("Top 0%").onStep(1);
    EXPECT_EQ(editor->rule.frame.y, 0.05);
}

TEST_F(RuleEditorTest, SavingKeepsTheFrameOnTheDisplayAndTrimsTheFilter) {
    struct Case {
        const char* name;
        NormalizedRect frame;
        NormalizedRect stored;
    };
    // An edge within its range stays and the size gives way: left 0.95 leaves 1 - 0.95 = 0.05 of
    // width. In the last case -0.1 becomes 0, 1.2 becomes 0.95, and both sizes rise to 0.05. Such
    // differences are not exact in floating point, hence the small tolerance.
    for (const auto& c : {Case{"left 95 width 100", {0.95, 0, 1, 1}, {0.95, 0, 0.05, 1}},
                          Case{"top 30 height 100", {0, 0.3, 1, 1}, {0, 0.3, 1, 0.7}},
                          Case{"below the range", {-0.1, 1.2, 0.01, 0}, {0, 0.95, 0.05, 0.05}}}) {
        open(c.frame);
        editor->setTitleContains("  Inbox \t");
        editor->save();
        ASSERT_TRUE(saved) << c.name;
        EXPECT_NEAR(saved->frame.x, c.stored.x, 1e-12) << c.name;
        EXPECT_NEAR(saved->frame.y, c.stored.y, 1e-12) << c.name;
        EXPECT_NEAR(saved->frame.width, c.stored.width, 1e-12) << c.name;
        EXPECT_NEAR(saved->frame.height, c.stored.height, 1e-12) << c.name;
        EXPECT_EQ(saved->titleContains, "Inbox") << c.name;
    }
}

// Without a window the press changes nothing in the frame and shows a message, which the next
// successful press removes. With one display the frame is still taken over, but the rule stays on
// the current display and stores no hint.
TEST_F(RuleEditorTest, UseWhereTheWindowIsNowPicksAParticularDisplayOnlyWithTwoOrMore) {
    open();
    control("Use Where the Window Is Now").onPress();
    EXPECT_TRUE(editor->noWindow);
    EXPECT_TRUE(shows("Open a Mail window first."));
    EXPECT_EQ(editor->rule.frame, (NormalizedRect{0, 0, 0.5, 1}));

    placement = RulePlacement{{0.1, 0.1, 0.4, 0.6}, DisplayHint{"D2", "Studio", false}};
    control("Use Where the Window Is Now").onPress();
    EXPECT_FALSE(shows("Open a Mail window first."));
    EXPECT_EQ(editor->rule.frame, placement->frame);
    EXPECT_EQ(editor->rule.displayChoice, WindowRule::DisplayChoice::specific);
    EXPECT_EQ(editor->rule.display, placement->display);
    EXPECT_EQ(control("Which display").selected, 1u);

    open({0, 0, 0.5, 1}, {two[0]});
    editor->useWindowPlacement();
    EXPECT_EQ(editor->rule.frame, placement->frame);
    EXPECT_EQ(editor->rule.displayChoice, WindowRule::DisplayChoice::current);
    EXPECT_FALSE(editor->rule.display);
}

// The picker shows the main display before the rule holds any, so save() has to write it for the
// stored rule to match what was on screen. Without a main display nothing is preselected.
TEST_F(RuleEditorTest, WhichDisplayListsTheConnectedThenARememberedOneAndSavesTheMainByDefault) {
    open();
    EXPECT_FALSE(shows("Which display"));
    control("Display").onChoose(2);
    ASSERT_TRUE(shows("Which display"));
    // Without a remembered display the main one shows chosen, and Save stores it.
    EXPECT_EQ(control("Which display").selected, 0u);
    editor->save();
    EXPECT_EQ(saved->display, (DisplayHint{"D1", "Built-in", true}));

    editor->rule.display = DisplayHint{"D9", "Projector", false};
    std::vector<std::string> labels;
    for (const auto& option : control("Which display").options) labels.push_back(option.title);
    EXPECT_EQ(labels, (std::vector<std::string>{"Built-in", "Studio", "Projector (not connected)"}));
    EXPECT_EQ(control("Which display").selected, 2u);
    control("Which display").onChoose(1);
    EXPECT_EQ(editor->rule.display, (DisplayHint{"D2", "Studio", false}));

    // Neither a main display nor a remembered one: no option is chosen.
    open({0, 0, 0.5, 1}, {{"D2", "Studio", false, {}, {}}});
    editor->setDisplayChoice(WindowRule::DisplayChoice::specific);
    EXPECT_EQ(editor->displaySelection(), "");
    EXPECT_FALSE(control("Which display").selected);
}

// Half the width gives 64 points and the full height 80, so the area is 128 by 80. For the middle
// third the edges at 42.67 and 85.33 become 43 and 85, which leaves a width of 42; rounding the
// width by itself would give 43. The tiny frame is raised to 2 by 2.
TEST_F(RuleEditorTest, ThePreviewFillsItsShareOfTheAreaAndNeverDrawsUnderTwoPoints) {
    struct Case {
        NormalizedRect frame;
        Rect drawn;
    };
    for (const auto& c : {Case{{0, 0, 0.5, 1}, {0, 0, 64, 80}}, Case{{0.5, 0.5, 0.001, 0.001}, {64, 40, 2, 2}},
                          Case{{1.0 / 3, 0, 1.0 / 3, 1}, {43, 0, 42, 80}}}) {
        const Rect r = RulePreview{c.frame}.windowRect();
        EXPECT_EQ(r.minX(), c.drawn.minX());
        EXPECT_EQ(r.minY(), c.drawn.minY());
        EXPECT_EQ(r.width(), c.drawn.width());
        EXPECT_EQ(r.height(), c.drawn.height());
    }
    open();
    const auto card = editor->card();  // a fresh card on each call
    const auto& top = card.content.front();
    EXPECT_TRUE(top.topAligned);
    EXPECT_EQ(top.spacing, 20);
    EXPECT_EQ(top.children.back().kind, SettingsControl::Kind::placePreview);
}

}  // namespace
}  // namespace tamsel
