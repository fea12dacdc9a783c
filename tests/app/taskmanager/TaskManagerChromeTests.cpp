/*
 * Checks the geometry and colours of the task manager's title bar, caption buttons, tabs and
 * paddings without opening a window. Each test makes a look from a theme, or names a kind or
 * navigation directly, and compares the values computed from it with fixed numbers. Text widths
 * come from a measuring function passed in by the test, so no frame depends on a real font.
 */
#include <gtest/gtest.h>

#include "app/taskmanager/TaskManagerChrome.h"
#include "app/taskmanager/TaskManagerViewContent.h"

using namespace tamsel;
using namespace tamsel::TaskManagerChrome;
using Kind = TaskManagerLook::Kind;

namespace {

// Passing false for shown gives the mac look whatever the theme is. The scheme is held at light so
// that the theme alone decides the colours.
TaskManagerLook chromeLook(TaskbarTheme theme, bool shown = true) {
    return TaskManagerLook(theme, shown, platform::ColorScheme::light);
}

// Takes the place of font measuring: a four-letter title is 40 wide on any machine.
double tenPerLetter(const std::string& text) { return 10.0 * static_cast<double>(text.size()); }

}  // namespace

TEST(TaskManagerChrome, TitleBarMetricsOfEachKind) {
    struct Case {
        Kind kind;
        TitleBarMetrics expected;
        CaptionStyle style;
    };
    const Case cases[] = {{Kind::mac, {28, 28, 0, 6}, CaptionStyle::flat},
                          {Kind::modern, {32, 32, 0, 0}, CaptionStyle::flat},
                          {Kind::flat, {30, 30, 0, 0}, CaptionStyle::flat},
                          {Kind::glass, {28, 28, 1, 6}, CaptionStyle::glass},
                          {Kind::classic, {28, 28, 2, 6}, CaptionStyle::classic}};
    for (const auto& c : cases) {
        const auto m = titleBarMetrics(c.kind);
        EXPECT_EQ(m.height, c.expected.height);
        EXPECT_EQ(m.captionHeight, c.expected.captionHeight);
        EXPECT_EQ(m.captionSpacing, c.expected.captionSpacing);
        EXPECT_EQ(m.trailingInset, c.expected.trailingInset);
        EXPECT_EQ(captionStyle(c.kind), c.style);
    }
}

// Under the pointer, close turns red with a white glyph, while minimize takes the look's selection
// colour and keeps its glyph. At rest even close has no fill.
TEST(TaskManagerChrome, FlatCaptionFacesFollowTheHover) {
    for (auto theme : {TaskbarTheme::windows11, TaskbarTheme::windows10}) {
        const auto look = chromeLook(theme);
        const auto close = captionFace(CaptionKind::close, look, 32, true);
        ASSERT_TRUE(close.fill);
        EXPECT_EQ(close.fill->color, Color::rgb(0.77, 0.17, 0.11));
        EXPECT_EQ(close.glyph.color, Color::white());
        // The width is fixed and the height is the one passed in: 32 holds for windows10 too,
        // whose own title bar is 30 high.
        EXPECT_EQ(close.size, (Size{46, 32}));

        const auto minimize = captionFace(CaptionKind::minimize, look, 32, true);
        EXPECT_EQ(minimize.fill, look.selection);
        EXPECT_EQ(minimize.glyph, look.foreground);

        const auto resting = captionFace(CaptionKind::close, look, 32, false);
        EXPECT_FALSE(resting.fill);
        EXPECT_EQ(resting.glyph, look.foreground);
    }
}

TEST(TaskManagerChrome, GlassAndClassicCaptionFaces) {
    const auto glass = chromeLook(TaskbarTheme::windows7);
    // Unlike the flat faces, these keep their own height: 18 in a bar of 28, with close wider than
    // maximize.
    EXPECT_EQ(captionFace(CaptionKind::close, glass, 28, false).size, (Size{42, 18}));
    EXPECT_EQ(captionFace(CaptionKind::maximize, glass, 28, false).size, (Size{26, 18}));
    EXPECT_EQ(captionFace(CaptionKind::close, glass, 28, true).brighten, 0.1);
    // Only close is brightened on hover here; minimize shows the hover through its gradient
    // instead.
    EXPECT_EQ(captionFace(CaptionKind::minimize, glass, 28, true).brighten, 0);
    EXPECT_EQ(captionFace(CaptionKind::minimize, glass, 28, true).gradient->top, Color::white(0.95));

    const auto classic = chromeLook(TaskbarTheme::windowsXP);
    const auto face = captionFace(CaptionKind::minimize, classic, 28, true);
    EXPECT_EQ(face.size, (Size{21, 21}));
    EXPECT_EQ(face.brighten, 0.08);
    EXPECT_EQ(face.outline, Color::white());
    EXPECT_EQ(face.glyph.color, Color::white());
}

