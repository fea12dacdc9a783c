/*
 * Checks the calendar popup at two levels. The layout tests call CalendarRoot with a fixed text
 * measure and compare exact rectangles, colours and date strings. The panel tests build a real Qt
 * view through the popup's factory, set the simulated clock, time zone and colour scheme, and call
 * freshContent before they read the view, since that call puts today's date and the current
 * colours into it. They then click links by their laid out frames or read the pixels of a grabbed
 * image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTextCharFormat>

#include <map>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/SurfacePalette.h"
#include "app/taskbar/TamselPanel.h"
#include "app/tray/views/CalendarPanel.h"
#include "app/tray/views/CalendarRoot.h"
#include "platform/sim/SimControlCenter.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

Point centreOf(const Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

TEST(CalendarRoot, AColumnOfTheDateTheMonthAndTheLinks) {
    const FixedMeasure measure;
    const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::dark);
    const CalendarLayout l = CalendarRoot::layout("Monday, January 6, 2025", {250, 200}, style, false, measure);
    // 23 characters at 6.5 pt, 16.25 pt high; links 13 and 13 characters of 13 pt text.
    EXPECT_EQ(l.heading, Rect(14, 14, 149.5, 16.25));
    // The month starts at 14 + 16.25 + 8 = 38.25 and ends at 238.25, which puts the links at
    // 246.25.
    EXPECT_EQ(l.calendar, Rect(14, 14 + 16.25 + 8, 250, 200));
    EXPECT_EQ(l.openCalendarLink.minX(), 14);
    EXPECT_EQ(l.openCalendarLink.minY(), l.calendar.maxY() + 8);
    EXPECT_EQ(l.notificationsLink.minX(), l.openCalendarLink.maxX() + 14);
    EXPECT_EQ(l.notificationsLink.minY(), l.openCalendarLink.minY());
    // The wider of the month and the link row sets the width. Here the month ends at 264 and the
    // links at 14 + 84.5 + 14 + 84.5 = 197, so the popup is 278 wide.
    EXPECT_EQ(l.size.width, std::max(l.calendar.maxX(), l.notificationsLink.maxX()) + 14);
    EXPECT_EQ(l.size.height, l.openCalendarLink.maxY() + 14);

    const auto texts = l.content.itemsOf<TextItem>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].color, style.popupForeground);
    EXPECT_EQ(texts[0].font.weight, FontSpec::Weight::semibold);
    EXPECT_EQ(texts[1].text, "Open Calendar");
    EXPECT_EQ(texts[2].text, "Notifications");
    EXPECT_EQ(texts[2].color, style.accent) << "drawn as links";
    EXPECT_EQ(l.cornerRadius, style.popupCornerRadius);

    // A heading wider than the calendar widens the popup.
    const std::string wide(60, 'x');
    // Sixty characters give a column of 390, more than the 250 asked for, so the month is
    // stretched to 390 and the popup becomes 418 wide.
    const CalendarLayout widened = CalendarRoot::layout(wide, {250, 200}, style, false, measure);
    EXPECT_EQ(widened.size.width, 14 + 60 * 6.5 + 14);
    EXPECT_EQ(widened.calendar.width(), 60 * 6.5) << "the month spans the column, its margins even";
}

TEST(CalendarRoot, TheHeadingIsTheWholeDateInTheLocaleAndTimeZone) {
    // Ten minutes before midnight in UTC is already 08:50 on Tuesday in Seoul, so a heading that
    // ignored the zone would name the wrong day.
    const Date lateMonday = Date::fromUnix(1736207400);  // 2025-01-06 23:50 UTC
    const struct {
        const char* locale;
        const char* zone;
        const char* text;
    } cases[] = {
        {"en_US", "UTC", "Monday, January 6, 2025"},
        {"en_US", "Asia/Seoul", "Tuesday, January 7, 2025"},
        {"ko_KR", "Asia/Seoul", "2025년 1월 7일 화요일"},
    };
    for (const auto& c : cases) EXPECT_EQ(CalendarRoot::heading(lateMonday, c.locale, c.zone), c.text) << c.locale << " " << c.zone;
}

// The popup calls the factory while it is being constructed, and the factory stores the raw
// pointer in panel. So panel must be declared before popup: declared after it, the nullptr
// initializer would wipe the pointer. The popup receives the unique_ptr, and panel merely borrows
// the object. The Qt application comes first because widgets cannot exist without one.
struct CalendarPanelTest : SimTest {
    QApplication& qt = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    CalendarPanel* panel = nullptr;
    CalendarPopup popup{mac.platform(), store, [this](CalendarPopup& shown) {
                            auto made = std::make_unique<CalendarPanel>(mac.platform(), store, shown);
                            panel = made.get();
                            return made;
                        }};
};

TEST_F(CalendarPanelTest, EachOpeningStartsOnTodayInTheMacsTimeZone) {
    mac.loop.setNow(Date::fromUnix(1736207400));  // Monday 23:50 UTC, Tuesday in Seoul
    mac.loop.setTimeZone("Asia/Seoul", 9 * 3600);
    // The clock and the zone are set before this call because the selected day and the heading are
    // worked out from them here.
    const Size size = panel->freshContent();
    CalendarPanelView* view = panel->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->calendar().selectedDate(), QDate(2025, 1, 7));
    // The panel's width is a whole number, rounded up so that a fractional layout is not cut off
    // at the edge.
    EXPECT_EQ(size.width, std::ceil(view->lastLayout().size.width));
    EXPECT_EQ(view->calendar().geometry().topLeft(),
              QPoint(int(view->lastLayout().calendar.minX()), int(view->lastLayout().calendar.minY())));
    EXPECT_EQ(view->lastLayout().content.itemsOf<TextItem>()[0].text, "Tuesday, January 7, 2025");

    // A day picked moves the selection only; the next opening is on today again.
    view->calendar().setSelectedDate(QDate(2025, 1, 20));
    // A new layout after the pick shows that the heading follows the clock and not the selection.
    view->relayout();
    EXPECT_EQ(view->lastLayout().content.itemsOf<TextItem>()[0].text, "Tuesday, January 7, 2025");
    panel->freshContent();
    // The view is asked for again, so the check does not rely on the earlier pointer still being
    // the view on show.
    EXPECT_EQ(panel->view()->calendar().selectedDate(), QDate(2025, 1, 7));

    EXPECT_EQ(panel->panel().level, CalendarPanel::popUpMenuLevel);
    EXPECT_FALSE(panel->panel().allowsKey());
}

TEST_F(CalendarPanelTest, TheLinksOpenCalendarAndPressTheMenuBarClock) {
    mac.record();
    // This stands in for the owner of the menu bar clock. Without it the second link would have no
    // item to press.
    addApp(sim::simControlCenter(900, Rect(1200, 0, 80, 24)));
    sim::InstalledApp calendar;
    calendar.bundleID = "com.apple.iCal";
    calendar.name = "Calendar";
    calendar.path = "/System/Applications/Calendar.app";
    mac.desktop.install(calendar);
    panel->freshContent();
    CalendarPanelView& view = *panel->view();
    view.clickAt(centreOf(view.lastLayout().openCalendarLink));
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    EXPECT_EQ(mac.workspace.requests()[0].application, "/System/Applications/Calendar.app");
    // This link sends an accessibility press and no workspace request, which is why the request
    // count is still one at the end of the test.
    view.clickAt(centreOf(view.lastLayout().notificationsLink));
    EXPECT_EQ(mac.accessibility.requests().back().name, "AXPress");
    EXPECT_EQ(mac.beeper.beeps, 0);
    view.clickAt(centreOf(view.lastLayout().heading));
    EXPECT_EQ(mac.workspace.requests().size(), 1u) << "the heading is no link";
}

// The month grid draws on the popup's own ground in the popup's text colour, in either scheme:
// no black box behind the dates, and the dates stand out from the ground.
TEST_F(CalendarPanelTest, TheMonthGridIsReadableOnThePopupsGround) {
    mac.appearance.transparencyReduced = true;  // the ground is then one known colour
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        mac.appearance.scheme = scheme;
        // The content is made anew after the scheme changes, so that the view is drawn in the
        // colours of this pass.
        panel->freshContent();
        CalendarPanelView& view = *panel->view();
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // QCalendarWidget keeps its days in an inner table view. It is looked up by type, and the
        // assertion stops the test before a null pointer is used.
        const auto* grid = view.calendar().findChild<QTableView*>();
        ASSERT_TRUE(grid);
        const QRect cells(grid->mapTo(&view, QPoint(0, 0)), grid->size());
        // QImage::pixel needs coordinates inside the image, so this has to hold before the loops
        // read the cells.
        ASSERT_TRUE(image.rect().contains(cells));
        std::map<QRgb, int> counts;
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x) ++counts[image.pixel(x, y)];
        // The dates cover far less area than the space around them, so the most frequent colour is
        // taken as the ground that was really drawn.
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        // std::get throws if the first background layer is not a plain colour, so this line
        // depends on the reduced transparency set above.
        const Color ground = std::get<Color>(ThemeStyle(TaskbarTheme::windows11, scheme).popupBackground(true).front());
        const QColor seen = QColor::fromRgb(most->first);
        const auto toColor = [](const QColor& c) { return Color::rgb(c.redF(), c.greenF(), c.blueF()); };
        // Equal colours have a contrast of 1. The small allowance accepts rounding in the drawn
        // pixels but not a different ground.
        EXPECT_LT(SurfaceColors::contrast(toColor(seen), ground), 1.1)
            << "the grid shows " << seen.name().toStdString() << ", not the popup's ground";
        // Ink of the dates, not of today's highlight: many pixels that stand out from the ground.
        const Color highlight = ThemeStyle(TaskbarTheme::windows11, scheme).accent;
        int inked = 0;
        for (const auto& [pixel, count] : counts) {
            const Color c = toColor(QColor::fromRgb(pixel));
            // The first limit drops the pale edge pixels of smoothed text, and the second drops
            // pixels close to the accent colour. What remains is counted by pixels, not by
            // distinct colours.
            if (SurfaceColors::contrast(c, ground) >= 4.5 && SurfaceColors::contrast(c, highlight) >= 1.5) inked += count;
        }
        EXPECT_GE(inked, 400) << "the dates stand out from the ground";
        // The days of the months around stand out too, a little dimmer than this month's.
        const Color around = Color::rgb(view.calendar().palette().color(QPalette::Disabled, QPalette::Text).redF(),
                                        view.calendar().palette().color(QPalette::Disabled, QPalette::Text).greenF(),
                                        view.calendar().palette().color(QPalette::Disabled, QPalette::Text).blueF());
        // The disabled text colour stands for the days of the neighbouring months. It has a lower
        // bound for legibility and an upper bound, below the normal text, that keeps them dimmer.
        EXPECT_GE(SurfaceColors::contrast(around, ground), 4.5);
        EXPECT_LT(SurfaceColors::contrast(around, ground),
                  SurfaceColors::contrast(ThemeStyle(TaskbarTheme::windows11, scheme).popupForeground, ground));
        // The grid spans the column: as far from the popup's right edge as from its left.
        EXPECT_EQ(view.calendar().geometry().left(), 14);
        // QRect::right() is the last column inside the rectangle, one less than the true edge,
        // hence the extra 1. With a left of 14 and a width of 250 it returns 263, and 278 - 263 -
        // 1 = 14.
        EXPECT_NEAR(view.lastLayout().size.width - view.calendar().geometry().right() - 1, 14, 1);
        EXPECT_EQ(view.calendar().dateTextFormat(view.calendar().selectedDate()).fontWeight(), QFont::DemiBold)
            << "today is marked";
    }
}

}  // namespace tamsel::test
