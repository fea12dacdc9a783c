/*
 * Checks how one taskbar button looks and reads, theme by theme, from a view whose fields are
 * filled in by hand. The helpers build an item, wrap it in a view with matching style and metrics,
 * and turn that into a Drawing, a list of shape, image and text items that compare as plain
 * values. Text has fixed widths there, so expected frames can be worked out by hand. The last two
 * tests measure and paint through Qt and look at pixels, so they start the Qt application first.
 * Badge labels depend on the shared localization, so that test sets the language and puts English
 * back.
 */
#include <gtest/gtest.h>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/DrawingView.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/TaskbarButtonView.h"
#include "core/Localization.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

#include <QPainter>

using namespace tamsel;

namespace {

using ItemKind = TaskbarItem::Kind;
using Scheme = platform::ColorScheme;

// Serves both as the item's application path and as the key of the badge map. A badge shows when
// the two name the same application, so the badge test can vary one and keep the other.
const std::string mailPath = "/System/Applications/Mail.app";

// Gives a running, inactive Mail application unless told otherwise. A window item keeps the "app:"
// prefix here, so what the tests see for windows comes from the kind field and not from the id.
TaskbarItem makeItem(ItemKind kind = ItemKind::app, bool running = true, bool active = false) {
    TaskbarItem item;
    item.id = kind == ItemKind::launcher ? "ql:com.example.mail" : "app:com.example.mail";
    item.kind = kind;
    item.appName = "Mail";
    item.appPath = mailPath;
    item.title = "Mail";
    item.isRunning = running;
    item.isActive = active;
    return item;
}

// Style and metrics must come from the same theme, or the sizes and colours would match no row of
// the tables below. The scheme is fixed to dark, so a test that builds its own ThemeStyle for
// comparison has to use dark too. Label, hover, press and drag state keep their defaults until a
// test sets them.
TaskbarButtonView button(TaskbarTheme theme = TaskbarTheme::windows11, TaskbarItem item = makeItem(),
                         TaskbarEdge edge = TaskbarEdge::bottom, TaskbarSize size = TaskbarSize::medium) {
    TaskbarButtonView view;
    view.item = std::move(item);
    view.style = ThemeStyle(theme, Scheme::dark);
    view.metrics = TaskbarMetrics(theme, size);
    view.edge = edge;
    return view;
}

// The null image still yields an ImageItem in the drawing, which lets tests read the icon's frame,
// scale and opacity without loading a picture.
Drawing draw(const TaskbarButtonView& view) { return view.drawing(FixedMeasure(), platform::Image{}); }

}  // namespace

