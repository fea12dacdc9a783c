/*
 * Checks the looks of the start button and the search field by building a view from a theme, a
 * size and its state, asking it for a drawing, and examining the items in it. Most tests use fixed
 * text measures, so expected widths can be added up by hand. One test paints each start button
 * through a widget to see which symbol reaches the canvas. Words come from the shared
 * localization, so a test that checks wording or its width selects the language first.
 */
#include <gtest/gtest.h>

#include "app/taskbar/DrawingView.h"
#include "app/taskbar/IconButtonView.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/SearchButtonView.h"
#include "app/taskbar/StartButtonView.h"
#include "app/taskbar/XPStartShape.h"
#include "core/Localization.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

using Scheme = platform::ColorScheme;

// Style and metrics are made from the same theme so that they agree. The scheme is dark
// throughout.
StartButtonView start(TaskbarTheme theme, bool hovered = false, bool pressed = false, TaskbarSize size = TaskbarSize::medium) {
    return {ThemeStyle(theme, Scheme::dark), TaskbarMetrics(theme, size), hovered, pressed};
}

// Hover and open search start off; a test that needs one sets it on the returned view before
// asking for a drawing.
SearchButtonView search(TaskbarTheme theme, SearchStyle look, Scheme scheme = Scheme::dark, TaskbarSize size = TaskbarSize::medium) {
    return {ThemeStyle(theme, scheme), TaskbarMetrics(theme, size), look, false, false};
}

// The result refers into the drawing, so with a temporary drawing it may be used within the same
// expression but not kept. The drawing must have a shape as its first item: std::get throws for
// another type, and an empty list has no front.
const ShapeItem& firstShape(const Drawing& d) { return std::get<ShapeItem>(d.items.front()); }

}  // namespace

TEST(StartButtonView, SizesOfTheFourLooks) {
    Localization::shared().use("en");
    const FixedMeasure measure;
    EXPECT_EQ(start(TaskbarTheme::windows11).drawing(measure).size, (Size{40, 36}));
    EXPECT_EQ(start(TaskbarTheme::windows10).drawing(measure).size, (Size{48, 40}));
    // The orb takes barHeight + 2 of the bar's length: a circle of barHeight - 6 and 4 each side.
    for (const auto size : {TaskbarSize::small, TaskbarSize::medium, TaskbarSize::large}) {
        const auto orb = start(TaskbarTheme::windows7, false, false, size);
        const Drawing d = orb.drawing(measure);
        EXPECT_EQ(d.size.width, orb.metrics.barHeight + 2);
        EXPECT_EQ(firstShape(d).frame, Rect(4, 0, orb.metrics.barHeight - 6, orb.metrics.barHeight - 6));
    }
    // The tab: 10 + symbol 13 + 5 + "Start" (5 letters of 7.5) + 18, the bar's full height.
    const Drawing xp = start(TaskbarTheme::windowsXP).drawing(measure);
    // The font size is 15, so a letter takes 0.5 * 15 = 7.5 and the whole tab is 83.5 wide.
    EXPECT_EQ(xp.size, (Size{10 + 13 + 5 + 37.5 + 18, 40}));
    const auto word = xp.itemsOf<TextItem>().front();
    EXPECT_EQ(word.text, "Start");
    EXPECT_EQ(word.font, (FontSpec{15, FontSpec::Weight::bold, true, false}));
    EXPECT_FALSE(word.truncatesTail);
    EXPECT_EQ(word.shadow, (Shadow{Color::black(0.4), 0, 1, 1}));
    EXPECT_DOUBLE_EQ(word.frame.width(), 37.5);

    // The tab grows with the translated word, never cutting it.
    Localization::shared().useTable("xx", {{"Start", "Commencer"}});
    // Nine letters take 67.5, which widens the tab from 83.5 to 113.5; the spacing around the word
    // stays the same.
    EXPECT_DOUBLE_EQ(start(TaskbarTheme::windowsXP).drawing(measure).size.width, 10 + 13 + 5 + 9 * 7.5 + 18);
    // The localization is shared by the whole process, so the made-up table must not stay in use
    // for later tests.
    Localization::shared().use("en");
}

