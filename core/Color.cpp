/*
 * Shifts colour components within their range: 0.9 brightened by 0.2 stops at 1, opacity
 * unchanged.
 */
#include "core/Color.h"

#include <algorithm>

namespace tamsel {

Color Color::brightened(double amount) const {
    const auto shift = [amount](double component) { return std::clamp(component + amount, 0.0, 1.0); };
    return {shift(red), shift(green), shift(blue), opacity};
}

}  // namespace tamsel
