#pragma once

#include "platform/Material.h"

namespace tamsel {

// The platform's blurred window material, as a layer of a background. The window server blurs
// and tints what lies behind the window (`MaterialBackdrop` paints it).
struct VisualEffect {
    // The materials the themes use.
    using Material = platform::Material;
    enum class Blending { behindWindow, withinWindow };

    Material material = Material::hudWindow;
    Blending blending = Blending::behindWindow;
    // The blur is always active: it does not follow the window's key state.
    bool active = true;

    friend bool operator==(const VisualEffect&, const VisualEffect&) = default;
};

}  // namespace tamsel
