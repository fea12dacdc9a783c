/*
 * Turns the program's colours into Qt's and applies them to widgets. `systemPalette` derives a
 * `SurfacePalette` from an appearance or from fixed colours, `qPalette` maps such a palette onto
 * Qt's roles, and `dressSurface` sets the mapped palette on a root widget. It first makes sure of
 * the application-wide style, which is what draws from that palette.
 */
#include "platform/host/QtSurfaceLook.h"

#include <algorithm>

#include <QApplication>
#include <QWidget>

#include "platform/host/SurfaceStyle.h"

namespace tamsel::host {

QColor qColor(const Color& c) {
    // 1.2 becomes 1 and -0.1 becomes 0; Qt would take an opacity outside the range as an invalid
    // colour.
    const auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.opacity));
}

QPalette qPalette(const SurfacePalette& p) {
    QPalette result;
    // Some colours serve two roles: a visited link looks like a fresh one, and tooltips share the
    // base and text of fields.
    const std::pair<QPalette::ColorRole, Color> roles[] = {
        {QPalette::Window, p.window},
        {QPalette::WindowText, p.windowText},
        {QPalette::Base, p.base},
        {QPalette::AlternateBase, p.alternateBase},
        {QPalette::Text, p.text},
        {QPalette::Button, p.button},
        {QPalette::ButtonText, p.buttonText},
        {QPalette::BrightText, p.isDark() ? Color::white() : Color::black()},
        {QPalette::Highlight, p.highlight},
        {QPalette::HighlightedText, p.highlightedText},
        {QPalette::PlaceholderText, p.placeholderText},
        {QPalette::Link, p.link},
        {QPalette::LinkVisited, p.link},
        {QPalette::ToolTipBase, p.base},
        {QPalette::ToolTipText, p.text},
        {QPalette::Light, p.light},
        {QPalette::Midlight, p.midlight},
        {QPalette::Mid, p.mid},
        {QPalette::Dark, p.dark},
        {QPalette::Shadow, p.shadow},
    };
    // Given no group, `setColor` writes the active, inactive and disabled groups alike, so the
    // disabled overrides below must come after this loop.
    for (const auto& [role, colour] : roles) result.setColor(role, qColor(colour));
    const QColor dimmed = qColor(p.disabledText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, dimmed);
    // A selection in a disabled widget loses the highlight colour too.
    result.setColor(QPalette::Disabled, QPalette::Highlight, qColor(p.mid));
    return result;
}

void dressSurface(QWidget& root, const SurfacePalette& palette) {
    useSurfaceStyle();
    root.setPalette(qPalette(palette));
}

SurfacePalette systemPalette(const platform::Appearance* appearance, platform::ColorScheme scheme) {
    const bool dark = scheme == platform::ColorScheme::dark;
    // The fixed accent is the same in both schemes, and no field colour is given, which leaves
    // that choice to `make`.
    if (!appearance)
        return SurfacePalette::make({dark ? Color::grey(0.2) : Color::grey(0.93), dark ? Color::white(0.85) : Color::black(0.85),
                                     Color::rgb255(0, 122, 255), std::nullopt});
    using platform::SemanticColor;
    // The four go by position: window, label, accent, then field background.
    return SurfacePalette::make({appearance->semanticColor(SemanticColor::windowBackground, scheme),
                                 appearance->semanticColor(SemanticColor::label, scheme),
                                 appearance->accentColor(scheme),
                                 appearance->semanticColor(SemanticColor::controlBackground, scheme)});
}

void useSurfaceStyle() {
    // A `SurfaceStyle` already in place is kept, so repeated calls do not restyle every widget.
    // The application takes ownership of the new one.
    if (!dynamic_cast<SurfaceStyle*>(QApplication::style())) QApplication::setStyle(new SurfaceStyle);
}

}  // namespace tamsel::host