// The launcher rows fit 0.72 of the normal length along the bar, rounded to whole points: 40 x
// 0.72 = 28.8 gives 29, and on a left bar 38 x 0.72 = 27.36 gives 27. Across the bar a launcher is
// as large as other buttons.
TEST(TaskbarButtonView, Sizes) {
    struct Case {
        const char* name;
        TaskbarTheme theme;
        ItemKind kind;
        TaskbarEdge edge;
        TaskbarSize barSize;
        bool showLabel;
        // Zero or a negative value means that the layout has set no width, and the theme's own
        // width applies: 168, or 160 in windowsXP. A positive width is taken as it is, unrounded,
        // as 131.5 shows, but has no effect while labels are off.
        double labeledWidth;
        Size size;
        // The base side is 18, 24 or 26 for small, medium and large bars, times 1.1 for
        // applications and windows or 0.86 for launchers. The product is not rounded, so a medium
        // application icon is 26.4 points.
        double iconSide;
    };
    const Case cases[] = {
        {"launcher 40/40: 28.8 rounds to 29", TaskbarTheme::windows11, ItemKind::launcher, TaskbarEdge::bottom, TaskbarSize::medium, false, 0, {29, 36}, 24 * 0.86},
        {"launcher ignores labels", TaskbarTheme::windows11, ItemKind::launcher, TaskbarEdge::bottom, TaskbarSize::medium, true, 150, {29, 36}, 24 * 0.86},
        {"launcher small: 23.04 rounds to 23", TaskbarTheme::windows10, ItemKind::launcher, TaskbarEdge::top, TaskbarSize::small, false, 0, {23, 28}, 18 * 0.86},
        {"labelled, layout width 0", TaskbarTheme::windows11, ItemKind::app, TaskbarEdge::bottom, TaskbarSize::medium, true, 0, {168, 36}, 24 * 1.1},
        {"labelled, layout width negative", TaskbarTheme::windows7, ItemKind::window, TaskbarEdge::bottom, TaskbarSize::medium, true, -3, {168, 36}, 24 * 1.1},
        {"labelled windowsXP, layout width 0", TaskbarTheme::windowsXP, ItemKind::app, TaskbarEdge::bottom, TaskbarSize::medium, true, 0, {160, 34}, 24 * 1.1},
        {"labelled, layout width set", TaskbarTheme::windows11, ItemKind::app, TaskbarEdge::bottom, TaskbarSize::large, true, 131.5, {131.5, 44}, 26 * 1.1},
        {"unlabelled", TaskbarTheme::windows11, ItemKind::app, TaskbarEdge::bottom, TaskbarSize::large, false, 131.5, {48, 44}, 26 * 1.1},
        {"left bar", TaskbarTheme::windows11, ItemKind::app, TaskbarEdge::left, TaskbarSize::medium, false, 0, {68, 38}, 24 * 1.1},
        {"right bar windowsXP", TaskbarTheme::windowsXP, ItemKind::window, TaskbarEdge::right, TaskbarSize::small, false, 0, {100, 30}, 18 * 1.1},
        {"launcher on a left bar", TaskbarTheme::windows10, ItemKind::launcher, TaskbarEdge::left, TaskbarSize::medium, false, 0, {68, 27}, 24 * 0.86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = button(c.theme, makeItem(c.kind), c.edge, c.barSize);
        view.showLabel = c.showLabel;
        view.labeledWidth = c.labeledWidth;
        EXPECT_EQ(view.size(), c.size);
        EXPECT_DOUBLE_EQ(view.iconSide(), c.iconSide);
        // The drawing carries its own size, which has to agree with size(), the value checked just
        // above.
        EXPECT_EQ(draw(view).size, c.size);
    }
}

// Where states overlap, windows11 and windows10 let pressed win over active and active win over
// hovered, whether or not the application runs. windows7 and windowsXP use gradients for running
// buttons and express hover as extra brightness instead of another fill.
TEST(TaskbarButtonView, BackgroundByIndicatorAndState) {
    const auto fillOf = [](const TaskbarButtonView& v) { return v.background().fill; };
    for (const auto theme : {TaskbarTheme::windows11, TaskbarTheme::windows10}) {
        const ThemeStyle style(theme, Scheme::dark);
        for (const bool running : {false, true}) {
            auto v = button(theme, makeItem(ItemKind::app, running, false));
            EXPECT_EQ(fillOf(v), Fill{Color::clear()});
            // The flags pile up on one view: hovered stays set while active and then pressed are
            // added. Each following expectation therefore proves which state wins, not just what a
            // state looks like alone.
            v.hovered = true;
            EXPECT_EQ(fillOf(v), Fill{style.hoverFill});
            v.item.isActive = true;
            EXPECT_EQ(fillOf(v), Fill{style.activeFill});
            v.pressed = true;
            EXPECT_EQ(fillOf(v), Fill{style.pressedFill});
            EXPECT_EQ(v.background().cornerRadius, style.buttonCornerRadius);
        }
    }

    struct Case {
        TaskbarTheme theme;
        bool active;
        bool hovered;
        Fill fill;
        Stroke stroke;
        double brightness;
    };
    // In windows7 an active button has a stronger upper gradient stop, 0.35 instead of 0.20, and a
    // stronger stroke; hover leaves both alone and adds 0.08 brightness. In windowsXP hover adds
    // 0.06 to an inactive button but nothing to an active one, whose darker gradient stays as it
    // is.
    const Case running[] = {
        {TaskbarTheme::windows7, false, false, LinearGradient::vertical(Color::white(0.20), Color::white(0.05)), {Color::white(0.35), 1}, 0},
        {TaskbarTheme::windows7, true, false, LinearGradient::vertical(Color::white(0.35), Color::white(0.05)), {Color::white(0.60), 1}, 0},
        {TaskbarTheme::windows7, true, true, LinearGradient::vertical(Color::white(0.35), Color::white(0.05)), {Color::white(0.60), 1}, 0.08},
        {TaskbarTheme::windowsXP, false, false, LinearGradient::vertical(Color::rgb(0.36, 0.58, 0.98), Color::rgb(0.24, 0.47, 0.93)), {Color::black(0.25), 1}, 0},
        {TaskbarTheme::windowsXP, false, true, LinearGradient::vertical(Color::rgb(0.36, 0.58, 0.98), Color::rgb(0.24, 0.47, 0.93)), {Color::black(0.25), 1}, 0.06},
        {TaskbarTheme::windowsXP, true, true, LinearGradient::vertical(Color::rgb(0.12, 0.27, 0.68), Color::rgb(0.17, 0.36, 0.80)), {Color::black(0.25), 1}, 0},
    };
    for (const auto& c : running) {
        auto v = button(c.theme, makeItem(ItemKind::app, true, c.active));
        v.hovered = c.hovered;
        const ShapeItem bg = v.background();
        EXPECT_EQ(bg.fill, c.fill) << toString(c.theme);
        EXPECT_EQ(bg.stroke, c.stroke);
        EXPECT_EQ(bg.brightness, c.brightness);
    }
    // Not running, glow and raised buttons only show the hover.
    for (const auto theme : {TaskbarTheme::windows7, TaskbarTheme::windowsXP}) {
        auto v = button(theme, makeItem(ItemKind::app, false, false));
        EXPECT_EQ(fillOf(v), Fill{Color::clear()});
        v.hovered = true;
        EXPECT_EQ(fillOf(v), Fill{ThemeStyle(theme, Scheme::dark).hoverFill});
        EXPECT_FALSE(v.background().stroke);
    }
}

// The two views differ in the pressed flag alone, so any difference between their drawings comes
// from the press. windows11 changes fill and icon scale, windows10 just the fill.
TEST(TaskbarButtonView, PressShrinksTheIconOnlyInWindows11) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        auto released = button(theme, makeItem(ItemKind::app, true, false));
        auto pressed = released;
        pressed.pressed = true;
        const auto icon = draw(pressed).itemsOf<ImageItem>().front();
        EXPECT_EQ(icon.scale, theme == TaskbarTheme::windows11 ? 0.86 : 1) << toString(theme);
        const bool fillChanges = theme == TaskbarTheme::windows11 || theme == TaskbarTheme::windows10;
        EXPECT_EQ(released.background() != pressed.background(), fillChanges) << toString(theme);
        // windows7 and windowsXP draw a pressed button exactly as a released one.
        if (!fillChanges) {
            EXPECT_EQ(draw(released), draw(pressed));
        }
        // transition() is called on the new state with the old one as argument. Only the windows11
        // press is animated, over 0.1; in windows10 the pressed fill appears at once although it
        // differs.
        EXPECT_EQ(pressed.transition(released), theme == TaskbarTheme::windows11 ? std::optional<Transition>(Transition{0.1}) : std::nullopt);
    }
    // The missing transition on a windows10 press does not mean that the theme has no animation:
    // becoming active still fades over 0.12.
    auto inactive = button(TaskbarTheme::windows10);
    auto active = inactive;
    active.item.isActive = true;
    EXPECT_EQ(active.transition(inactive), Transition{0.12});
}

