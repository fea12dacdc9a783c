/*
 * Works out where the parts of a card and the columns of a grid go, from sizes measured
 * beforehand; it keeps nothing between calls.
 */
#include "app/settings/SettingsSection.h"

#include <algorithm>
#include <cmath>

#include "app/settings/SettingsMetrics.h"

namespace tamsel::SettingsSection {

// With width 541, title height 16, controls 100 × 20 and 600 × 30 and no footer, the body starts
// at 24, the controls stand at 38 and 68, the second narrowed to 513, the body is 88 high and the
// card 130.
SettingsSectionLayout layout(double width, double titleHeight, const std::vector<Size>& content,
                             std::optional<double> footerHeight) {
    using namespace SettingsMetrics;
    SettingsSectionLayout result;
    result.title = {0, 0, width, titleHeight};
    const double bodyTop = titleHeight + sectionSpacing;
    const double inner = std::max(0.0, width - 2 * sectionBodyPadding);
    double y = bodyTop + sectionBodyPadding;
    for (size_t i = 0; i < content.size(); ++i) {
        if (i > 0) y += sectionBodySpacing;
        result.content.push_back({sectionBodyPadding, y, std::min(content[i].width, inner), content[i].height});
        y += content[i].height;
    }
    result.body = {0, bodyTop, width, y + sectionBodyPadding - bodyTop};
    double bottom = result.body.maxY();
    if (footerHeight) {
        result.footer = Rect{0, bottom + sectionSpacing, width, *footerHeight};
        bottom = result.footer->maxY();
    }
    result.height = bottom + sectionBottomSpace;
    return result;
}

// One spacing is added to the width because the last column has no gap after it: width 541,
// minimum 100 and spacing 10 give floor(551 / 110) = 5 columns of 100.2. A maximum of 0 means no
// upper limit.
GridColumns gridColumns(double width, double minimum, double maximum, double spacing) {
    GridColumns columns;
    if (minimum + spacing > 0)
        columns.count = std::max<size_t>(1, static_cast<size_t>(std::floor((width + spacing) / (minimum + spacing))));
    const double share = (width - static_cast<double>(columns.count - 1) * spacing) / static_cast<double>(columns.count);
    columns.width = maximum > 0 ? std::min(share, maximum) : share;
    return columns;
}

}  // namespace tamsel::SettingsSection
