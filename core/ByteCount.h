#pragma once

#include <cstdint>
#include <string>

namespace tamsel {

// Byte counts as the platform's byte-count formatter writes them: the unit grows with the
// count, KB without decimals, MB with one, GB and above with two, trailing zeros dropped,
// units localized.
namespace ByteCount {

// `memory` counts in steps of 1024 (memory sizes), `file` in steps of 1000 (file sizes, rates).
enum class Style { file, memory };

std::string string(int64_t bytes, Style style);

}  // namespace ByteCount

}  // namespace tamsel
