#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/tray/HiddenIconsModel.h"

namespace tamsel {

struct HiddenIconsLayout {
    Size size;
    int columns = 1;
    int rows = 0;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    Drawing content;
    // Each entry's cell, in entry order.
    std::vector<std::pair<HiddenIconsModel::Entry, Rect>> cells;

    // The entry whose cell holds the point; none between cells.
    const HiddenIconsModel::Entry* entryAt(Point p) const;
};

// The pure half of the hidden-icons popup's root view: a grid of at most five columns of 34 pt
// cells, 2 pt apart, inside an 8 pt inset on the theme's popup background; each cell holds its
// entry's picture at 18 pt and takes the hover fill while hovered.
namespace HiddenIconsRoot {

inline constexpr int maxColumns = 5;
inline constexpr double cellSide = 34;
inline constexpr double cellSpacing = 2;
inline constexpr double inset = 8;
inline constexpr double iconSide = 18;

HiddenIconsLayout layout(const std::vector<HiddenIconsModel::Entry>& entries, const ThemeStyle& style,
                         bool reduceTransparency, const std::optional<std::string>& hoveredID);

// The model's hover after the pointer entered or left an entry's cell: leaving clears it only
// while it still names that entry.
void hoverChange(HiddenIconsModel& model, const std::string& id, bool inside);

}  // namespace HiddenIconsRoot

}  // namespace tamsel