// The pill is 3 thick, 16 long when active and 6 when running, centred along the button and 2
// points off the screen edge: (40 - 16) / 2 = 12 and 36 - 2 - 3 = 31. The underline is 2 thick and
// touches the edge. It spans the whole button when active and stops 6 short of both ends
// otherwise, so 40 - 12 = 28.
TEST(TaskbarButtonView, RunningIndicator) {
    struct Case {
        const char* name;
        TaskbarTheme theme;
        TaskbarEdge edge;
        bool active;
        // No value means that the theme draws no separate mark, even for an active button; its
        // background already shows the state.
        std::optional<Rect> frame;
    };
    // Medium bars: 40 x 36 horizontal buttons, 68 x 38 vertical ones.
    const Case cases[] = {
        {"pill active bottom", TaskbarTheme::windows11, TaskbarEdge::bottom, true, Rect(12, 31, 16, 3)},
        {"pill running bottom", TaskbarTheme::windows11, TaskbarEdge::bottom, false, Rect(17, 31, 6, 3)},
        {"pill active top", TaskbarTheme::windows11, TaskbarEdge::top, true, Rect(12, 2, 16, 3)},
        {"pill active left", TaskbarTheme::windows11, TaskbarEdge::left, true, Rect(2, 11, 3, 16)},
        {"pill running right", TaskbarTheme::windows11, TaskbarEdge::right, false, Rect(63, 16, 3, 6)},
        {"underline active bottom", TaskbarTheme::windows10, TaskbarEdge::bottom, true, Rect(0, 34, 40, 2)},
        {"underline running bottom", TaskbarTheme::windows10, TaskbarEdge::bottom, false, Rect(6, 34, 28, 2)},
        {"underline running top", TaskbarTheme::windows10, TaskbarEdge::top, false, Rect(6, 0, 28, 2)},
        {"underline active left", TaskbarTheme::windows10, TaskbarEdge::left, true, Rect(0, 0, 2, 38)},
        {"underline running right", TaskbarTheme::windows10, TaskbarEdge::right, false, Rect(66, 6, 2, 26)},
        {"glow", TaskbarTheme::windows7, TaskbarEdge::bottom, true, std::nullopt},
        {"raised button", TaskbarTheme::windowsXP, TaskbarEdge::bottom, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = button(c.theme, makeItem(ItemKind::app, true, c.active), c.edge);
        const auto mark = view.indicator();
        ASSERT_EQ(mark.has_value(), c.frame.has_value());
        if (!mark) continue;
        EXPECT_EQ(mark->frame, *c.frame);
        EXPECT_EQ(mark->fill, Fill{c.active ? view.style.accent : view.style.runningMark});
        EXPECT_EQ(mark->shape, c.theme == TaskbarTheme::windows11 ? ShapeKind::capsule : ShapeKind::rectangle);
        // Drawn in front of everything else.
        EXPECT_EQ(std::get<ShapeItem>(draw(view).items.back()), *mark);
    }
    for (const auto theme : allCases<TaskbarTheme>()) EXPECT_FALSE(button(theme, makeItem(ItemKind::app, false, false)).indicator());
}

// Up to three characters are shown, longer texts become three bullets. Characters are counted as a
// reader sees them: a thumb with a skin tone is two code points but counts as one, so three of
// them still fit. The accessibility label keeps the full text even where the badge shows bullets.
TEST(TaskbarButtonView, Badge) {
    Localization::shared().use("en");
    struct Case {
        std::string dockText;
        std::string shown;
    };
    const Case cases[] = {{"7", "7"}, {"99", "99"}, {"new", "new"}, {"1234", "•••"}, {"👍🏽👍🏽👍🏽", "👍🏽👍🏽👍🏽"}, {"abcd", "•••"}};
    for (const auto& c : cases) {
        auto view = button();
        view.badges = {{mailPath, c.dockText}};
        EXPECT_EQ(view.badgeText(), c.shown);
        EXPECT_EQ(view.badgeAccessibilityLabel(), c.dockText + " notifications");
    }

    auto view = button();
    view.badges = {{mailPath, "1234"}};
    const Drawing drawing = draw(view);
    const auto icon = drawing.itemsOf<ImageItem>().front();
    // Shape 0 is the button's background, so the badge capsule is shape 1; the running indicator
    // comes after it. Reordering the drawing would make this index pick another shape.
    const auto capsule = drawing.itemsOf<ShapeItem>().at(1);
    EXPECT_EQ(capsule.fill, Fill{Color::rgb(0.86, 0.20, 0.20)});
    // 3 bullets of 4.5 points plus 4 on each side, 15 high at least; hanging 5 right and 4 down.
    EXPECT_DOUBLE_EQ(capsule.frame.width(), 13.5 + 8);
    EXPECT_DOUBLE_EQ(capsule.frame.height(), 15);
    EXPECT_DOUBLE_EQ(capsule.frame.maxX(), icon.frame.maxX() + 5);
    EXPECT_DOUBLE_EQ(capsule.frame.maxY(), icon.frame.maxY() + 4);
    const auto text = drawing.itemsOf<TextItem>().front();
    EXPECT_EQ(text.text, "•••");
    EXPECT_EQ(text.font, (FontSpec{9, FontSpec::Weight::bold, false, false}));
    // One digit needs 4.5 + 8 = 12.5 points, less than the capsule's height, so the width is
    // raised to 15 and the badge becomes a circle.
    view.badges = {{mailPath, "1"}};
    EXPECT_DOUBLE_EQ(draw(view).itemsOf<ShapeItem>().at(1).frame.width(), 15);

    // The key is the standardized path; the item kind does not matter.
    for (const char* path : {"/System/Applications/Mail.app/", "/System/Applications/./Mail.app", "/System//Applications/Mail.app"}) {
        auto launcher = button(TaskbarTheme::windows11, makeItem(ItemKind::launcher, false));
        launcher.item.appPath = path;
        launcher.badges = {{mailPath, "3"}};
        EXPECT_EQ(launcher.badgeText(), "3") << path;
    }
    // Without an application path there is nothing to look up, so neither the badge nor its spoken
    // label appears although the map has entries.
    auto noPath = button();
    noPath.item.appPath.reset();
    noPath.badges = {{mailPath, "3"}, {"", "3"}};
    EXPECT_FALSE(noPath.badgeText());
    EXPECT_FALSE(noPath.badgeAccessibilityLabel());
    EXPECT_EQ(draw(noPath).items.size(), 3u);  // background, icon, indicator
    // The button is read as one element: title and windows, not the badge.
    EXPECT_EQ(drawing.accessibilityLabel, "Mail");

    // The label is put together when it is asked for, so the same view, whose badge is "1" by now,
    // answers in the new language. English must be restored because the setting is shared and
    // other tests compare English texts.
    Localization::shared().use("ko");
    EXPECT_EQ(view.badgeAccessibilityLabel(), "알림 1개");
    Localization::shared().use("en");
}

TEST(TaskbarButtonView, LabelAndFading) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        auto view = button(theme, makeItem(ItemKind::app, true, true));
        EXPECT_TRUE(draw(view).itemsOf<TextItem>().empty());
        view.showLabel = true;
        const auto title = draw(view).itemsOf<TextItem>().front();
        EXPECT_EQ(title.text, "\u2068Mail\u2069") << "isolated: an override in a title ends with it";
        EXPECT_EQ(title.font.weight, theme == TaskbarTheme::windowsXP ? FontSpec::Weight::semibold : FontSpec::Weight::regular);
        EXPECT_TRUE(title.truncatesTail);
        // Icon 8 in, 7 between, and the title up to 7 before the flexible space and 8 of padding.
        const double side = view.iconSide();
        // On a 168-point button with a 26.4-point icon the title may run from 41.4 to 153.
        // Checking both ends catches a title that would grow into the padding.
        EXPECT_DOUBLE_EQ(title.frame.minX(), 8 + side + 7);
        EXPECT_DOUBLE_EQ(title.frame.maxX(), view.size().width - 8 - 7);
        view.item.isActive = false;
        EXPECT_EQ(draw(view).itemsOf<TextItem>().front().font.weight, FontSpec::Weight::regular);
    }

    // In windowsXP an application that is not running has a slightly faded icon, set on the icon
    // item. Dragging, tested next, fades the drawing as a whole instead.
    auto pinned = button(TaskbarTheme::windowsXP, makeItem(ItemKind::app, false, false));
    EXPECT_EQ(draw(pinned).itemsOf<ImageItem>().front().opacity, 0.95);
    EXPECT_EQ(draw(button(TaskbarTheme::windows11, makeItem(ItemKind::app, false, false))).itemsOf<ImageItem>().front().opacity, 1);

    auto dragged = button();
    EXPECT_EQ(draw(dragged).opacity, 1);
    dragged.dragging = true;
    EXPECT_EQ(draw(dragged).opacity, 0.55);
}

