#pragma once

#include <optional>
#include <string>

namespace tamsel {

namespace JumpList {

// The file path of a window's document attribute: none for no or empty text, a text starting
// with "/" unchanged, the percent-decoded path of a "file:" URL (none when empty), none for
// anything else.
std::optional<std::string> documentPath(const std::optional<std::string>& text);

}  // namespace JumpList

}  // namespace tamsel