TEST(StartButtonView, HoverAndPress) {
    const FixedMeasure measure;
    for (const auto theme : {TaskbarTheme::windows11, TaskbarTheme::windows10}) {
        const ThemeStyle style(theme, Scheme::dark);
        EXPECT_EQ(firstShape(start(theme).drawing(measure)).fill, Fill{Color::clear()});
        EXPECT_EQ(firstShape(start(theme, true).drawing(measure)).fill, Fill{style.hoverFill});
        // When the button is both hovered and pressed, the pressed fill wins.
        EXPECT_EQ(firstShape(start(theme, true, true).drawing(measure)).fill, Fill{style.pressedFill});
    }
    // The emblem always carries the accent gradient; the tile's symbol turns accent on hover only.
    const ThemeStyle w11(TaskbarTheme::windows11, Scheme::dark), w10(TaskbarTheme::windows10, Scheme::dark);
    const auto emblem = start(TaskbarTheme::windows11).drawing(measure).itemsOf<SymbolItem>().front();
    EXPECT_EQ(emblem.fill, Fill{LinearGradient::vertical(w11.accent.withOpacity(0.85), w11.accent)});
    // The emblem's symbol is 0.78 of 24, which is 18.72.
    EXPECT_EQ(emblem.font, (FontSpec{24 * 0.78, FontSpec::Weight::semibold, false, false}));
    EXPECT_EQ(start(TaskbarTheme::windows10).drawing(measure).itemsOf<SymbolItem>().front().fill, Fill{Color::white()});
    EXPECT_EQ(start(TaskbarTheme::windows10, true).drawing(measure).itemsOf<SymbolItem>().front().fill, Fill{w10.accent});

    struct Case {
        TaskbarTheme theme;
        bool hovered;
        bool pressed;
        double brightness;
    };
    // The two themes treat a press differently. On windows7 brightness follows hover alone, so a
    // press without hover gives 0. On windowsXP a press without hover darkens by 0.06, but hover
    // takes precedence: hovered and pressed together still give +0.06.
    const Case cases[] = {
        {TaskbarTheme::windows7, true, false, 0.1}, {TaskbarTheme::windows7, false, true, 0}, {TaskbarTheme::windows7, true, true, 0.1},
        {TaskbarTheme::windowsXP, true, false, 0.06}, {TaskbarTheme::windowsXP, true, true, 0.06}, {TaskbarTheme::windowsXP, false, true, -0.06},
        {TaskbarTheme::windowsXP, false, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstShape(start(c.theme, c.hovered, c.pressed).drawing(measure)).brightness, c.brightness)
            << toString(c.theme) << c.hovered << c.pressed;
    // Compares the whole shape, not just its brightness, so a press without hover may not alter
    // the orb's frame, fill or outline either.
    EXPECT_EQ(firstShape(start(TaskbarTheme::windows7, false, true).drawing(measure)),
              firstShape(start(TaskbarTheme::windows7).drawing(measure)));
}

TEST(StartButtonView, EveryLookDrawsTheStartSymbol) {
    qtTestApp();
    for (const auto theme : {TaskbarTheme::windows11, TaskbarTheme::windows10, TaskbarTheme::windows7, TaskbarTheme::windowsXP}) {
        // A new registry for each theme starts with no recorded names, so the list checked below
        // belongs to this one look. It is declared before the widget that uses it and so outlives
        // it.
        SymbolRegistry registry;
        DrawingView widget(nullptr, registry);
        widget.setDrawing(start(theme).drawing(QtMeasure(registry)));
        // The widget takes the size of its drawing before the canvas is made, so the canvas has
        // room for the full button.
        widget.resize(widget.sizeHint());
        QImage image = transparentCanvas(widget.width(), widget.height());
        widget.render(&image);
        // Comparing the whole list also shows that no second symbol was drawn and that the name
        // was known to the registry.
        EXPECT_EQ(registry.drawnNames(), std::vector<std::string>{"rectangle.bottomthird.inset.filled"}) << toString(theme);
    }
}

TEST(XPStartShape, RoundsTheRightEndOnly) {
    // The radius is 12 but no more than half the height: 24 / 2 is still 12, while a height of 20
    // gives 10. Two larger corners would overlap at the right end.
    for (const double height : {32.0, 40.0, 48.0, 24.0}) EXPECT_EQ(XPStartShape::cornerRadius(Rect(0, 0, 100, height)), 12);
    EXPECT_EQ(XPStartShape::cornerRadius(Rect(0, 0, 100, 20)), 10);

    using K = PathElement::Kind;
    const auto path = XPStartShape::path(Rect(0, 0, 100, 40));
    // With radius 12 the corner centres are at x 100 - 12 = 88, and at y 12 and 40 - 12 = 28. Y
    // grows downwards, so -90 degrees is the top of a circle: the first arc runs from (88, 0) to
    // (100, 12), the second from (100, 28) to (88, 40). The left corners stay square.
    const std::vector<PathElement> expected{
        {K::move, {0, 0}, {}, 0, 0, 0},     {K::line, {88, 0}, {}, 0, 0, 0},     {K::arc, {}, {88, 12}, 12, -90, 0},
        {K::line, {100, 28}, {}, 0, 0, 0},  {K::arc, {}, {88, 28}, 12, 0, 90},   {K::line, {0, 40}, {}, 0, 0, 0},
        {K::close, {}, {}, 0, 0, 0},
    };
    EXPECT_EQ(path, expected);
}

TEST(SearchButtonView, LooksAndSizes) {
    Localization::shared().use("en");
    const FixedMeasure measure;
    // A hidden search takes no room in the bar and draws nothing.
    EXPECT_EQ(search(TaskbarTheme::windows11, SearchStyle::hidden).drawing(measure).size, (Size{0, 0}));
    EXPECT_TRUE(search(TaskbarTheme::windows11, SearchStyle::hidden).drawing(measure).items.empty());

    // The icon look is the tray's icon button with the magnifying glass.
    const auto icon = search(TaskbarTheme::windows7, SearchStyle::icon);
    EXPECT_EQ(icon.width(), 32);
    EXPECT_EQ(icon.drawing(measure), (IconButtonView{"magnifyingglass", icon.style, icon.metrics, false, std::nullopt}.drawing()));

    const Drawing labelled = search(TaskbarTheme::windows11, SearchStyle::iconAndLabel).drawing(measure);
    EXPECT_EQ(labelled.size, (Size{92, 36}));
    EXPECT_EQ(labelled.itemsOf<TextItem>().front().text, "Search");

    const Drawing w10 = search(TaskbarTheme::windows10, SearchStyle::box).drawing(measure);
    EXPECT_EQ(w10.size, (Size{240, 40}));
    EXPECT_EQ(firstShape(w10).fill, Fill{Color::white(0.92)});
    EXPECT_EQ(w10.itemsOf<TextItem>().front().text, "Search apps and files");
    EXPECT_EQ(w10.itemsOf<TextItem>().front().color, Color::black(0.6));
    EXPECT_EQ(w10.itemsOf<SymbolItem>().front().frame.minX(), 10);

    struct Capsule {
        TaskbarSize size;
        double height;
    };
    // The capsule is 200 wide at each size with 4 free on both sides, which makes 208. Its height
    // is listed per size, while the drawing's height follows the bar's, less 4. The symbol starts
    // 12 inside the capsule, at x 16.
    for (const auto& c : {Capsule{TaskbarSize::small, 20}, Capsule{TaskbarSize::medium, 28}, Capsule{TaskbarSize::large, 32}}) {
        const auto view = search(TaskbarTheme::windows7, SearchStyle::box, Scheme::dark, c.size);
        const Drawing d = view.drawing(measure);
        EXPECT_EQ(d.size, (Size{208, view.metrics.barHeight - 4}));
        EXPECT_EQ(firstShape(d).frame.size, (Size{200, c.height}));
        EXPECT_EQ(firstShape(d).frame.minX(), 4);
        EXPECT_EQ(d.itemsOf<SymbolItem>().front().frame.minX(), 4 + 12);
    }
}

TEST(SearchButtonView, BoxColoursAndTheOpenSearch) {
    const FixedMeasure measure;
    struct Case {
        TaskbarTheme theme;
        Scheme scheme;
        double fill;
        double hoverFill;
        Color outline;
    };
    // The light scheme brightens the box on windows11 alone. The windows7 and windowsXP rows also
    // ask for light, yet expect the same fills and outline as windows11 in dark.
    const Case cases[] = {
        {TaskbarTheme::windows11, Scheme::light, 0.72, 0.95, Color::black(0.08)},
        {TaskbarTheme::windows11, Scheme::dark, 0.08, 0.13, Color::white(0.10)},
        {TaskbarTheme::windows7, Scheme::light, 0.08, 0.13, Color::white(0.10)},
        {TaskbarTheme::windowsXP, Scheme::light, 0.08, 0.13, Color::white(0.10)},
    };
    for (const auto& c : cases) {
        auto view = search(c.theme, SearchStyle::box, c.scheme);
        EXPECT_EQ(firstShape(view.drawing(measure)).fill, Fill{Color::white(c.fill)});
        EXPECT_EQ(firstShape(view.drawing(measure)).stroke, (Stroke{c.outline, 0.5}));
        EXPECT_EQ(view.drawing(measure).itemsOf<TextItem>().front().color, view.style.secondaryForeground);
        // The drawing is worked out anew from the view's fields at each call, so setting the field
        // is enough to change the fill.
        view.hovered = true;
        EXPECT_EQ(firstShape(view.drawing(measure)).fill, Fill{Color::white(c.hoverFill)});
    }
    auto w10 = search(TaskbarTheme::windows10, SearchStyle::box);
    w10.hovered = true;
    // The windows10 box is nearly opaque at rest, 0.92, and hover takes it to fully opaque white.
    EXPECT_EQ(firstShape(w10.drawing(measure)).fill, Fill{Color::white(1)});

    // While the search is open the boxes show only their symbol; the labelled button keeps its word.
    for (const auto& [theme, look] : {std::pair{TaskbarTheme::windows10, SearchStyle::box}, std::pair{TaskbarTheme::windows11, SearchStyle::box},
                                      std::pair{TaskbarTheme::windows11, SearchStyle::iconAndLabel}}) {
        auto view = search(theme, look);
        view.searchIsActive = true;
        const Drawing d = view.drawing(measure);
        // The hidden word stays in the drawing with a clear colour instead of being left out. Code
        // that takes the first text item, as here, relies on that.
        EXPECT_EQ(d.itemsOf<TextItem>().front().color.isClear(), look == SearchStyle::box);
        EXPECT_FALSE(std::get<Color>(d.itemsOf<SymbolItem>().front().fill).isClear());
    }
}
