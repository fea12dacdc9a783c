/*
 * Computes the weather popup's whole picture as a drawing with link rectangles, from plain values
 * and without touching a widget. layout() works downwards with a running y and records the
 * furthest right edge in `right`. With a report it places the name, the conditions and the hours;
 * without one, a heading and the wrapped status text. The width is settled only after that, and
 * the divider and the links row are then fitted to it. Text is measured through the Measure passed
 * in, so the frames hold only for the fonts it measures.
 */
#include "app/tray/views/WeatherPanelRoot.h"

#include <algorithm>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "core/Localization.h"
#include "core/WeatherFormat.h"

namespace tamsel {

namespace WeatherPanelRoot {

namespace {

using Kind = TaskbarWeather::Status::Kind;

void addWeatherText(Drawing& d, const Rect& frame, const std::string& text, FontSpec font, Color color,
                    TextAlignment alignment = TextAlignment::leading) {
    d.items.push_back(TextItem{frame, text, font, color, alignment, false, 1, {}});
}

}  // namespace

// Asked for only when there is no report, so even the ready state needs a text here; it shares the
// prompt to choose a city.
std::string statusText(const TaskbarWeather::Status& status) {
    switch (status.kind) {
        case Kind::failed: return status.message;
        case Kind::loading: return tr("Loading the weather…");
        case Kind::off:
        case Kind::ready: break;
    }
    return tr("Choose a city for the weather in Settings ▸ Taskbar.");
}

// The hour in the locale's own manner, or an empty string when ICU fails, which leaves the column
// without a label.
std::string hourText(Date date, const std::string& locale, const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status)) return {};
    // The skeleton "j" stands for the locale's preferred hour cycle, so three in the afternoon
    // reads like "3 PM" in American English and "15 Uhr" in German.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("j"), status);
    icu::SimpleDateFormat format(pattern, where, status);
    // One check covers both calls above, since ICU functions do nothing when handed a status that
    // already failed.
    if (U_FAILURE(status)) return {};
    // The formatter takes ownership of the zone, so it isn't deleted here.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    icu::UnicodeString text;
    // ICU counts dates in milliseconds, hence the factor of 1000.
    format.format(date.unixSeconds() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Breaks text at spaces, filling each line greedily. With room for five equal characters, "aa bb
// cc" becomes "aa bb" and "cc". A word wider than the width stays whole on its own line, and line
// breaks within the text aren't treated as spaces.
std::vector<std::string> wrapped(const std::string& text, const FontSpec& font, double width, const Measure& measure) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at <= text.size()) {
        // With no further space, find() gives npos and min() turns it into the text's end; `at`
        // then becomes size + 1, which ends the loop.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure.text(joined, font).width > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        at = end + 1;
    }
    // Empty text still gives one empty line, so callers get at least one.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// Without a legal page there is no mark, even if an address is known, because the mark serves as
// the link to that page.
std::optional<std::string> markAddress(const WeatherPanelValues& values, const ThemeStyle& style) {
    if (!values.legalPage) return std::nullopt;
    return style.dark ? values.markDark : values.markLight;
}

WeatherPanelLayout layout(const WeatherPanelValues& values, const ThemeStyle& style, bool reduceTransparency,
                          TemperatureUnit unit, const Measure& measure, const std::string& locale,
                          const std::string& timeZone) {
    WeatherPanelLayout l;
    l.background = style.popupBackground(reduceTransparency);
    l.cornerRadius = style.popupCornerRadius;
    const Color text = style.popupForeground;
    Drawing& d = l.content;
    const FontSpec title{13, FontSpec::Weight::semibold};
    // `right` is measured from the panel's left edge, so it already includes the left padding; the
    // right padding is added when the width is settled.
    double y = padding, right = padding;
    const auto grow = [&](double x) { right = std::max(right, x); };

    // A report wins over the status: while one is present, a loading or failed state isn't shown.
    if (const auto& report = values.report) {
        const Size place = measure.text(report->placeName, title);
        addWeatherText(d, Rect(padding, y, place.width, place.height), report->placeName, title, text);
        grow(padding + place.width);
        y += place.height + 12;

        // The conditions: the symbol beside the temperature, the condition and the high and low.
        const FontSpec symbolFont{40}, temperatureFont{30}, conditionFont{12}, rangeFont{11};
        const std::string temperature = WeatherFormat::temperature(report->celsius, unit);
        std::vector<std::pair<std::string, FontSpec>> lines{{temperature, temperatureFont}, {report->condition, conditionFont}};
        // The range needs both ends; with one missing the line is dropped.
        if (report->high && report->low)
            lines.push_back({trf("High %@ · Low %@", {WeatherFormat::shortTemperature(*report->high, unit),
                                                       WeatherFormat::shortTemperature(*report->low, unit)}),
                             rangeFont});
        double stackHeight = 0, stackWidth = 0;
        std::vector<Size> sizes;
        for (const auto& [t, f] : lines) {
            sizes.push_back(measure.text(t, f));
            stackHeight += sizes.back().height;
            stackWidth = std::max(stackWidth, sizes.back().width);
        }
        // Two points between neighbouring lines: three lines add 4, two add 2. The loop that draws
        // them must step by the same amount.
        stackHeight += 2 * double(lines.size() - 1);
        const Size glyph = measure.symbol(report->symbol, symbolFont);
        // The taller of symbol and text sets the row and the other is centred in it: a symbol 40
        // high beside text 60 high starts 10 further down.
        const double rowHeight = std::max(glyph.height, stackHeight);
        d.items.push_back(SymbolItem{Rect(padding, y + (rowHeight - glyph.height) / 2, glyph.width, glyph.height),
                                     report->symbol, symbolFont, Fill{text}, {}});
        const double stackX = padding + glyph.width + 14;
        double lineY = y + (rowHeight - stackHeight) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Index 2 can only be the high and low line, which is drawn fainter; a line inserted
            // before it would shift that.
            addWeatherText(d, Rect(stackX, lineY, sizes[i].width, sizes[i].height), lines[i].first, lines[i].second,
                           i == 2 ? text.withOpacity(0.7) : text);
            lineY += sizes[i].height + 2;
        }
        grow(stackX + stackWidth);
        y += rowHeight;

        // The next hours, one column each.
        if (!report->hours.empty()) {
            y += 12;
            const FontSpec hourFont{11}, hourSymbol{16}, hourTemperature{12};
            double x = padding, columnsHeight = 0;
            // The symbols share one slot, so the temperatures under them stand on one line.
            double slot = 0;
            for (const auto& hour : report->hours) slot = std::max(slot, measure.symbol(hour.symbol, hourSymbol).height);
            for (const auto& hour : report->hours) {
                const std::string label = hourText(hour.date, locale, timeZone);
                const std::string degrees = WeatherFormat::shortTemperature(hour.celsius, unit);
                const Size a = measure.text(label, hourFont), b = measure.symbol(hour.symbol, hourSymbol),
                           c = measure.text(degrees, hourTemperature);
                // The widest of the three parts sets the column, and the other two are centred in
                // it.
                const double width = std::max({a.width, b.width, c.width});
                addWeatherText(d, Rect(x, y, width, a.height), label, hourFont, text.withOpacity(0.7), TextAlignment::center);
                d.items.push_back(SymbolItem{Rect(x + (width - b.width) / 2, y + a.height + 4 + (slot - b.height) / 2,
                                                  b.width, b.height),
                                             hour.symbol, hourSymbol, Fill{text}, {}});
                addWeatherText(d, Rect(x, y + a.height + 4 + slot + 4, width, c.height), degrees, hourTemperature,
                               text, TextAlignment::center);
                // The 8 is the two gaps of 4 around the symbol slot: a label of 13, a slot of 20
                // and a temperature of 15 make 56.
                columnsHeight = std::max(columnsHeight, a.height + slot + c.height + 8);
                x += width + 16;
            }
            // Takes back the gap added after the last column: three columns of 30 leave x at
            // padding + 138, but they end at padding + 122.
            grow(x - 16);
            y += columnsHeight;
        }
    } else {
        const std::string heading = tr("Weather");
        const Size h = measure.text(heading, title);
        addWeatherText(d, Rect(padding, y, h.width, h.height), heading, title, text);
        y += h.height + 12;
        const FontSpec statusFont{12};
        for (const auto& line : wrapped(statusText(values.status), statusFont, statusWidth, measure)) {
            const Size s = measure.text(line, statusFont);
            // Each line gets the full wrapping width as its frame, so the panel's width doesn't
            // change with the length of the message.
            addWeatherText(d, Rect(padding, y, statusWidth, s.height), line, statusFont, text.withOpacity(0.8));
            y += s.height;
        }
        grow(padding + statusWidth);
    }

