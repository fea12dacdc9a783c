#pragma once

#include <cstdint>
#include <optional>

#include "core/Color.h"
#include "core/SurfacePalette.h"
#include "core/TaskbarEnums.h"
#include "platform/Appearance.h"

namespace tamsel {

// A colour of the Task Manager: fixed sRGB, or one of the system's colours that follow the
// appearance by themselves, at an opacity.
struct TaskManagerColor {
    enum class Source : uint8_t { fixed, windowBackground, controlBackground, separator, label, secondaryLabel, accent };

    Source source = Source::fixed;
    Color color;         // the fixed colour
    double opacity = 1;  // a factor on a system colour's own opacity

    static TaskManagerColor fixed(Color color) { return {Source::fixed, color, 1}; }
    static TaskManagerColor system(Source source, double opacity = 1) { return {source, Color::clear(), opacity}; }
    TaskManagerColor withOpacity(double factor) const;
    // The colour to paint in a scheme.
    Color resolved(const platform::Appearance& appearance, platform::ColorScheme scheme) const;

    friend bool operator==(const TaskManagerColor&, const TaskManagerColor&) = default;
};

// Every colour, radius and style switch of the Task Manager, chosen from the taskbar's theme,
// whether the taskbar is shown, and the scheme in effect. Built afresh for each redraw.
struct TaskManagerLook {
    enum class Kind : uint8_t { mac, modern, flat, glass, classic };
    enum class Navigation : uint8_t { segmented, sidebar, underlineTabs, classicTabs };
    enum class PerformanceLayout : uint8_t { stacked, sideList };

    Kind kind = Kind::mac;
    Navigation navigation = Navigation::segmented;
    PerformanceLayout performanceLayout = PerformanceLayout::stacked;
    std::optional<platform::ColorScheme> scheme;  // none: follow the system
    TaskManagerColor windowBackground;
    TaskManagerColor contentBackground;
    TaskManagerColor foreground;
    TaskManagerColor secondary;
    TaskManagerColor accent;
    TaskManagerColor border;
    TaskManagerColor headerBackground;
    TaskManagerColor selection;
    TaskManagerColor hover;
    double cornerRadius = 0;
    bool heatMap = false;
    bool statusBar = false;
    TaskManagerColor graphBackground;
    std::optional<TaskManagerColor> graphGrid;  // none: no grid lines
    TaskManagerColor graphLine;
    TaskManagerColor graphFill;

    TaskManagerLook(TaskbarTheme theme, bool taskbarShown, platform::ColorScheme colorScheme);

    // The palette of the window's own Qt widgets (the search field, the buttons, the scroll
    // bar): its background, text and accent, with the content's background for fields, in the
    // look's scheme or else `systemScheme`.
    SurfacePalette palette(const platform::Appearance& appearance, platform::ColorScheme systemScheme) const;

    friend bool operator==(const TaskManagerLook&, const TaskManagerLook&) = default;
};

}  // namespace tamsel
