#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsNavigation.h"
#include "core/Geometry.h"

namespace tamsel {

// The sidebar of the settings window: one row per page in page order, each its symbol centred
// in a frame of one width (so the titles line up) and its title. Frames are in the sidebar's
// top-left space.
struct SettingsSidebarRow {
    SettingsTab tab;
    std::string title;
    std::string symbol;
    Rect frame;
    Rect symbolFrame;
    Rect titleFrame;
    bool selected = false;
};

namespace SettingsSidebar {

std::vector<SettingsSidebarRow> rows(SettingsTab selected);
// The page whose row holds the point; none in the empty part below the rows.
std::optional<SettingsTab> tabAt(const Point& point);
// What a pick in the sidebar does to the shown page: a row selects its page, a pick of
// nothing keeps the page.
void select(SettingsNavigation& navigation, std::optional<SettingsTab> picked);

}  // namespace SettingsSidebar

}  // namespace tamsel
