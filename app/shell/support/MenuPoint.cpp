/*
 * Mirrors a point vertically using the first listed display's height; a missing or empty display
 * list gives height 0.
 */
#include "app/shell/support/MenuPoint.h"

#include "core/ScreenGeometry.h"

namespace tamsel::MenuPoint {

Point fromGlobal(Point global, const platform::Screens* screens) {
    const auto all = screens ? screens->screens() : std::vector<platform::Screen>{};
    return ScreenGeometry::flip(global, all.empty() ? 0 : all.front().frame.height());
}

}  // namespace tamsel::MenuPoint