TEST(TaskManagerChrome, ClassicTabsStandOnOneBaseline) {
    for (auto tab : {TaskManagerTab::apps, TaskManagerTab::performance}) {
        const auto frames = tabFrames(TaskManagerLook::Navigation::classicTabs, tab, 30, tenPerLetter);
        // The loop below would check nothing if the list were empty.
        ASSERT_EQ(frames.size(), 3u);
        double x = 0;
        for (const auto& f : frames) {
            // The selected tab is 3 taller. As both kinds end at 30, it starts at 6 and the others
            // at 9, so it rises above its neighbours.
            EXPECT_EQ(f.frame.height(), f.tab == tab ? 24 : 21);
            EXPECT_EQ(f.frame.maxY(), 30);
            EXPECT_EQ(f.frame.minX(), x);  // no space between tabs
            // Measured text plus 24 of padding, so a four-letter title gives 40 + 24 = 64.
            EXPECT_EQ(f.frame.width(), tenPerLetter(title(f.tab)) + 24);
            x = f.frame.maxX();
        }
    }
    // Takes both the glass look and a selected tab; the classic look has no bar even on its
    // selected tab.
    EXPECT_TRUE(classicTabShowsAccentBar(chromeLook(TaskbarTheme::windows7), true));
    EXPECT_FALSE(classicTabShowsAccentBar(chromeLook(TaskbarTheme::windows7), false));
    EXPECT_FALSE(classicTabShowsAccentBar(chromeLook(TaskbarTheme::windowsXP), true));
}

TEST(TaskManagerChrome, OtherNavigations) {
    const auto segments = tabFrames(TaskManagerLook::Navigation::segmented, TaskManagerTab::apps, 24, tenPerLetter);
    EXPECT_EQ(segments.back().frame.maxX(), 330);
    const auto sidebar = tabFrames(TaskManagerLook::Navigation::sidebar, TaskManagerTab::apps, 400, tenPerLetter);
    EXPECT_EQ(sidebar[1].frame, Rect(8, 44, 164, 34));
    const auto underline = tabFrames(TaskManagerLook::Navigation::underlineTabs, TaskManagerTab::apps, 40, tenPerLetter);
    // Underlined tabs stand 18 apart, where classic ones touch.
    EXPECT_EQ(underline[1].frame.minX(), underline[0].frame.maxX() + 18);
}

// The border is an open path: up the left side from the bottom, along the top and down the right
// side, with no line along the bottom. Both corners stay steps of their own at radius 0, so the
// indexes mean the same in either case.
TEST(TaskManagerChrome, UnevenTopBorderRoundsOnlyWithARadius) {
    using S = TopBorderSegment::Kind;
    const auto square = unevenTopBorder({0, 0, 50, 24}, 0);
    ASSERT_EQ(square.size(), 6u);
    EXPECT_EQ(square[0].kind, S::move);
    EXPECT_EQ(square[0].to, (Point{0, 24}));
    EXPECT_EQ(square[2].to, (Point{0, 0}));  // the corner itself
    EXPECT_EQ(square[5].to, (Point{50, 24}));

    const auto round = unevenTopBorder({0, 0, 50, 24}, 3);
    // With radius 3 the side stops 3 below the corner, and the curve ends 3 along the top with the
    // corner itself as its control point.
    EXPECT_EQ(round[1].to, (Point{0, 3}));
    EXPECT_EQ(round[2].kind, S::quad);
    EXPECT_EQ(round[2].to, (Point{3, 0}));
    EXPECT_EQ(round[2].control, (Point{0, 0}));
    EXPECT_EQ(round[4].to, (Point{50, 3}));
}

TEST(TaskManagerViewLayout, SearchAndPaddingsByNavigation) {
    using namespace TaskManagerViewContent;
    EXPECT_TRUE(showsSearchField(TaskManagerTab::apps));
    EXPECT_TRUE(showsSearchField(TaskManagerTab::processes));
    EXPECT_FALSE(showsSearchField(TaskManagerTab::performance));

    EXPECT_EQ(pagePadding(chromeLook(TaskbarTheme::windows7)).bottom, 6);  // with a status line
    EXPECT_EQ(pagePadding(chromeLook(TaskbarTheme::windows7)).left, 10);
    EXPECT_EQ(tabRowPadding(chromeLook(TaskbarTheme::windows10)).bottom, 0);
    // With the taskbar off this is the mac look, not the windows11 one, so its padding applies.
    EXPECT_EQ(tabRowPadding(chromeLook(TaskbarTheme::windows11, false)).bottom, 12);
}
