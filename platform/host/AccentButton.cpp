/*
 * Paints the default button as a rounded face in a given fill with white text, and leaves a button
 * that is not the default to the style. The fill is fixed at construction, so a later change of
 * accent does not reach an existing button.
 */
#include "platform/host/AccentButton.h"

#include <QPainter>

#include "platform/host/QtSurfaceLook.h"

namespace tamsel::host {

namespace {
constexpr double cornerRadius = 5;
}  // namespace

AccentButton::AccentButton(const QString& title, QColor fill, QWidget* parent)
    : QPushButton(title, parent), fill_(fill) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

QColor AccentButton::fill(const platform::Appearance* appearance, const SurfacePalette& palette) {
    const platform::ColorScheme scheme = platform::colorSchemeOf(appearance);
    const Color accent = appearance ? appearance->accentColor(scheme) : Color::rgb255(0, 122, 255);
    const Color face = SurfaceColors::readable(SurfaceColors::over(accent, palette.window), Color::white());
    return qColor(face);
}

void AccentButton::paintEvent(QPaintEvent* event) {
    // Asked at each paint, so the look follows a later `setDefault`.
    if (!isDefault()) return QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insets the face on each side: a button of 82 by 24 gets a face of 79 by 21.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(Qt::NoPen);
    QColor colour = isDown() ? fill_.darker(120) : fill_;
    if (!isEnabled()) colour.setAlphaF(0.45f);
    painter.setBrush(colour);
    painter.drawRoundedRect(face, cornerRadius, cornerRadius);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 170));
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace tamsel::host
