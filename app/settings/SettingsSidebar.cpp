/*
 * Computes the sidebar's rows afresh from fixed metrics, and finds a clicked page through those
 * same frames, so drawing and hit testing cannot drift apart.
 */
#include "app/settings/SettingsSidebar.h"

#include "app/settings/SettingsMetrics.h"
#include "core/EnumText.h"

namespace tamsel::SettingsSidebar {

std::vector<SettingsSidebarRow> rows(SettingsTab selected) {
    using namespace SettingsMetrics;
    std::vector<SettingsSidebarRow> result;
    double y = sidebarTop;
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        SettingsSidebarRow row{tab, title(tab), std::string(symbol(tab)), {}, {}, {}, tab == selected};
        row.frame = {sidebarInset, y, sidebarWidth - 2 * sidebarInset, sidebarRowHeight};
        row.symbolFrame = {row.frame.minX() + sidebarSpacing, y, sidebarSymbolWidth, sidebarRowHeight};
        // With the present metrics the symbol spans 18 to 36 and the title 44 to 180, where the
        // row's frame ends.
        const double titleX = row.symbolFrame.maxX() + sidebarSpacing;
        row.titleFrame = {titleX, y, row.frame.maxX() - titleX, sidebarRowHeight};
        result.push_back(std::move(row));
        y += sidebarRowHeight;
    }
    return result;
}

std::optional<SettingsTab> tabAt(const Point& point) {
    // The tab passed here is arbitrary: selection sets a flag and moves no frame.
    for (const auto& row : rows(SettingsTab::general))
        if (row.frame.contains(point)) return row.tab;
    return std::nullopt;
}

void select(SettingsNavigation& navigation, std::optional<SettingsTab> picked) {
    if (picked) navigation.tab.set(*picked);
}

}  // namespace tamsel::SettingsSidebar
