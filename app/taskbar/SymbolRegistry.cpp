/*
 * Turns symbol names into glyphs of an icon font and paints them as filled outlines. A name is
 * looked up by binary search in a table fixed at compile time, and `contains`, `glyph`, `bounds`
 * and `draw` all rest on that one lookup, so they agree on which names exist. Measuring and
 * drawing build the same font and take the same tight rectangle, so a measured size matches what
 * is painted. The list of drawn names is the only thing drawing changes in the registry.
 */
#include "app/taskbar/SymbolRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tamsel {

namespace {

constexpr const char* fontFile = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
constexpr const char* fontFamily = "FontAwesome";

// Sorted by name. The icon font has no glyph for some shapes; the nearest one stands in.
constexpr auto table = std::to_array<std::pair<std::string_view, char32_t>>({
    {"accessibility", 0xf29a},
    {"antenna.radiowaves.left.and.right", 0xf012},
    {"app.dashed", 0xf096},
    {"arrow.clockwise", 0xf01e},
    {"arrow.down.right.and.arrow.up.left", 0xf066},
    {"arrow.triangle.2.circlepath", 0xf021},
    {"battery.75", 0xf241},
    {"bell.badge", 0xf0f3},
    {"bolt.fill", 0xf0e7},
    {"checkmark.circle.fill", 0xf058},
    {"chevron.down", 0xf078},
    {"chevron.left", 0xf053},
    {"chevron.right", 0xf054},
    {"chevron.up", 0xf077},
    {"circle", 0xf10c},
    {"circle.lefthalf.filled", 0xf042},
    {"clock", 0xf017},
    {"clock.arrow.circlepath", 0xf1da},
    {"cloud.bolt.rain.fill", 0xf0e7},
    {"cloud.drizzle.fill", 0xf043},
    {"cloud.fill", 0xf0c2},
    {"cloud.fog.fill", 0xf0c2},
    {"cloud.heavyrain.fill", 0xf043},
    {"cloud.moon.fill", 0xf0c2},
    {"cloud.rain.fill", 0xf043},
    {"cloud.snow.fill", 0xf2dc},
    {"cloud.sun", 0xf0c2},
    {"cloud.sun.fill", 0xf0c2},
    {"computermouse", 0xf245},
    {"display", 0xf108},
    {"doc", 0xf016},
    {"dock.rectangle", 0xf2d0},
    {"ellipsis", 0xf141},
    {"ellipsis.circle", 0xf141},
    {"exclamationmark.triangle.fill", 0xf071},
    {"folder", 0xf07b},
    {"gearshape", 0xf013},
    {"globe", 0xf0ac},
    {"hand.raised", 0xf256},
    {"internaldrive", 0xf0a0},
    {"key.fill", 0xf084},
    {"keyboard", 0xf11c},
    {"light.max", 0xf185},
    {"line.3.horizontal", 0xf0c9},
    {"list.bullet.rectangle", 0xf022},
    {"lock", 0xf023},
    {"lock.circle", 0xf023},
    {"lock.fill", 0xf023},
    {"macwindow", 0xf2d0},
    {"macwindow.on.rectangle", 0xf2d2},
    {"magnifyingglass", 0xf002},
    {"mic.fill", 0xf130},
    {"minus", 0xf068},
    {"minus.circle", 0xf056},
    {"moon", 0xf186},
    {"moon.fill", 0xf186},
    {"moon.stars.fill", 0xf186},
    {"network", 0xf0e8},
    {"network.badge.shield.half.filled", 0xf132},
    {"paintpalette", 0xf1fc},
    {"person.2", 0xf0c0},
    {"person.crop.circle", 0xf2bd},
    {"person.crop.rectangle.stack", 0xf2bb},
    {"person.fill", 0xf007},
    {"photo", 0xf03e},
    {"play.circle", 0xf144},
    {"power", 0xf011},
    {"powerplug.fill", 0xf1e6},
    {"printer", 0xf02f},
    {"questionmark", 0xf128},
    {"rectangle.and.hand.point.up.left", 0xf25a},
    {"rectangle.bottomhalf.inset.filled", 0xf2d2},
    {"rectangle.bottomthird.inset.filled", 0xf2d0},
    {"rectangle.on.rectangle", 0xf24d},
    {"rectangle.portrait.and.arrow.right", 0xf08b},
    {"rectangle.split.3x1", 0xf0db},
    {"snowflake", 0xf2dc},
    {"speaker.slash.fill", 0xf026},
    {"speaker.wave.1.fill", 0xf027},
    {"speaker.wave.2", 0xf028},
    {"speaker.wave.2.fill", 0xf028},
    {"speaker.wave.3.fill", 0xf028},
    {"square", 0xf096},
    {"square.grid.2x2", 0xf009},
    {"square.grid.3x3", 0xf00a},
    {"square.on.square", 0xf24d},
    {"sun.max", 0xf185},
    {"sun.max.fill", 0xf185},
    {"switch.2", 0xf1de},
    {"trash", 0xf1f8},
    {"wave.3.right", 0xf09e},
    {"waveform.path.ecg", 0xf21e},
    {"wifi", 0xf1eb},
    {"wifi.slash", 0xf05e},
    {"wrench.and.screwdriver", 0xf0ad},
    {"xmark", 0xf00d},
});
// An entry out of order stops the build, because the binary search could then miss names. Views
// compare character by character and a prefix comes first, so "cloud.sun" stands before
// "cloud.sun.fill". Equal neighbours pass this check; the search would return the first of them.
static_assert(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));

