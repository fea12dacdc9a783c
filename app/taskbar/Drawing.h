#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Color.h"
#include "app/taskbar/Fill.h"
#include "app/taskbar/FontSpec.h"
#include "core/Geometry.h"
#include "platform/Icons.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// What one view draws, as plain values: the pure half of a view computes it, a painter turns
// it into pixels. Frames are in the view's own space, origin top left, y down, in points.

struct Stroke {
    Color color;
    double width = 1;  // centred on the outline
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// A hard or soft shadow under text.
struct Shadow {
    Color color;
    double radius = 0;
    double dx = 0;
    double dy = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

enum class ShapeKind {
    rectangle,
    roundedRectangle,  // continuous corners of `cornerRadius`
    capsule,
    circle,
    xpStartTab,  // XPStartShape
};

struct ShapeItem {
    Rect frame;
    ShapeKind shape = ShapeKind::rectangle;
    double cornerRadius = 0;
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;
    // Added to every colour of fill and stroke (negative darkens).
    double brightness = 0;
    friend bool operator==(const ShapeItem&, const ShapeItem&) = default;
};

// A symbol of the symbol registry, centred in its frame.
struct SymbolItem {
    Rect frame;
    std::string name;
    FontSpec font;
    Fill fill;
    // Lights the symbol's layers from the middle of its base outwards up to this share (0...1);
    // the rest shows faint. None: all lit.
    std::optional<double> variableValue = std::nullopt;
    friend bool operator==(const SymbolItem&, const SymbolItem&) = default;
};

enum class TextAlignment { leading, center, trailing };

// One line of text, centred vertically in its frame.
struct TextItem {
    Rect frame;
    std::string text;
    FontSpec font;
    Color color;
    TextAlignment alignment = TextAlignment::leading;
    // Too long for the frame: cut at the end with an ellipsis (after any shrinking).
    bool truncatesTail = false;
    // Too long for the frame: shrink down to this fraction of the font size first.
    double minimumScaleFactor = 1;
    std::optional<Shadow> shadow;
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

// A platform image (a symbol or a file's icon) or a captured bitmap.
using ImageSource = std::variant<platform::Image, std::shared_ptr<const platform::CapturedImage>>;

// An image stretched to its frame.
struct ImageItem {
    Rect frame;
    ImageSource image;
    // Drawn as a mask filled with `tint` instead of in its own colours.
    bool isTemplate = false;
    Color tint;
    double opacity = 1;
    // Scaled around the frame's centre.
    double scale = 1;
    friend bool operator==(const ImageItem&, const ImageItem&) = default;
};

// How a part of a layer meets what the layer holds already.
enum class LayerBlend {
    normal,
    // Erases the layer where the part has ink.
    destinationOut,
};

// One shape or symbol of a layer.
struct LayerPart {
    std::variant<ShapeItem, SymbolItem> item;
    LayerBlend blend = LayerBlend::normal;
    // Drawn only inside this rectangle.
    std::optional<Rect> clip = std::nullopt;
    friend bool operator==(const LayerPart&, const LayerPart&) = default;
};

// Parts composed on a layer of their own, which is then laid over what lies below as one
// picture, so that an erasing part cuts only through the layer.
struct LayerItem {
    std::vector<LayerPart> parts;
    friend bool operator==(const LayerItem&, const LayerItem&) = default;
};

using DrawItem = std::variant<ShapeItem, SymbolItem, TextItem, ImageItem, LayerItem>;

// A change drawn over time instead of at once, with the ease-out curve.
struct Transition {
    double duration = 0;  // seconds
    friend bool operator==(const Transition&, const Transition&) = default;
};

struct Drawing {
    Size size;
    // The whole view's opacity.
    double opacity = 1;
    // Back to front.
    std::vector<DrawItem> items;
    // What assistive technologies read for the view; empty for none.
    std::string accessibilityLabel;

    template <class T>
    std::vector<T> itemsOf() const {
        std::vector<T> result;
        for (const auto& item : items)
            if (const auto* value = std::get_if<T>(&item)) result.push_back(*value);
        return result;
    }

    friend bool operator==(const Drawing&, const Drawing&) = default;
};

// `inner` centred in `outer`.
Rect centered(Size inner, const Rect& outer);

// Everything painting the drawing may touch, in its own space, with room to spare: strokes,
// badges and glyph ink can reach past its size; text is clipped to it.
Rect paintedBounds(const Drawing& drawing);

// The drawing at `progress` (0 to 1, already eased) of the way from `from` to `to`: sizes,
// frames, colours, opacities and scales move in a straight line where both drawings hold the
// same kinds of item in the same order; anything else shows `to` at once.
Drawing interpolated(const Drawing& from, const Drawing& to, double progress);

}  // namespace tamsel
