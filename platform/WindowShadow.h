#pragma once

namespace tamsel::platform {

// A top-level window of this program whose shadow is on (NSWindow's `hasShadow`) holds this Qt
// property true. The window server gives such a window the Mac's chrome: a soft shadow below it
// and a hairline edge around its shape, drawn outside the window's own pixels, so neither the
// window nor its views draw them.
inline constexpr const char* windowHasShadowProperty = "hasShadow";

}  // namespace tamsel::platform
