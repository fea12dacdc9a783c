/*
 * Brightens or darkens a fill of any kind by returning a changed copy.
 */
#include "app/taskbar/Fill.h"

#include <type_traits>

namespace tamsel {

namespace {
std::vector<GradientStop> brightenedStops(std::vector<GradientStop> stops, double amount) {
    for (auto& stop : stops) stop.color = stop.color.brightened(amount);
    return stops;
}
}  // namespace

Fill brightened(const Fill& fill, double amount) {
    if (amount == 0) return fill;
    return std::visit(
        [amount](const auto& value) -> Fill {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Color>) {
                return value.brightened(amount);
            } else {
                // Both gradient kinds come here, so each needs a member `stops`; their points and
                // radii are copied unchanged.
                T copy = value;
                copy.stops = brightenedStops(copy.stops, amount);
                return copy;
            }
        },
        fill);
}

}  // namespace tamsel
