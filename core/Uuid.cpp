/*
 * Creates, reads and writes 128-bit identifiers; string and parse walk the bytes in the same
 * order, so a written identifier reads back as the same value.
 */
#include "core/Uuid.h"

#include <random>

namespace tamsel {

Uuid Uuid::random() {
    // Each thread seeds its own generator on first use, so calls need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    Uuid u;
    for (size_t i = 0; i < 16; i += 8) {
        const uint64_t word = generator();
        for (size_t j = 0; j < 8; ++j) u.bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    // Version 4 goes in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xFF
    // becomes 0x4F and 0xBF.
    u.bytes[6] = static_cast<uint8_t>((u.bytes[6] & 0x0F) | 0x40);
    u.bytes[8] = static_cast<uint8_t>((u.bytes[8] & 0x3F) | 0x80);
    return u;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Uuid u;
    size_t byte = 0;
    // The digit groups between hyphens have even lengths, so i + 1 stays inside the text and the
    // 32 digits fill exactly 16 bytes.
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        u.bytes[byte++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return u;
}

std::string Uuid::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace tamsel
