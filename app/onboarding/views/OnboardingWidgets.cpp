#include "app/onboarding/views/OnboardingWidgets.h"

#include <cmath>

#include "app/settings/SettingsLook.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/SymbolRegistry.h"
#include "platform/Appearance.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/Screens.h"

#include <QLabel>
#include <QPainter>

namespace tamsel::OnboardingWidgets {

QColor color(SettingsColor color, const platform::Platform& platform) {
    return DrawingPainter::qColor(
        SettingsLook::color(color, platform.appearance->colorScheme(), *platform.appearance));
}

QFont font(double size, FontSpec::Weight weight) { return QtMeasure::systemFont({size, weight, false, false}); }

QLabel* label(const std::string& text, double size, SettingsColor ink, const platform::Platform& platform,
              QWidget* parent, FontSpec::Weight weight, bool wraps) {
    auto* result = new QLabel(QString::fromStdString(text), parent);
    result->setFont(font(size, weight));
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color(ink, platform));
    result->setPalette(palette);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wraps);
    return result;
}

void paintWindow(QWidget* window, const platform::Platform& platform) {
    host::dressSurface(*window, host::systemPalette(platform.appearance, platform.appearance->colorScheme()));
    window->setAutoFillBackground(true);
    window->setProperty(titledWindowProperty, true);
}

void centre(QWidget* window, QSize size, const platform::Platform& platform) {
    const auto screens = platform.screens->screens();
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    const auto screen = platform.screens->mainScreen();
    const Rect area = screen ? screen->visibleFrame : Rect{0, 0, double(size.width()), double(size.height())};
    const double x = std::round(area.midX() - size.width() / 2.0);
    const double y = std::round(area.midY() - size.height() / 2.0);
    // AppKit's bottom-left frame to Qt's top-left one.
    window->setGeometry(static_cast<int>(x), static_cast<int>(primaryHeight - y - size.height()), size.width(),
                        size.height());
}

SymbolView::SymbolView(std::string name, double size, QColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(color) {
    const int side = static_cast<int>(std::ceil(size * 1.25));
    setFixedSize(side, side);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolRegistry::shared().draw(painter, name_, QRectF(rect()), FontSpec{size_}, color_);
}

}  // namespace tamsel::OnboardingWidgets
