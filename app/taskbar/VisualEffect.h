#pragma once

namespace tamsel {

// The platform's blurred window material, as a layer of a background. The blur is the window
// server's; this machine has none, so painters draw no pixels for it and the translucent fill
// layers stacked over it give the surface its colour.
struct VisualEffect {
    // The materials the themes use.
    enum class Material { hudWindow, popover };
    enum class Blending { behindWindow, withinWindow };

    Material material = Material::hudWindow;
    Blending blending = Blending::behindWindow;
    // The blur is always active: it does not follow the window's key state.
    bool active = true;

    friend bool operator==(const VisualEffect&, const VisualEffect&) = default;
};

}  // namespace tamsel
