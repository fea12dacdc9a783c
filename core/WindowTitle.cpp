#include "core/WindowTitle.h"

#include "core/Text.h"

#include <algorithm>
#include <vector>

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

std::optional<std::pair<size_t, size_t>> middleCut(std::string_view text, double width,
                                                   const std::function<double(std::string_view)>& widthOf,
                                                   std::optional<double> fullWidth) {
    const double full = fullWidth ? *fullWidth : widthOf(text);
    if (full <= width) return std::nullopt;
    const std::vector<size_t> bounds = Text::graphemeBoundaries(text);
    const size_t count = bounds.size() - 1;
    // `kept` characters split around the ellipsis, the extra one in front.
    auto parts = [&](size_t kept) { return std::pair{bounds[(kept + 1) / 2], bounds[count - kept / 2]}; };
    auto fits = [&](size_t kept) {
        const auto [head, tail] = parts(kept);
        std::string cut(text.substr(0, head));
        cut += "\u2026";
        cut += text.substr(tail);
        return widthOf(cut) <= width;
    };
    // From the share of the width that fits, a step or two to the longest cut that fits.
    size_t kept = std::min(count - 1, static_cast<size_t>(static_cast<double>(count) * width / full));
    if (fits(kept)) {
        while (kept + 1 < count && fits(kept + 1)) ++kept;
    } else {
        while (kept > 0 && !fits(--kept)) {
        }
    }
    return parts(kept);
}

std::string middleTruncated(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf, std::optional<double> fullWidth) {
    const auto cut = middleCut(text, width, widthOf, fullWidth);
    if (!cut) return std::string(text);
    std::string out(text.substr(0, cut->first));
    out += "\u2026";
    out += text.substr(cut->second);
    return out;
}

namespace {

constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";

bool isIsolateInitiator(std::string_view text, size_t at) {
    // LEFT-TO-RIGHT, RIGHT-TO-LEFT and FIRST STRONG ISOLATE: E2 81 A6 ... E2 81 A8.
    return text.compare(at, 2, "\xE2\x81") == 0 && at + 2 < text.size() &&
           static_cast<unsigned char>(text[at + 2]) >= 0xA6 && static_cast<unsigned char>(text[at + 2]) <= 0xA8;
}

// The length of the paragraph separator at `at` (CR LF counts as one), or 0. A separator ends
// every isolate and embedding open before it, the one around the title too.
size_t paragraphSeparatorAt(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\r') return text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    if (byte == '\n' || (byte >= 0x1C && byte <= 0x1E)) return 1;
    if (text.compare(at, 2, "\xC2\x85") == 0) return 2;  // NEXT LINE
    if (text.compare(at, 3, "\u2029") == 0) return 3;     // PARAGRAPH SEPARATOR
    return 0;
}

}  // namespace

std::string isolated(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 6);
    out += firstStrongIsolate;
    // Isolates the title opened itself: a closing isolate beyond them would end the one around
    // the title, and one left open would take what follows the title into it.
    size_t open = 0;
    const auto closeAll = [&] {
        for (; open > 0; --open) out += popDirectionalIsolate;
        out += popDirectionalIsolate;
    };
    for (size_t at = 0; at < text.size();) {
        if (isIsolateInitiator(text, at)) {
            ++open;
        } else if (text.compare(at, 3, popDirectionalIsolate) == 0) {
            if (open == 0) {
                at += 3;  // stray: it would close the title's own isolate early
                continue;
            }
            --open;
        } else if (const size_t separator = paragraphSeparatorAt(text, at)) {
            closeAll();
            out += text.substr(at, separator);
            out += firstStrongIsolate;
            at += separator;
            continue;
        }
        out += text[at++];
    }
    closeAll();
    return out;
}

}  // namespace tamsel::WindowTitle
