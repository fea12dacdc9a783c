#include "core/WindowTitle.h"

#include "core/Text.h"

namespace tamsel::WindowTitle {

std::string prefixWithinBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // Whether a character ends at the cut depends on the few code points after it (a mark, a
    // joiner): the boundaries are found in a window a little past the cut and nothing beyond.
    const std::vector<size_t> bounds = Text::graphemeBoundaries(text.substr(0, maxBytes + 32));
    size_t cut = 0;
    for (const size_t at : bounds)
        if (at <= maxBytes) cut = at;
    if (cut == 0) {
        // One character longer than the limit: its whole code points that fit.
        cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(text.substr(0, cut));
}

std::string bounded(std::string_view title) { return prefixWithinBytes(title, byteLimit); }

std::string isolated(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 6);
    out += "\u2068";
    out += text;
    out += "\u2069";
    return out;
}

}  // namespace tamsel::WindowTitle
