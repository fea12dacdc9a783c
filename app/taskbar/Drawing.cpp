/*
 * Blends one drawing into another and works out how far a drawing's paint can reach. Blending
 * pairs items by position, so it needs lists of the same length with the same item types in the
 * same order; otherwise the target is used as it is. Within a pair, numbers and colours move
 * gradually, while properties that cannot be blended take the target's value at once. The painted
 * bounds start from the drawing's own size and grow by what each item may draw outside its frame.
 */
#include "app/taskbar/Drawing.h"

#include <algorithm>
#include <type_traits>

namespace tamsel {

// An inner size larger than `outer` hangs over evenly on both sides, which the glyph bounds rely
// on.
Rect centered(Size inner, const Rect& outer) {
    return Rect(outer.minX() + (outer.width() - inner.width) / 2, outer.minY() + (outer.height() - inner.height) / 2,
                inner.width, inner.height);
}

namespace {

Rect grown(const Rect& r, double by) { return r.insetBy(-by, -by); }

// A glyph's ink is centred in its frame at the font's size, whatever the frame's.
Rect glyphBounds(const Rect& frame, double fontSize) {
    // Allows a square of twice the font size: a 16 pt glyph in a 20 × 20 frame gets 32 × 32, 6
    // beyond each side. The union keeps a larger frame whole.
    const double side = 2 * fontSize;
    return frame.united(centered({side, side}, frame));
}

Rect itemBounds(const ShapeItem& shape) { return grown(shape.frame, shape.stroke ? shape.stroke->width : 0); }
Rect itemBounds(const SymbolItem& symbol) { return glyphBounds(symbol.frame, symbol.font.size); }
Rect itemBounds(const TextItem& text) { return text.frame; }
Rect itemBounds(const ImageItem& image) {
    // A scale below 1 counts as 1, so the bounds never become smaller than the image's frame.
    const double scale = std::max(image.scale, 1.0);
    const Rect scaled = centered({image.frame.width() * scale, image.frame.height() * scale}, image.frame);
    // The scaled height stands in for a font size, so a 24 × 24 image at scale 1 reserves 48 × 48.
    return glyphBounds(scaled, scaled.height());
}
Rect itemBounds(const LayerItem& layer) {
    Rect bounds;
    for (const auto& part : layer.parts)
        bounds = bounds.united(std::visit([](const auto& item) { return itemBounds(item); }, part.item));
    return grown(bounds, 1);
}

// Gives `a` at 0 and `b` at 1; 10 to 20 at 0.25 gives 12.5. The overloads below all come down to
// this.
double mix(double a, double b, double t) { return a + (b - a) * t; }

Rect mix(const Rect& a, const Rect& b, double t) {
    return Rect(mix(a.origin.x, b.origin.x, t), mix(a.origin.y, b.origin.y, t), mix(a.size.width, b.size.width, t),
                mix(a.size.height, b.size.height, t));
}

Color mix(const Color& a, const Color& b, double t) {
    return {mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t), mix(a.opacity, b.opacity, t)};
}

// Gradients move stop by stop when they have as many stops; otherwise they change at once.
template <class G>
G mixGradient(const G& a, const G& b, double t) {
    if (a.stops.size() != b.stops.size()) return b;
    // Starting from `b` means everything but the stops' colours and locations changes at once.
    G result = b;
    for (size_t i = 0; i < result.stops.size(); ++i) {
        result.stops[i].color = mix(a.stops[i].color, b.stops[i].color, t);
        result.stops[i].location = mix(a.stops[i].location, b.stops[i].location, t);
    }
    return result;
}

Fill mix(const Fill& a, const Fill& b, double t) {
    // Different kinds of fill have nothing to pair, so the target wins. Past this check both hold
    // the same alternative, so the std::get calls on `b` cannot throw.
    if (a.index() != b.index()) return b;
    if (const auto* ca = std::get_if<Color>(&a)) return mix(*ca, std::get<Color>(b), t);
    if (const auto* la = std::get_if<LinearGradient>(&a)) return mixGradient(*la, std::get<LinearGradient>(b), t);
    // Reached only for radial gradients; a further kind of fill would need its own branch before
    // this line.
    return mixGradient(std::get<RadialGradient>(a), std::get<RadialGradient>(b), t);
}

// A fill that appears or disappears fades from or to clear.
std::optional<Fill> mix(const std::optional<Fill>& a, const std::optional<Fill>& b, double t) {
    if (a && b) return mix(*a, *b, t);
    if (!a && b && std::holds_alternative<Color>(*b)) return mix(Color::clear(), std::get<Color>(*b), t);
    if (a && !b && std::holds_alternative<Color>(*a)) return mix(std::get<Color>(*a), Color::clear(), t);
    // Covers two empty fills, and a gradient that appears or disappears: it switches at once
    // instead of fading.
    return b;
}

ShapeItem mix(const ShapeItem& a, const ShapeItem& b, double t) {
    // The copy supplies what is not blended, such as the kind of shape.
    ShapeItem r = b;
    r.frame = mix(a.frame, b.frame, t);
    r.cornerRadius = mix(a.cornerRadius, b.cornerRadius, t);
    r.fill = mix(a.fill, b.fill, t);
    // A stroke that only one side has is not faded; the result keeps whatever `b` has.
    if (a.stroke && b.stroke) r.stroke = Stroke{mix(a.stroke->color, b.stroke->color, t), mix(a.stroke->width, b.stroke->width, t)};
    r.brightness = mix(a.brightness, b.brightness, t);
    return r;
}

SymbolItem mix(const SymbolItem& a, const SymbolItem& b, double t) {
    SymbolItem r = b;
    r.frame = mix(a.frame, b.frame, t);
    r.fill = mix(a.fill, b.fill, t);
    return r;
}

TextItem mix(const TextItem& a, const TextItem& b, double t) {
    TextItem r = b;
    r.frame = mix(a.frame, b.frame, t);
    r.color = mix(a.color, b.color, t);
    return r;
}

ImageItem mix(const ImageItem& a, const ImageItem& b, double t) {
    ImageItem r = b;
    r.frame = mix(a.frame, b.frame, t);
    r.tint = mix(a.tint, b.tint, t);
    r.opacity = mix(a.opacity, b.opacity, t);
    r.scale = mix(a.scale, b.scale, t);
    return r;
}

// Layers take the new state at once.
LayerItem mix(const LayerItem&, const LayerItem& b, double) { return b; }

}  // namespace

