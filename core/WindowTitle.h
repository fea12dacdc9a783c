#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tamsel {

// Titles another application gives the shell (a window's, a menu-bar item's, an entry of its
// Dock menu): what of them is kept, and how each is drawn among other text.
namespace WindowTitle {

// The most of a title the shell keeps: one of millions of characters would cost measuring and
// drawing out of all proportion, and no one reads past the first few thousand.
inline constexpr size_t byteLimit = 4096;

// The longest start of the text of at most `maxBytes` bytes that ends where a character ends;
// reads only a little past `maxBytes`, whatever the text's size. A first character longer than
// that (a letter under thousands of marks) is cut after its last whole code point.
std::string prefixWithinBytes(std::string_view text, size_t maxBytes);

// The title as the shell keeps it: cut to `byteLimit` where a character ends.
std::string bounded(std::string_view title);

// Where a text wider than `width` (as `widthOf` measures it) is cut around an ellipsis, whole
// characters kept on both sides: the end of the part kept in front and the start of the part kept
// behind; none when it fits whole. `fullWidth` is the whole text's width when it was measured
// already, or reckoned from part of it when that part is wider than `width`: it only guides where
// the search for the cut starts.
std::optional<std::pair<size_t, size_t>> middleCut(std::string_view text, double width,
                                                   const std::function<double(std::string_view)>& widthOf,
                                                   std::optional<double> fullWidth = std::nullopt);
// The text shortened in its middle to fit `width`, an ellipsis standing for what is left out.
std::string middleTruncated(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf,
                            std::optional<double> fullWidth = std::nullopt);

// The text isolated from the direction of what stands around it (FIRST STRONG ISOLATE ... POP
// DIRECTIONAL ISOLATE): an override, embedding or isolate it opens ends with it, a closing
// isolate it has no opening for is dropped, and each of its paragraphs is isolated alike, so no
// mark inside it reaches what follows. Its own direction follows its first strong letter.
std::string isolated(std::string_view text);

}  // namespace WindowTitle

}  // namespace tamsel
