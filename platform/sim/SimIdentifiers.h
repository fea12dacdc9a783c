#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Identifiers.h"

namespace tamsel::sim {

// Identifiers in a fixed sequence, so that what a test stores is the same on every run: the
// n-th one made is 00000000-0000-4000-8000-<n in 12 hexadecimal digits>, a version-4 form.
class SimIdentifiers final : public platform::Identifiers {
public:
    Uuid makeUuid() override {
        const uint64_t n = next_.fetch_add(1) + 1;
        Uuid u;
        u.bytes[6] = 0x40;
        u.bytes[8] = 0x80;
        for (size_t i = 0; i < 6; ++i) u.bytes[15 - i] = static_cast<uint8_t>(n >> (8 * i));
        return u;
    }
    uint64_t made() const { return next_.load(); }

private:
    std::atomic<uint64_t> next_{0};
};

}  // namespace tamsel::sim
