#include "platform/sim/StatusItemGlyph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace tamsel::sim {

namespace {

// Each glyph is a signed distance, in the glyph's unit square (y downward): negative inside,
// positive outside. Shapes are joined by the smaller distance.
using Shape = std::function<double(double x, double y)>;

double circle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double box(double x, double y, double cx, double cy, double hw, double hh) {
    const double dx = std::abs(x - cx) - hw, dy = std::abs(y - cy) - hh;
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
}

double line(double x, double y, double ax, double ay, double bx, double by, double width) {
    const double px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const double t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - vx * t, py - vy * t) - width / 2;
}

double outline(double distance, double width) { return std::abs(distance) - width / 2; }

constexpr double stroke = 0.13;

double arrow(double x, double y, double cx, double top, double bottom, bool up) {
    const double tip = up ? top : bottom, back = up ? top + 0.22 : bottom - 0.22;
    return std::min({line(x, y, cx, top, cx, bottom, stroke), line(x, y, cx, tip, cx - 0.17, back, stroke),
                     line(x, y, cx, tip, cx + 0.17, back, stroke)});
}

const std::map<std::string, Shape>& glyphs() {
    static const std::map<std::string, Shape> shapes = {
        {"cloud",
         [](double x, double y) {
             return std::min({circle(x, y, 0.33, 0.6, 0.19), circle(x, y, 0.54, 0.46, 0.25),
                              circle(x, y, 0.74, 0.62, 0.17), box(x, y, 0.53, 0.7, 0.3, 0.09)});
         }},
        {"arrow.up", [](double x, double y) { return arrow(x, y, 0.5, 0.15, 0.85, true); }},
        {"clipboard",
         [](double x, double y) {
             return std::min(outline(box(x, y, 0.5, 0.56, 0.27, 0.34), stroke), box(x, y, 0.5, 0.22, 0.14, 0.07));
         }},
        {"gauge",
         [](double x, double y) {
             return std::min({box(x, y, 0.22, 0.7, 0.08, 0.15), box(x, y, 0.5, 0.55, 0.08, 0.3),
                              box(x, y, 0.78, 0.62, 0.08, 0.23)});
         }},
        {"memorychip",
         [](double x, double y) {
             double pins = 1;
             for (const double px : {0.3, 0.5, 0.7})
                 pins = std::min({pins, box(x, y, px, 0.2, 0.04, 0.08), box(x, y, px, 0.8, 0.04, 0.08)});
             return std::min(box(x, y, 0.5, 0.5, 0.32, 0.2), pins);
         }},
        {"network",
         [](double x, double y) {
             return std::min(arrow(x, y, 0.32, 0.15, 0.85, true), arrow(x, y, 0.68, 0.15, 0.85, false));
         }},
        {"note",
         [](double x, double y) {
             return std::min({outline(box(x, y, 0.5, 0.5, 0.3, 0.36), stroke), line(x, y, 0.33, 0.4, 0.67, 0.4, stroke),
                              line(x, y, 0.33, 0.6, 0.6, 0.6, stroke)});
         }},
        {"lock",
         [](double x, double y) {
             const double shackle = y < 0.5 ? outline(circle(x, y, 0.5, 0.42, 0.18), stroke) : 1.0;
             return std::min(box(x, y, 0.5, 0.68, 0.28, 0.19), shackle);
         }},
        {"timer",
         [](double x, double y) {
             return std::min({outline(circle(x, y, 0.5, 0.56, 0.32), stroke), line(x, y, 0.5, 0.56, 0.5, 0.36, stroke),
                              box(x, y, 0.5, 0.12, 0.09, 0.04)});
         }},
    };
    return shapes;
}

double dot(double x, double y) { return circle(x, y, 0.5, 0.5, 0.3); }

// One coloured part of a colourful picture, shaded from `top` at the glyph's top to `bottom` at
// its foot (0xRRGGBB).
struct Paint {
    Shape shape;
    uint32_t top;
    uint32_t bottom;
};