    // Fixed only now, since the parts above may each push the right edge out; the divider and the
    // settings link below depend on it.
    const double width = std::max(minWidth, right + padding);
    // The divider, then the attribution and "Settings…" at the right end.
    y += 12;
    d.items.push_back(ShapeItem{Rect(padding, y, width - 2 * padding, 1), ShapeKind::rectangle, 0,
                                Fill{text.withOpacity(0.15)}, std::nullopt, 0});
    y += 1 + 12;
    const FontSpec linkFont{11};
    const std::string settings = tr("Settings…");
    const Size s = measure.text(settings, linkFont);
    double rowHeight = s.height;
    if (values.legalPage) {
        l.markAddress = markAddress(values, style);
        const auto& picture = values.mark;
        // The size check also keeps the division by the picture's height from meeting zero.
        if (l.markAddress && picture && picture->width > 0 && picture->height > 0) {
            // Scaled to the mark's height, its proportions kept, centred on the row.
            rowHeight = std::max(rowHeight, markHeight);
            // A picture of 200 by 50 becomes four times as wide as the mark's height. This width
            // hides the panel's width within the block.
            const double width = markHeight * picture->width / picture->height;
            l.legalLink = Rect(padding, y + (rowHeight - markHeight) / 2, width, markHeight);
            ImageItem item;
            item.frame = *l.legalLink;
            item.image = picture;
            d.items.push_back(std::move(item));
        } else {
            // The text stands in while the picture loads, when it failed and without one.
            const std::string mark = tr(" Weather");
            const Size m = measure.text(mark, linkFont);
            // The text link is at least as high as the mark, so the row doesn't grow in height
            // when the picture replaces it.
            l.legalLink = Rect(padding, y, m.width, std::max(m.height, markHeight));
            addWeatherText(d, *l.legalLink, mark, linkFont, style.accent);
            rowHeight = std::max(rowHeight, l.legalLink->height());
        }
    }
    // Placed back from the right edge by its own width, so it ends at the padding.
    l.settingsLink = Rect(width - padding - s.width, y, s.width, s.height);
    addWeatherText(d, l.settingsLink, settings, linkFont, style.accent);
    // rowHeight is the tallest part of the links row, and the padding below it closes the panel.
    y += rowHeight + padding;

    l.size = {width, y};
    d.size = l.size;
    return l;
}

}  // namespace WeatherPanelRoot

}  // namespace tamsel
