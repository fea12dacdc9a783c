#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Hash.h"

namespace tamsel {

// A 128-bit identifier written in upper case, 8-4-4-4-12 hexadecimal digits.
struct Uuid {
    std::array<uint8_t, 16> bytes{};

    // A random version-4 identifier.
    static Uuid random();
    // Accepts either case; anything but the 36-character form is refused.
    static std::optional<Uuid> parse(std::string_view text);
    std::string string() const;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace tamsel

template <>
struct std::hash<tamsel::Uuid> {
    size_t operator()(const tamsel::Uuid& u) const noexcept {
        size_t h = 0;
        for (auto b : u.bytes) tamsel::hashCombine(h, b);
        return h;
    }
};
