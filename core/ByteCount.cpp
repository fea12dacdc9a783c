#include "core/ByteCount.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/Localization.h"

namespace tamsel::ByteCount {

namespace {

// A whole number with a comma between groups of three digits.
std::string grouped(uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// The value rounded to `decimals` places, halves away from zero, without trailing zeros.
std::string number(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale);
    const auto whole = static_cast<uint64_t>(rounded / scale);
    auto fraction = static_cast<uint64_t>(std::llround(rounded - static_cast<double>(whole) * scale));
    std::string text = grouped(whole);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

}  // namespace

std::string string(int64_t bytes, Style style) {
    if (bytes == 0) return tr("Zero KB");
    const std::string sign = bytes < 0 ? "-" : "";
    const uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
    const double base = style == Style::memory ? 1024.0 : 1000.0;
    if (static_cast<double>(magnitude) < base) {
        if (magnitude == 1) return sign + tr("1 byte");
        return trf("%@ bytes", {sign + grouped(magnitude)});
    }
    static constexpr std::array<const char*, 5> units = {"%@ KB", "%@ MB", "%@ GB", "%@ TB", "%@ PB"};
    double value = static_cast<double>(magnitude) / base;
    size_t unit = 0;
    // A value that rounds up to the next step is written in the next unit ("1 MB", not "1,024 KB").
    const auto decimalsOf = [](size_t u) { return u == 0 ? 0 : u == 1 ? 1 : 2; };
    while (unit + 1 < units.size()) {
        const double scale = std::pow(10.0, decimalsOf(unit));
        if (std::round(value * scale) / scale < base) break;
        value /= base;
        ++unit;
    }
    return trf(units[unit], {sign + number(value, decimalsOf(unit))});
}

}  // namespace tamsel::ByteCount
