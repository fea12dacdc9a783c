#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QBrush>
#include <QFont>
#include <QRectF>

#include "app/taskbar/FontSpec.h"

class QPainter;

namespace tamsel {

// The platform's symbol images on this machine: each symbol name the program uses maps to a
// glyph of the icon font of the Debian package fonts-font-awesome. One registry serves every
// view. A registry that records keeps the name of every symbol it draws, so a test can tell
// which symbol a painter asked for; the shared one does not, as it draws for as long as the
// program runs.
class SymbolRegistry {
public:
    explicit SymbolRegistry(bool records = true) : records_(records) {}

    // The registry the program's views draw with.
    static SymbolRegistry& shared();

    // Whether a symbol of that name exists.
    bool contains(std::string_view name) const;
    // The glyph's code point in the icon font.
    std::optional<char32_t> glyph(std::string_view name) const;
    // Every name the registry knows, sorted.
    std::vector<std::string_view> names() const;

    // The icon font at the size of `font` (its weight and slant do not apply to the glyphs).
    QFont font(const FontSpec& font) const;
    // The glyph's tight bounds at that size; empty for an unknown name.
    QRectF bounds(std::string_view name, const FontSpec& font) const;
    // Fills the glyph, centred in `frame`, with `brush` and records the name. An unknown name
    // draws nothing and is not recorded; the result says whether anything was drawn.
    bool draw(QPainter& painter, std::string_view name, const QRectF& frame, const FontSpec& font, const QBrush& brush);

    const std::vector<std::string>& drawnNames() const { return drawn_; }
    void clearDrawn() { drawn_.clear(); }

private:
    bool records_;
    std::vector<std::string> drawn_;
};

}  // namespace tamsel
