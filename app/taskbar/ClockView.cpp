#include "app/taskbar/ClockView.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

namespace {

// Making a formatter costs far more than formatting, and the bar lays out on every change; each
// thread keeps the formatters it made, by locale and kind. ICU formatters are not shared
// between threads.
icu::DateFormat* formatter(const std::string& locale, const char* kind,
                           const std::function<std::unique_ptr<icu::DateFormat>()>& make) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::DateFormat>> made;
    auto key = std::make_pair(locale, std::string(kind));
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(std::move(key), make()).first;
    return it->second.get();
}

// Formats `now` with a formatter of the locale in the time zone; empty when ICU refuses.
std::string format(icu::DateFormat* formatter, const ClockView& view) {
    if (!formatter) return {};
    const icu::UnicodeString zone = icu::UnicodeString::fromUTF8(view.timeZoneIdentifier);
    icu::UnicodeString current;
    if (formatter->getTimeZone().getID(current) != zone) formatter->adoptTimeZone(icu::TimeZone::createTimeZone(zone));
    icu::UnicodeString text;
    formatter->format(view.now.unixSeconds() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

// A formatter for the locale's best pattern of a skeleton ("EEE", "Md").
std::unique_ptr<icu::DateFormat> skeletonFormatter(const char* skeleton, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return nullptr;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    return formatter;
}

// Some locales end their numeric date with a full stop ("26. 12. 14."); the clock shows it
// without, and without spaces at either end.
std::string trimmedDate(const std::string& text) {
    const auto trimmed = [](char c) { return c == '.' || c == ' '; };
    size_t begin = 0, end = text.size();
    while (begin < end && trimmed(text[begin])) ++begin;
    while (end > begin && trimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::vector<std::string> ClockView::lines() const {
    const icu::Locale locale(localeIdentifier.c_str());
    const auto time = formatter(localeIdentifier, "time", [&] {
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    });
    std::vector<std::string> result{format(time, *this)};
    if (vertical) {
        result.push_back(format(formatter(localeIdentifier, "EEE", [&] { return skeletonFormatter("EEE", locale); }), *this));
        result.push_back(format(formatter(localeIdentifier, "Md", [&] { return skeletonFormatter("Md", locale); }), *this));
    } else if (metrics.barHeight >= 40) {
        const auto date = formatter(localeIdentifier, "date", [&] {
            return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
        });
        result.push_back(trimmedDate(format(date, *this)));
    }
    return result;
}

Drawing ClockView::drawing(const Measure& measure) const {
    const FontSpec font{vertical ? 11.0 : 12.0, FontSpec::Weight::regular, false, true};
    const auto texts = lines();
    double lineWidth = 0, linesHeight = 0;
    std::vector<double> heights;
    for (const auto& text : texts) {
        const Size size = measure.text(text, font);
        lineWidth = std::max(lineWidth, size.width);
        heights.push_back(size.height);
        linesHeight += size.height;
    }
    const double marginX = vertical ? 2 : 8, marginY = vertical ? 4 : 0;
    const Rect frame(0, 0, lineWidth + 2 * marginX, vertical ? linesHeight + 2 * marginY : metrics.barHeight - 4);

    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    double y = (frame.height() - linesHeight) / 2;
    for (size_t i = 0; i < texts.size(); ++i) {
        result.items.push_back(TextItem{Rect(marginX, y, lineWidth, heights[i]), texts[i], font, style.foreground,
                                        vertical ? TextAlignment::center : TextAlignment::trailing, false, 0.7, {}});
        y += heights[i];
    }
    return result;
}

}  // namespace tamsel