// A colourful picture is drawn whole, as an application's own icon is: filled parts in their
// own colours that read at a tray's size, where an outline would be a speck. Glyphs without a
// drawing of their own are filled with a red-to-blue sweep.
std::vector<Paint> colourfulPaints(const std::optional<std::string>& glyph, const Shape& shape) {
    if (glyph == "clipboard")
        return {{[](double x, double y) { return box(x, y, 0.5, 0.56, 0.3, 0.37) - 0.04; }, 0xE39B3Bu, 0xB5641Cu},
                {[](double x, double y) { return box(x, y, 0.5, 0.6, 0.19, 0.24); }, 0xFFFFFFu, 0xEDEFF2u},
                {[](double x, double y) {
                     return std::min({line(x, y, 0.38, 0.5, 0.62, 0.5, 0.07), line(x, y, 0.38, 0.63, 0.62, 0.63, 0.07),
                                      line(x, y, 0.38, 0.76, 0.54, 0.76, 0.07)});
                 },
                 0x4A90E2u, 0x2F6FC0u},
                {[](double x, double y) { return box(x, y, 0.5, 0.2, 0.16, 0.08) - 0.03; }, 0x7B8594u, 0x4E5663u}};
    if (glyph == "lock")
        return {{[](double x, double y) { return y < 0.55 ? outline(circle(x, y, 0.5, 0.4, 0.2), 0.14) : 1.0; },
                 0xB9C0CAu, 0x7D8693u},
                {[](double x, double y) { return box(x, y, 0.5, 0.68, 0.3, 0.22) - 0.04; }, 0xF7C948u, 0xD98A1Bu},
                {[](double x, double y) {
                     return std::min(circle(x, y, 0.5, 0.63, 0.06), box(x, y, 0.5, 0.72, 0.025, 0.08));
                 },
                 0x6B3F0Eu, 0x6B3F0Eu}};
    return {{shape, 0xFF5A4Eu, 0x3D7BFFu}};
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}

}  // namespace

bool isStatusItemGlyph(const std::string& glyph) { return glyphs().count(glyph) > 0; }

platform::CapturedImage statusItemPicture(const std::optional<std::string>& glyph, bool colourful, int width,
                                          int height) {
    platform::CapturedImage img;
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    platform::Pixels pixels(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
    // The glyph stands in a square of 80 % of the shorter side: a menu-bar item is as wide as
    // its icon and a little more.
    const double side = std::min(img.width, img.height) * 0.8;
    const double left = (img.width - side) / 2, top = (img.height - side) / 2;
    const auto found = glyph ? glyphs().find(*glyph) : glyphs().end();
    const Shape shape = found != glyphs().end() ? found->second : Shape(dot);
    // A template is its glyph in black; a colourful picture its parts, back to front.
    const std::vector<Paint> paints = colourful ? colourfulPaints(found != glyphs().end() ? glyph : std::nullopt, shape)
                                                : std::vector<Paint>{{shape, 0x000000u, 0x000000u}};
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px) {
            const double x = (px + 0.5 - left) / side, y = (py + 0.5 - top) / side;
            // Premultiplied while the parts are laid over each other.
            double alpha = 0, red = 0, green = 0, blue = 0;
            for (const Paint& paint : paints) {
                // Edge pixels are covered by the part of a pixel inside the shape.
                const double coverage = std::clamp(0.5 - paint.shape(x, y) * side, 0.0, 1.0);
                if (coverage <= 0) continue;
                const uint32_t colour = mix(paint.top, paint.bottom, std::clamp(y, 0.0, 1.0));
                red = ((colour >> 16) & 0xFF) * coverage + red * (1 - coverage);
                green = ((colour >> 8) & 0xFF) * coverage + green * (1 - coverage);
                blue = (colour & 0xFF) * coverage + blue * (1 - coverage);
                alpha = coverage + alpha * (1 - coverage);
            }
            const auto a = static_cast<uint32_t>(std::lround(alpha * 255));
            if (a == 0) continue;
            const auto channel = [alpha](double value) {
                return static_cast<uint32_t>(std::clamp(std::lround(value / alpha), 0L, 255L));
            };
            pixels[static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)] =
                a << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    img.pixels = std::move(pixels);
    return img;
}

}  // namespace tamsel::sim
