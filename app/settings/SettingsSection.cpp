#include "app/settings/SettingsSection.h"

#include <algorithm>

#include "app/settings/SettingsMetrics.h"

namespace tamsel::SettingsSection {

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

}  // namespace tamsel::SettingsSection