TEST(TaskbarButtonView, ActiveWindows11PillOnTheRenderedPixels) {
    // Qt widgets cannot be created before the application object exists, so this has to come
    // first.
    qtTestApp();
    auto view = button(TaskbarTheme::windows11, makeItem(ItemKind::app, true, true));
    DrawingView widget;
    // No icon: only the background and the pill reach the pixels.
    widget.setDrawing(view.drawing(QtMeasure(), platform::Image{}));
    // Matches the medium button's size, so one point of the drawing is one pixel of the image and
    // the indicator frame can be compared directly.
    widget.resize(40, 36);
    QImage image = transparentCanvas(40, 36);
    widget.render(&image);

    const QColor accent = DrawingPainter::qColor(view.style.accent);
    // Accepts blended edge pixels by allowing a summed channel difference below 160. The alpha
    // limit keeps out the faint active fill, and the blue-over-red condition keeps out white and
    // grey.
    const auto isAccentish = [&](const QColor& c) {
        return c.alpha() > 40 && std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue()) < 160 &&
               c.blue() > c.red() + 60;
    };
    // 16 x 3 points, its bottom 2 points above the button's bottom edge.
    EXPECT_EQ(boundingBox(image, isAccentish), QRect(12, 31, 16, 3));
    const QColor middle = image.pixelColor(20, 32);
    EXPECT_EQ(middle.rgb(), accent.rgb());
    // Below the pill only the active fill (white 11 %) remains.
    EXPECT_NEAR(image.pixelColor(20, 34).alpha(), 28, 2);
}

