#include "core/ResourceMeterText.h"

#include <cmath>
#include <cstdio>

namespace tamsel::ResourceMeterText {

std::string percent(std::optional<double> fraction) {
    // A value that is no number has nothing to show either.
    if (!fraction || !std::isfinite(*fraction)) return "\u2014";
    char text[64];
    // Adding 0.0 turns a rounded -0 into 0.
    std::snprintf(text, sizeof text, "%.0f%%", std::round(*fraction * 100) + 0.0);
    return text;
}

std::string cpuAndMemory(std::optional<double> cpu, std::optional<double> memory) {
    return percent(cpu) + " \u00B7 " + percent(memory);
}

}  // namespace tamsel::ResourceMeterText
