#pragma once

#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/Date.h"

namespace tamsel {

struct CalendarLayout {
    Size size;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    // The heading and the two links; the month calendar is a widget of its own over `calendar`.
    Drawing content;
    Rect heading, calendar, openCalendarLink, notificationsLink;
    Color foreground, accent;
};

// The pure half of the calendar popup's root view: a left-aligned column, 8 pt apart, of today's
// date, the month calendar and the row of "Open Calendar" and "Notifications" links, 14 pt
// apart; 14 pt around, on the theme's popup background. Frames in the popup's space, origin top
// left.
namespace CalendarRoot {

inline constexpr double padding = 14;
inline constexpr double spacing = 8;
inline constexpr double linkSpacing = 14;

// `calendarSize` is the month calendar's ideal size; it is widened to the column's width.
CalendarLayout layout(const std::string& heading, Size calendarSize, const ThemeStyle& style, bool reduceTransparency,
                      const Measure& measure);

// The day of `now` in the locale's complete date style ("Tuesday, December 15, 2026").
std::string heading(Date now, const std::string& locale, const std::string& timeZone);

}  // namespace CalendarRoot

}  // namespace tamsel
