#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarItem.h"
#include "core/TaskbarMetrics.h"
#include "platform/Icons.h"

namespace tamsel {

// The Dock's badge texts: standardized application path -> the text on its tile.
using DockBadgeTexts = std::map<std::string, std::string>;

// One quick-launch, application or window button of the bar. It draws from what the bar's
// root view gives it and keeps no state: background for hover, press and the active item, the
// icon with the Dock's badge, an optional title, and the theme's running mark.
struct TaskbarButtonView {
    TaskbarItem item;
    ThemeStyle style;
    TaskbarMetrics metrics;
    TaskbarEdge edge = TaskbarEdge::bottom;
    bool showLabel = false;
    bool hovered = false;
    bool pressed = false;
    bool dragging = false;
    // The width the bar's layout gives labelled buttons; 0 or less means the metrics' width.
    double labeledWidth = 0;
    DockBadgeTexts badges;

    // The button's width along a horizontal bar: a launcher is a small icon, a labelled
    // button as wide as the layout says.
    double baseWidth() const;
    // Across a vertical bar the button spans the bar less 4 points and stands baseWidth - 2 tall.
    Size size() const;
    double iconSide() const;
    // The windows11 press shrinks the icon.
    double iconScale() const;
    double iconOpacity() const;
    // A dragged button is drawn faded.
    double opacity() const;

    ShapeItem background() const;
    // The running mark of the pill and underline themes; none when not running.
    std::optional<ShapeItem> indicator() const;

    // The badge text as shown: up to three characters, else three bullets.
    std::optional<std::string> badgeText() const;
    // Reads the full badge text: "%@ notifications".
    std::optional<std::string> badgeAccessibilityLabel() const;
    // The key of an application in the Dock's badges: its path, standardized as a file URL's.
    static std::string badgeKey(const std::string& appPath);

    // `icon` is the workspace's icon for the item's application path.
    Drawing drawing(const Measure& measure, const platform::Image& icon) const;
    // How a change from `previous` is drawn: the active state eases over 0.12 s, the press
    // scale of the icon over 0.1 s.
    std::optional<Transition> transition(const TaskbarButtonView& previous) const;

    friend bool operator==(const TaskbarButtonView&, const TaskbarButtonView&) = default;
};

}  // namespace tamsel