Drawing interpolated(const Drawing& from, const Drawing& to, double progress) {
    // Returning the target itself at the end avoids any rounding left over from blending.
    if (progress >= 1 || from.items.size() != to.items.size()) return to;
    // Checks all pairs before blending, so one mismatch switches the whole drawing and never
    // leaves it half blended.
    for (size_t i = 0; i < to.items.size(); ++i)
        if (from.items[i].index() != to.items[i].index()) return to;

    Drawing result = to;
    result.size = {mix(from.size.width, to.size.width, progress), mix(from.size.height, to.size.height, progress)};
    result.opacity = mix(from.opacity, to.opacity, progress);
    for (size_t i = 0; i < to.items.size(); ++i) {
        result.items[i] = std::visit(
            [&](const auto& target) -> DrawItem {
                using T = std::decay_t<decltype(target)>;
                // The index check above guarantees that the item in `from` holds T, so this
                // std::get cannot throw.
                return mix(std::get<T>(from.items[i]), target, progress);
            },
            to.items[i]);
    }
    return result;
}

Rect paintedBounds(const Drawing& drawing) {
    Rect bounds(0, 0, drawing.size.width, drawing.size.height);
    for (const auto& item : drawing.items) {
        // Text is clipped to the drawing.
        if (std::holds_alternative<TextItem>(item)) continue;
        // The union only extends the bounds, so items lying wholly inside the drawing do not
        // change them.
        bounds = bounds.united(std::visit([](const auto& value) { return itemBounds(value); }, item));
    }
    // Antialiasing and rounding to whole pixels.
    return grown(bounds, 2);
}

}  // namespace tamsel
