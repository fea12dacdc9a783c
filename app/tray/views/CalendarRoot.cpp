/*
 * Works out the calendar popup's frames and drawing items from plain values, without widgets or
 * kept state. The blocks are stacked from the top, each starting below the one before, and the
 * width is settled last from whichever reaches furthest right. The month only gets a frame
 * reserved, and the date line comes in as finished text, made beforehand by heading() through ICU.
 */
#include "app/tray/views/CalendarRoot.h"

#include <algorithm>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include "core/Localization.h"

namespace tamsel {

namespace CalendarRoot {

CalendarLayout layout(const std::string& heading, Size calendarSize, const ThemeStyle& style, bool reduceTransparency,
                      const Measure& measure) {
    CalendarLayout l;
    l.background = style.popupBackground(reduceTransparency);
    l.cornerRadius = style.popupCornerRadius;
    l.foreground = style.popupForeground;
    l.accent = style.accent;
    Drawing& d = l.content;

    const FontSpec headingFont{13, FontSpec::Weight::semibold};
    const Size h = measure.text(heading, headingFont);
    l.heading = Rect(padding, padding, h.width, h.height);
    d.items.push_back(TextItem{l.heading, heading, headingFont, l.foreground, TextAlignment::leading, false, 1, {}});

    l.calendar = Rect(padding, l.heading.maxY() + spacing, calendarSize.width, calendarSize.height);

    // The links sit on one row, centred on its height.
    const FontSpec linkFont{13};
    const std::string open = tr("Open Calendar"), notifications = tr("Notifications");
    const Size o = measure.text(open, linkFont), n = measure.text(notifications, linkFont);
    const double rowY = l.calendar.maxY() + spacing, rowHeight = std::max(o.height, n.height);
    l.openCalendarLink = Rect(padding, rowY + (rowHeight - o.height) / 2, o.width, o.height);
    l.notificationsLink = Rect(l.openCalendarLink.maxX() + linkSpacing, rowY + (rowHeight - n.height) / 2, n.width, n.height);
    d.items.push_back(TextItem{l.openCalendarLink, open, linkFont, l.accent, TextAlignment::leading, false, 1, {}});
    d.items.push_back(TextItem{l.notificationsLink, notifications, linkFont, l.accent, TextAlignment::leading, false, 1, {}});

    // With a month 240 wide ending at 254 and a heading ending at 274, the width is 274 + 14 = 288
    // and the month grows to 288 - 28 = 260. Its height stays, so the links' row placed below it
    // remains right.
    const double width = std::max({l.heading.maxX(), l.calendar.maxX(), l.notificationsLink.maxX()}) + padding;
    // The month spans the column, so its grid keeps the same margin on either side.
    l.calendar.size.width = width - 2 * padding;
    l.size = {width, rowY + rowHeight + padding};
    d.size = l.size;
    return l;
}

std::string heading(Date now, const std::string& locale, const std::string& timeZone) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icu::Locale(locale.c_str())));
    // ICU returns null when it cannot make the format; the heading is then empty.
    if (!format) return {};
    // The format takes ownership of the zone, so it is not deleted here. ICU answers an unknown
    // identifier with a zone that behaves as GMT.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    icu::UnicodeString text;
    // ICU counts in milliseconds since 1970, so 1.5 seconds becomes 1500.
    format->format(now.unixSeconds() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace CalendarRoot

}  // namespace tamsel
