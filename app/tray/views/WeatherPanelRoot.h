#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/tray/TaskbarWeather.h"
#include "core/TemperatureUnit.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// What the weather popup shows of the shared weather.
struct WeatherPanelValues {
    std::optional<TaskbarWeather::Report> report;
    TaskbarWeather::Status status;
    std::optional<std::string> markLight, markDark, legalPage;
    // The picture loaded from the mark's address; none while it loads or when it failed.
    std::shared_ptr<const platform::CapturedImage> mark;
};

struct WeatherPanelLayout {
    Size size;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    Drawing content;
    // The attribution link, only with a legal page; the "Settings…" link.
    std::optional<Rect> legalLink;
    Rect settingsLink;
    // The mark's address for the appearance, when there is one.
    std::optional<std::string> markAddress;
};

// The pure half of the weather popup's root view: the place, the conditions with the day's high
// and low and the next hours, or "Weather" with the status line; a divider; the attribution
// link (the mark's picture once loaded, its text until then) and "Settings…". 16 pt around, at least 300 pt wide, on the theme's popup background.
// Frames in the popup's space, origin top left.
namespace WeatherPanelRoot {

inline constexpr double padding = 16;
inline constexpr double minWidth = 300;
inline constexpr double statusWidth = 280;
inline constexpr double markHeight = 12;

// The attribution mark's address for the appearance; none without a legal page to link to.
std::optional<std::string> markAddress(const WeatherPanelValues& values, const ThemeStyle& style);

WeatherPanelLayout layout(const WeatherPanelValues& values, const ThemeStyle& style, bool reduceTransparency,
                          TemperatureUnit unit, const Measure& measure, const std::string& locale,
                          const std::string& timeZone);

// The status line shown without a report.
std::string statusText(const TaskbarWeather::Status& status);
// The hour of the day in the locale ("3 PM", "15시").
std::string hourText(Date date, const std::string& locale, const std::string& timeZone);
// `text` broken at spaces into lines no wider than `width` (a longer word stands alone).
std::vector<std::string> wrapped(const std::string& text, const FontSpec& font, double width, const Measure& measure);

}  // namespace WeatherPanelRoot

}  // namespace tamsel
