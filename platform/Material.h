#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "platform/ScreenCapture.h"

namespace tamsel::platform {

// The window server's blurred window materials (NSVisualEffectView's, blending behind the
// window): what the screen shows behind a surface, blurred and tinted.
enum class Material { hudWindow, popover };

// The colour a material lays over the blurred backdrop: hudWindow a dark grey, popover a light
// one, each letting a little of what lies behind show through.
Color materialTint(Material material);

// How far the blur of every material reaches, in points: a Gaussian of a third of it.
inline constexpr double materialBlurReach = 30;

// An opaque picture: `width` × `height` pixels 0xFFRRGGBB, rows top to bottom.
struct MaterialPicture {
    int width = 0;
    int height = 0;
    Pixels pixels;
};

// Writes the average of each `factor` × `factor` block of `from` (`width` × `height` pixels
// 0xFFRRGGBB, `fromStride` pixels a row; both sides multiples of `factor`) to one pixel of `to`
// (`toStride` pixels a row): the picture made `factor` times smaller.
void reduce(const uint32_t* from, int fromStride, int width, int height, int factor, uint32_t* to, int toStride);

// The widths of three box blurs that, run one after the other, blur as a Gaussian of standard
// deviation `sigma` pixels does; each is odd and at least 1.
std::vector<int> blurBoxes(double sigma);
// Blurs the picture in place: three box blurs across, then three down, each as wide as
// `blurBoxes` gives; the picture's edge pixels extend beyond it. O(pixels), whatever `sigma`.
void blur(MaterialPicture& picture, double sigma);
// One channel of a picture, a level (0–255) a pixel, rows top to bottom.
using LevelPlane = std::vector<uint16_t>;
// Blurs one channel of `width` × `height` levels in place, as `blur` blurs each colour.
void blur(LevelPlane& plane, int width, int height, double sigma);
// Lays `tint` over every pixel at the tint's opacity.
void tint(MaterialPicture& picture, const Color& tint);

// A material over a picture of the screen: `screen` holds a display at `scale` pixels a point
// (below 1 for a reduced copy); `frame` is a surface's place on the display in points. Gives the
// picture behind the frame, blurred and tinted by the material, one pixel a point, the frame's
// size rounded to whole points. Where the blur reaches beyond the display, its edge extends.
MaterialPicture materialBackdrop(const MaterialPicture& screen, double scale, const Rect& frame, Material material);

// What the window server composes behind a surface (the backdrop of a material that blends
// behind the window). Main thread.
class Materials {
public:
    // What lies behind one frame, watched: it stops being current when what the screen shows
    // there (or near enough for the blur to reach) changes. The watch ends with its handle.
    class Watch {
    public:
        virtual ~Watch() = default;
        // Looks at the screen now, not only at what was told so far.
        virtual bool isCurrent() = 0;
    };

    virtual ~Materials() = default;

    // The material at `frame` (points, top-left-origin global coordinates): what the screen
    // shows behind it, blurred and tinted, one opaque pixel a point. None where no display is.
    virtual std::optional<CapturedImage> backdrop(const Rect& frame, Material material) = 0;
    // Watches what lies behind `frame`. When it stops being current `changed` runs once on the
    // main thread, a moment after the change: changes in quick succession are told together,
    // and nothing runs while nothing behind the frame changes.
    virtual std::unique_ptr<Watch> watch(const Rect& frame, std::function<void()> changed) = 0;
};

}  // namespace tamsel::platform