// The search lands on the first entry not less than `name`, which need not be a match: "cloud"
// lands on "cloud.bolt.rain.fill" and is rejected by the comparison. A name after the last entry
// gives `end`, which must be ruled out before the entry is read.
std::optional<char32_t> find(std::string_view name) {
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const auto& entry, std::string_view key) { return entry.first < key; });
    if (it != table.end() && it->first == name) return it->second;
    return std::nullopt;
}

// The family of the icon font, registered from its file once; fontconfig knows it by the same
// family name when the file cannot be added.
QString iconFamily() {
    // Worked out at the first call and kept for the life of the program, the fallback included, so
    // the file is tried once.
    static const QString family = [] {
        // Qt answers -1 when it cannot load the file; the list then stays empty and the fixed
        // family name is used.
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(fontFile));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        return families.isEmpty() ? QString::fromUtf8(fontFamily) : families.first();
    }();
    return family;
}

// The count of 1 is needed: `glyph` is a single code point with no terminating zero after it.
QString glyphText(char32_t glyph) { return QString::fromUcs4(&glyph, 1); }

}  // namespace

SymbolRegistry& SymbolRegistry::shared() {
    static SymbolRegistry registry(false);
    return registry;
}

bool SymbolRegistry::contains(std::string_view name) const { return find(name).has_value(); }

std::optional<char32_t> SymbolRegistry::glyph(std::string_view name) const { return find(name); }

// The views point at string literals, so they stay valid as long as the program runs.
std::vector<std::string_view> SymbolRegistry::names() const {
    std::vector<std::string_view> result;
    for (const auto& entry : table) result.push_back(entry.first);
    return result;
}

QFont SymbolRegistry::font(const FontSpec& spec) const {
    QFont result(iconFamily());
    // Qt takes whole pixel sizes above zero. The size is rounded, halves away from zero, and held
    // at 1 or more: 12.5 gives 13 and 0.3 gives 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size))));
    // Keeps Qt from taking a missing glyph from some other font.
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

QRectF SymbolRegistry::bounds(std::string_view name, const FontSpec& spec) const {
    const auto code = glyph(name);
    if (!code) return {};
    // The rectangle is relative to the text origin on the baseline, not to a frame, so its top is
    // usually negative.
    return QFontMetricsF(font(spec)).tightBoundingRect(glyphText(*code));
}

bool SymbolRegistry::draw(QPainter& painter, std::string_view name, const QRectF& frame, const FontSpec& spec,
                          const QBrush& brush) {
    const auto code = glyph(name);
    if (!code) return false;
    const QFont iconFont = font(spec);
    const QString text = glyphText(*code);
    // The ink's centre is measured from the baseline origin, so subtracting it from the frame's
    // centre gives the origin to draw at. With a frame centred on (20, 20) and ink centred on (7,
    // -6), the origin is (13, 26) and the ink's middle falls on (20, 20).
    const QRectF tight = QFontMetricsF(iconFont).tightBoundingRect(text);
    // Place the glyph's ink, not its advance box, in the middle of the frame.
    const QPointF origin(frame.center().x() - tight.center().x(), frame.center().y() - tight.center().y());
    // Drawn as an outline, so that `brush` fills the glyph, gradients included, whatever pen the
    // painter holds.
    QPainterPath path;
    path.addText(origin, iconFont, text);
    painter.fillPath(path, brush);
    // A name drawn twice is listed twice, in drawing order.
    if (records_) drawn_.emplace_back(name);
    return true;
}

}  // namespace tamsel
