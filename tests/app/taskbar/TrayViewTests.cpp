/*
 * Checks the small taskbar views through the Drawing they return: which items it holds, in what
 * order, and with which frames, fills and fonts. A test builds a view from a ThemeStyle, a
 * TaskbarMetrics and a few flags, calls drawing() and picks items out by type. The views are plain
 * values, so a test can change a field such as hovered and call drawing() again to see the effect.
 * Text is measured by FixedMeasure, which keeps the expected frames plain arithmetic. Only the
 * template image test goes as far as pixels, by rendering a DrawingView.
 */
#include <gtest/gtest.h>

#include "app/taskbar/ClockView.h"
#include "app/taskbar/DrawingView.h"
#include "app/taskbar/IconButtonView.h"
#include "app/taskbar/QuickLaunchDivider.h"
#include "app/taskbar/QuickLaunchDropMarker.h"
#include "app/taskbar/ShowDesktopStrip.h"
#include "app/taskbar/TrayExtraView.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

using Scheme = platform::ColorScheme;

// The scheme is always dark here, and the white pixel expected of a template image further down
// depends on that.
ThemeStyle styleOf(TaskbarTheme theme) { return ThemeStyle(theme, Scheme::dark); }
TaskbarMetrics metricsOf(TaskbarTheme theme, TaskbarSize size = TaskbarSize::medium) { return TaskbarMetrics(theme, size); }

// A bitmap in one solid colour, opaque red by default. The pixel count is width × height and never
// below 0, so a 40 × 0 image is valid and simply holds no pixels.
std::shared_ptr<const platform::CapturedImage> bitmap(int width, int height, uint32_t argb = 0xFFFF0000) {
    return std::make_shared<platform::CapturedImage>(platform::CapturedImage{
        width, height, platform::Pixels(static_cast<size_t>(std::max(0, width * height)), argb)});
}

// 2026-03-14 15:07 in Seoul (06:07 UTC).
const Date afternoon = *Date::parseIso8601("2026-03-14T06:07:00Z");

// The time zone is passed explicitly, so the expected texts do not depend on the zone of the
// machine that runs the tests. The theme is Windows 11 throughout; a test that wants another style
// replaces the field afterwards.
ClockView clock(TaskbarSize size, bool vertical, std::string locale = "en_US") {
    return {afternoon, styleOf(TaskbarTheme::windows11), metricsOf(TaskbarTheme::windows11, size), false, vertical,
            std::move(locale), "Asia/Seoul"};
}

}  // namespace

TEST(IconButtonView, TintWinsOverForeground) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        const IconButtonView plain{"chevron.up", styleOf(theme), metricsOf(theme), false, std::nullopt};
        const auto symbol = plain.drawing().itemsOf<SymbolItem>().front();
        EXPECT_EQ(symbol.fill, Fill{styleOf(theme).foreground});
        EXPECT_EQ(symbol.name, "chevron.up");
        EXPECT_EQ(symbol.font.size, 24 * 0.6);
        // The tint is set on a copy, so the plain view keeps its empty tint and the two differ in
        // nothing else. With no tint the symbol falls back to the theme's foreground.
        IconButtonView tinted = plain;
        tinted.tint = Color::rgb(1, 0.8, 0);
        EXPECT_EQ(tinted.drawing().itemsOf<SymbolItem>().front().fill, Fill{Color::rgb(1, 0.8, 0)});
        EXPECT_EQ(plain.drawing().size, (Size{32, 36}));
    }
}

TEST(TrayViews, HoverBackgroundAndNoPressedLook) {
    const auto style = styleOf(TaskbarTheme::windows7);
    const FixedMeasure measure;
    IconButtonView icon{"chevron.up", style, metricsOf(TaskbarTheme::windows7), false, std::nullopt};
    TrayExtraView extra{bitmap(16, 16), true, style, metricsOf(TaskbarTheme::windows7), false};
    ClockView clockView = clock(TaskbarSize::medium, false);
    // clock() builds a Windows 11 view. The style is replaced so that all three views share the
    // hover fill compared at the end.
    clockView.style = style;
    // Captures by reference and draws anew on each call, so the second call sees the hovered flags
    // set in between. The background has to be the first item of each drawing: items later in the
    // list would otherwise lie beneath it, and std::get fails if another kind of item comes first.
    const auto backgrounds = [&] {
        return std::vector<ShapeItem>{std::get<ShapeItem>(icon.drawing().items.front()), std::get<ShapeItem>(extra.drawing().items.front()),
                                      std::get<ShapeItem>(clockView.drawing(measure).items.front())};
    };
    for (const auto& bg : backgrounds()) {
        EXPECT_EQ(bg.fill, Fill{Color::clear()});
        EXPECT_EQ(bg.cornerRadius, 3);
        EXPECT_EQ(bg.frame.origin, (Point{0, 0}));
    }
    icon.hovered = extra.hovered = clockView.hovered = true;
    for (const auto& bg : backgrounds()) EXPECT_EQ(bg.fill, Fill{style.hoverFill});
}

