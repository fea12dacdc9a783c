/*
 * Builds a modal, frameless window whose palette and accent are fixed at construction, paints its
 * rounded ground on each paint event, and tells `onAnswer` before Qt closes it.
 */
#include "platform/host/SystemDialog.h"

#include <QPainter>

#include "platform/WindowShadow.h"
#include "platform/host/AccentButton.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/RoundedWindow.h"

namespace tamsel::host {

SystemDialog::SystemDialog(const platform::Appearance* appearance)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      palette_(systemPalette(appearance, platform::colorSchemeOf(appearance))),
      accent_(AccentButton::fill(appearance, palette_)) {
    setWindowTitle("Tamsel");
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty(platform::windowHasShadowProperty, true);
    RoundedWindow::keepCorners(*this, cornerRadius);
    dressSurface(*this, palette_);
}

void SystemDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedWindow::paintGround(painter, this, QRectF(rect()), cornerRadius, palette().color(QPalette::Window));
}

void SystemDialog::done(int result) {
    // Must come first: QDialog::done hides the window.
    if (onAnswer) onAnswer();
    QDialog::done(result);
}

}  // namespace tamsel::host
