#pragma once

#include <optional>
#include <string>

#include "platform/ScreenCapture.h"

namespace tamsel::sim {

// The picture a simulated application's menu-bar item draws: its glyph, centred on a clear
// ground. A template picture is black (its edges partly transparent), as the Mac asks of
// template images; a colourful one is drawn whole in colours of its own, as an application's
// icon is (a clipboard amber with a white sheet and a grey clip, a lock gold under a grey
// shackle; other glyphs filled with a red-to-blue sweep).
//
// The glyphs: "cloud", "arrow.up", "clipboard", "gauge", "memorychip", "network", "note",
// "lock" and "timer"; any other name, or none, draws a dot.
platform::CapturedImage statusItemPicture(const std::optional<std::string>& glyph, bool colourful, int width,
                                          int height);

// Whether the simulated Mac draws a glyph of that name (else a dot).
bool isStatusItemGlyph(const std::string& glyph);

}  // namespace tamsel::sim
