/*
 * Reads version texts into numbers and compares them. isNewer puts both texts through parse, which
 * hands each piece between full stops to component; one bad piece rejects the whole text, and
 * isNewer then answers false.
 */
#include "core/UpdateCheck.h"

#include <algorithm>
#include <limits>

namespace tamsel::UpdateCheck {

namespace {

// A run of ASCII digits of any length (leading zeros included) within the 64-bit range.
std::optional<int64_t> component(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    constexpr int64_t maximum = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before the multiplication, because signed overflow is undefined. The bound is
        // exact: the largest 64-bit value itself still passes.
        if (value > (maximum - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<std::vector<int64_t>> parse(std::string_view version) {
    std::vector<int64_t> components;
    size_t from = 0;
    while (true) {
        const size_t dot = version.find('.', from);
        const auto value = component(version.substr(from, dot == std::string_view::npos ? dot : dot - from));
        // The size test refuses a fifth component. A trailing full stop, as in "1.2.", leaves an
        // empty last piece, which component refuses.
        if (!value || components.size() == 4) return std::nullopt;
        components.push_back(*value);
        if (dot == std::string_view::npos) return components;
        from = dot + 1;
    }
}

bool isNewer(std::string_view candidate, std::string_view baseline) {
    const auto a = parse(candidate);
    const auto b = parse(baseline);
    if (!a || !b) return false;
    const size_t n = std::max(a->size(), b->size());
    for (size_t i = 0; i < n; ++i) {
        // Padding with 0 makes "1.2" and "1.2.0" equal, so neither is newer, while "1.10" beats
        // "1.9" because 10 > 9.
        const int64_t x = i < a->size() ? (*a)[i] : 0;
        const int64_t y = i < b->size() ? (*b)[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

}  // namespace tamsel::UpdateCheck