// A title with many combining marks: they pile up from the line but stay on the button.
TEST(TaskbarButtonView, MarksStackedOnATitleStayInsideTheButton) {
    qtTestApp();
    std::string piled = "Za";
    // Twelve rounds of two accents put 24 combining marks on the letter "a", far more than the
    // line height has room for.
    for (int i = 0; i < 12; ++i) piled += "\u0301\u0302";
    auto item = makeItem(ItemKind::window, true, false);
    item.title = piled;
    TaskbarButtonView view = button(TaskbarTheme::windowsXP, item);
    view.showLabel = true;
    const Drawing drawing = view.drawing(QtMeasure(), platform::Image{});
    ASSERT_FALSE(drawing.itemsOf<TextItem>().empty());

    // The button drawn 40 points down a taller canvas: nothing may reach above or below it.
    const int width = static_cast<int>(drawing.size.width), height = static_cast<int>(drawing.size.height);
    QImage image = transparentCanvas(width, height + 80);
    {
        // The inner block ends the painter before the image is examined, so that drawing is
        // finished by then.
        QPainter painter(&image);
        painter.translate(0, 40);
        // Background and icon would leave ink of their own and hide where the title reaches, so
        // just the text items are painted, with the drawing's other properties kept.
        Drawing textOnly = drawing;
        textOnly.items.clear();
        for (const auto& text : drawing.itemsOf<TextItem>()) textOnly.items.push_back(text);
        DrawingPainter::paint(painter, textOnly, SymbolRegistry::shared());
    }
    const QRect ink = boundingBox(image, [](const QColor& c) { return c.alpha() > 0; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 40);
    // QRect::bottom() is the last row inside the rectangle, hence the minus one: a button 34 high
    // that starts at row 40 ends at row 73.
    EXPECT_LE(ink.bottom(), 40 + height - 1);
}
