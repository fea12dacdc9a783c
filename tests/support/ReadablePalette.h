#pragma once

#include <gtest/gtest.h>

#include "core/SurfacePalette.h"

namespace tamsel::test {

// Every text of a palette stands out from its ground by at least 4.5 : 1 (the highlight's text
// and links too, and an empty field's hint); dimmed text is fainter than text but still seen.
inline ::testing::AssertionResult readable(const SurfacePalette& p) {
    using SurfaceColors::contrast;
    const struct {
        const char* what;
        Color ink;
        Color ground;
        double least;
    } pairs[] = {
        {"window text", p.windowText, p.window, 4.5},  {"field text", p.text, p.base, 4.5},
        {"button text", p.buttonText, p.button, 4.5},  {"highlighted text", p.highlightedText, p.highlight, 4.5},
        {"link", p.link, p.window, 4.5},               {"placeholder", p.placeholderText, p.base, 4.5},
        {"dimmed text", p.disabledText, p.window, 2},
    };
    for (const auto& pair : pairs)
        if (contrast(pair.ink, pair.ground) < pair.least)
            return ::testing::AssertionFailure() << pair.what << " stands out only " << contrast(pair.ink, pair.ground)
                                                 << " : 1";
    if (contrast(p.disabledText, p.window) >= contrast(p.windowText, p.window))
        return ::testing::AssertionFailure() << "dimmed text is no fainter than text";
    for (const Color& c : {p.window, p.base, p.button, p.highlight, p.text, p.windowText})
        if (c.opacity != 1) return ::testing::AssertionFailure() << "a translucent colour";
    return ::testing::AssertionSuccess();
}

}  // namespace tamsel::test
