#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/taskbar/ClockView.h"
#include "app/taskbar/Drawing.h"
#include "app/taskbar/HitTarget.h"
#include "app/taskbar/IconButtonView.h"
#include "app/taskbar/InputSourceView.h"
#include "app/taskbar/QuickLaunchDivider.h"
#include "app/taskbar/QuickLaunchDropMarker.h"
#include "app/taskbar/QuickSettingsButtonView.h"
#include "app/taskbar/ResourceMeterView.h"
#include "app/taskbar/SearchButtonView.h"
#include "app/taskbar/ShowDesktopStrip.h"
#include "app/taskbar/StartButtonView.h"
#include "app/taskbar/TaskbarButtonView.h"
#include "app/taskbar/TrayExtraView.h"
#include "app/taskbar/WeatherButtonView.h"

namespace tamsel {

// An empty run along the bar: the 6 pt gap of the older themes.
struct GapView {
    double length = 0;
    bool vertical = false;
    friend bool operator==(const GapView&, const GapView&) = default;
};

// One child of the bar as the root view composes it: what it is, the part it reports its
// frame as, what a screen reader says, the view with its arguments, and after layout its
// frame in the bar's "taskbar" space and its drawing.
struct BarPart {
    enum class Kind {
        start,
        search,
        themeGap,
        dropMarker,
        quickLaunchButton,
        quickLaunchDivider,
        taskButton,
        overflow,
        permission,
        hiddenIcons,
        trayIcon,
        resources,
        inputSource,
        quickSettings,
        audio,
        clock,
        showDesktop,
        weather,
    };

    using View = std::variant<GapView, StartButtonView, SearchButtonView, TaskbarButtonView, QuickLaunchDropMarker,
                              QuickLaunchDivider, IconButtonView, TrayExtraView, ResourceMeterView, InputSourceView,
                              QuickSettingsButtonView, ClockView, ShowDesktopStrip, WeatherButtonView>;

    Kind kind = Kind::start;
    // None for the parts that cannot be pointed at (gap, marker, divider).
    std::optional<HitTarget> target;
    // Empty for no label of its own (the clock is read from its text).
    std::string accessibilityLabel;
    // The active application or window.
    bool selected = false;
    std::string toolTip;
    View view;
    // A fixed width across a vertical bar (Start and search); none keeps the view's own.
    std::optional<double> crossLength;

    // Filled by the layout.
    Rect frame;
    Drawing drawing;

    friend bool operator==(const BarPart&, const BarPart&) = default;
};

std::string_view toString(BarPart::Kind kind);

}  // namespace tamsel
