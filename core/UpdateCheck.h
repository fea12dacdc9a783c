#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tamsel {

// The version rules shared by the update check and What's New. A version is one to four
// full-stop-separated runs of decimal digits, compared numerically component by component with
// missing components counting as 0.
namespace UpdateCheck {

// The components of a version, or nothing when the text is not one (signs, spaces, letters,
// empty components and components beyond the 64-bit range are not).
std::optional<std::vector<int64_t>> parse(std::string_view version);

// Whether `candidate` is strictly newer than `baseline`; false when either is not a version.
bool isNewer(std::string_view candidate, std::string_view baseline);

}  // namespace UpdateCheck

}  // namespace tamsel