// The icon's height h is fixed by the bar size, and its width is h times the image's aspect ratio,
// held between h and 64. A 60 × 30 image gives 14.88 × 2 = 29.76; 300 × 30 would give 148.8 and is
// cut to 64; 10 × 40 would give 3.72 and is raised to 14.88. The frame adds 10 points, but is no
// narrower than 0.6 of the button width: at the large size 16.12 + 10 = 26.12 gives way to 28.8.
// Without usable pixels the icon is square.
TEST(TrayExtraView, IconSizes) {
    struct Case {
        const char* name;
        std::shared_ptr<const platform::CapturedImage> image;
        TaskbarSize size;
        Size icon;
        double frameWidth;
    };
    // Medium: h = 24 × 0.62 = 14.88; large: 26 × 0.62 = 16.12; a 48-point bar is 48 wide.
    const Case cases[] = {
        {"square", bitmap(32, 32), TaskbarSize::medium, {14.88, 14.88}, 24.88},
        {"height 0", bitmap(40, 0), TaskbarSize::medium, {14.88, 14.88}, 24.88},
        {"no image", nullptr, TaskbarSize::medium, {14.88, 14.88}, 24.88},
        {"narrow becomes square", bitmap(10, 40), TaskbarSize::medium, {14.88, 14.88}, 24.88},
        {"twice as wide", bitmap(60, 30), TaskbarSize::medium, {29.76, 14.88}, 39.76},
        {"ten times wider: capped at 64", bitmap(300, 30), TaskbarSize::medium, {64, 14.88}, 74},
        {"small", bitmap(10, 10), TaskbarSize::small, {18 * 0.62, 18 * 0.62}, 18 * 0.62 + 10},
        {"large: frame at least buttonWidth × 0.6", bitmap(20, 20), TaskbarSize::large, {26 * 0.62, 26 * 0.62}, 48 * 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrayExtraView view{c.image, false, styleOf(TaskbarTheme::windows11), metricsOf(TaskbarTheme::windows11, c.size), false};
        EXPECT_NEAR(view.iconSize().width, c.icon.width, 1e-9);
        EXPECT_NEAR(view.iconSize().height, c.icon.height, 1e-9);
        const Drawing d = view.drawing();
        EXPECT_NEAR(d.size.width, c.frameWidth, 1e-9);
        EXPECT_EQ(d.size.height, view.metrics.barHeight - 4);
        const auto image = d.itemsOf<ImageItem>().front();
        // The icon stays centred even where the minimum frame width leaves more than the usual 5
        // points on either side.
        EXPECT_NEAR(image.frame.midX(), d.size.width / 2, 1e-9);
        EXPECT_NEAR(image.frame.width(), c.icon.width, 1e-9);
    }
}

TEST(TrayExtraView, TemplateImagesTakeTheForegroundOthersKeepTheirColours) {
    // Qt needs an application object before the first widget is constructed, so this call has to
    // stay ahead of DrawingView.
    qtTestApp();
    for (const bool isTemplate : {false, true}) {
        const TrayExtraView view{bitmap(16, 16, 0xFFFF0000), isTemplate, styleOf(TaskbarTheme::windows10), metricsOf(TaskbarTheme::windows10), false};
        DrawingView widget;
        widget.setDrawing(view.drawing());
        widget.resize(widget.sizeHint());
        QImage image = transparentCanvas(widget.width(), widget.height());
        widget.render(&image);
        // The source is solid red, so the centre pixel alone tells the two cases apart: a template
        // image is used only as a mask and comes out in the foreground colour, while an ordinary
        // one stays red.
        const QColor centre = image.pixelColor(widget.width() / 2, widget.height() / 2);
        EXPECT_EQ(centre.rgb(), isTemplate ? QColor(Qt::white).rgb() : QColor(Qt::red).rgb());
    }
}

// A small horizontal bar has room for the time only, and the taller ones add the date below it. A
// vertical bar shows time, weekday and a date without the year at every size, since its width is
// what is scarce.
TEST(ClockView, LinesByBarHeightAndEdge) {
    struct Case {
        TaskbarSize size;
        bool vertical;
        size_t lines;
    };
    const Case cases[] = {{TaskbarSize::small, false, 1}, {TaskbarSize::medium, false, 2}, {TaskbarSize::large, false, 2},
                          {TaskbarSize::small, true, 3},  {TaskbarSize::medium, true, 3}, {TaskbarSize::large, true, 3}};
    for (const auto& c : cases) EXPECT_EQ(clock(c.size, c.vertical).lines().size(), c.lines) << c.vertical;

    const auto en = clock(TaskbarSize::medium, false).lines();
    // The character before PM is U+202F, a narrow no-break space; an ordinary space would not
    // compare equal.
    EXPECT_EQ(en[0], "3:07\u202fPM");
    EXPECT_EQ(en[1], "3/14/26");
    EXPECT_EQ(clock(TaskbarSize::small, true).lines(), (std::vector<std::string>{"3:07\u202fPM", "Sat", "3/14"}));
}

TEST(ClockView, KoreanDateLosesItsTrailingFullStop) {
    const auto ko = clock(TaskbarSize::medium, false, "ko_KR").lines();
    ASSERT_EQ(ko.size(), 2u);
    EXPECT_EQ(ko[0], "오후 3:07");
    EXPECT_EQ(ko[1], "26. 3. 14");
    // Vertical lines are not trimmed.
    EXPECT_EQ(clock(TaskbarSize::medium, true, "ko_KR").lines(), (std::vector<std::string>{"오후 3:07", "토", "3. 14."}));
}

// Expected sizes follow from 6 points a character and 15 a line in the horizontal clock, 5.5 and
// 13.75 in the vertical one. Both horizontal lines have 7 characters, so they are 42 wide and the
// view is 42 + 16 = 58. Two lines take 30 of the 36 points of height; the remaining 6 are split
// evenly, which puts the first line at 3 and the second at 18.
TEST(ClockView, Layout) {
    const FixedMeasure measure;
    // Horizontal: trailing lines, 8 points either side, the bar's height less 4.
    const Drawing horizontal = clock(TaskbarSize::medium, false).drawing(measure);
    const auto lines = horizontal.itemsOf<TextItem>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(horizontal.size, (Size{7 * 6 + 16, 36}));
    EXPECT_EQ(lines[0].alignment, TextAlignment::trailing);
    EXPECT_EQ(lines[0].font, (FontSpec{12, FontSpec::Weight::regular, false, true}));
    EXPECT_EQ(lines[0].minimumScaleFactor, 0.7);
    EXPECT_EQ(lines[0].frame, Rect(8, 3, 42, 15));
    EXPECT_EQ(lines[1].frame, Rect(8, 18, 42, 15));

    // Vertical: centred lines, 2 points either side and 4 above and below.
    const Drawing vertical = clock(TaskbarSize::medium, true).drawing(measure);
    const auto vlines = vertical.itemsOf<TextItem>();
    EXPECT_EQ(vertical.size, (Size{7 * 5.5 + 4, 3 * 13.75 + 8}));
    EXPECT_EQ(vlines[0].alignment, TextAlignment::center);
    EXPECT_EQ(vlines[0].frame.origin, (Point{2, 4}));
    EXPECT_EQ(vlines[2].frame.maxY(), vertical.size.height - 4);
}

TEST(ShowDesktopStrip, LengthAndSeparator) {
    struct Case {
        TaskbarTheme theme;
        bool vertical;
        Size size;
        Rect line;
        Rect area;
    };
    const Case cases[] = {
        {TaskbarTheme::windows11, false, {10, 40}, Rect(0, 12, 1, 16), Rect(1, 0, 9, 40)},
        {TaskbarTheme::windows10, false, {8, 40}, Rect(0, 0, 1, 40), Rect(1, 0, 7, 40)},
        {TaskbarTheme::windows11, true, {72, 10}, Rect(12, 0, 48, 1), Rect(0, 1, 72, 9)},
        {TaskbarTheme::windowsXP, true, {104, 8}, Rect(0, 0, 104, 1), Rect(0, 1, 104, 7)},
    };
    for (const auto& c : cases) {
        const auto metrics = metricsOf(c.theme);
        // The strip runs across the whole thickness of the bar, which depends on the edge as well
        // as the theme, so the thickness is asked for the edge that matches the orientation.
        ShowDesktopStrip strip{styleOf(c.theme), metrics, false, c.vertical, metrics.thickness(c.vertical ? TaskbarEdge::left : TaskbarEdge::bottom)};
        const auto shapes = strip.drawing().itemsOf<ShapeItem>();
        EXPECT_EQ(strip.drawing().size, c.size) << toString(c.theme);
        // The separator comes first and is one point thick; the hover area takes the rest of the
        // length, for example 10 − 1 = 9. Windows 11 shortens the separator by 12 points at each
        // end, so 40 becomes 16; the other themes listed here run it from end to end.
        EXPECT_EQ(shapes[0].frame, c.line);
        EXPECT_EQ(shapes[0].fill, Fill{styleOf(c.theme).foreground.withOpacity(0.3)});
        EXPECT_EQ(shapes[1].frame, c.area);
        EXPECT_EQ(shapes[1].shape, ShapeKind::rectangle);
        EXPECT_EQ(shapes[1].fill, Fill{Color::clear()});
        strip.hovered = true;
        EXPECT_EQ(strip.drawing().itemsOf<ShapeItem>()[1].fill, Fill{styleOf(c.theme).hoverFill});
    }
}

TEST(QuickLaunchMarks, DividerAndDropMarker) {
    const auto style = styleOf(TaskbarTheme::windows11);
    const auto metrics = metricsOf(TaskbarTheme::windows11);
    struct Case {
        bool empty;
        bool vertical;
        Size size;
        Rect line;
    };
    const Case cases[] = {
        {false, false, {11, 36}, Rect(5, 8, 1, 20)},
        {true, false, {21, 36}, Rect(10, 8, 1, 20)},
        {false, true, {20, 11}, Rect(0, 5, 20, 1)},
        {true, true, {20, 21}, Rect(0, 10, 20, 1)},
    };
    // The one-point line sits in the middle of its length: 5 + 1 + 5 = 11 normally, 10 + 1 + 10 =
    // 21 when empty. In the horizontal bar it is 20 long and centred in 36, so it starts at 8.
    for (const auto& c : cases) {
        const Drawing d = QuickLaunchDivider{style, metrics, c.empty, c.vertical}.drawing();
        EXPECT_EQ(d.size, c.size);
        EXPECT_EQ(d.itemsOf<ShapeItem>().front().frame, c.line);
        EXPECT_EQ(d.itemsOf<ShapeItem>().front().fill, Fill{Color::white(0.28)});
    }

    // Only the style changes with the theme; the metrics stay those of Windows 11, so the geometry
    // is the same in each pass and the accent is what varies. The 2-point line has a point free on
    // either side.
    for (const auto theme : allCases<TaskbarTheme>()) {
        const auto mark = QuickLaunchDropMarker{styleOf(theme), metrics, false}.drawing();
        EXPECT_EQ(mark.size, (Size{4, 24}));
        EXPECT_EQ(mark.itemsOf<ShapeItem>().front().frame, Rect(1, 0, 2, 24));
        EXPECT_EQ(mark.itemsOf<ShapeItem>().front().fill, Fill{styleOf(theme).accent});
        EXPECT_EQ(mark.itemsOf<ShapeItem>().front().cornerRadius, 1);
    }
    const auto verticalMark = QuickLaunchDropMarker{style, metrics, true}.drawing();
    EXPECT_EQ(verticalMark.size, (Size{24, 4}));
    EXPECT_EQ(verticalMark.itemsOf<ShapeItem>().front().frame, Rect(0, 1, 24, 2));
    // The classic theme's accent is green.
    EXPECT_GT(styleOf(TaskbarTheme::windowsXP).accent.green, styleOf(TaskbarTheme::windowsXP).accent.blue);
}
