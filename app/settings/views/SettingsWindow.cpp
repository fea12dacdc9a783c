/*
 * Places a fixed-size window on the main display and converts between Qt's top-left coordinates
 * and bottom-left ones. The first show builds the view and centres the window; later ones reuse
 * both, and each call ends by raising and activating the window.
 */
#include "app/settings/views/SettingsWindow.h"

#include <cmath>

#include "app/settings/SettingsMetrics.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/settings/views/SettingsView.h"
#include "platform/Screens.h"
#include "platform/WindowShadow.h"

#include <QVBoxLayout>

namespace tamsel {

SettingsWindow::SettingsWindow(SettingsContext context) : QWidget(nullptr), context_(std::move(context)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Titled, closable and miniaturizable; never resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The window server's shadow and edge, as every window of the Mac has.
    setProperty(platform::windowHasShadowProperty, true);
}

// Zero when no screen is listed. Both conversions below measure from the first listed screen's
// height.
double SettingsWindow::primaryHeight() const {
    const auto screens = context_.platform.screens->screens();
    return screens.empty() ? 0 : screens.front().frame.height();
}

Rect SettingsWindow::frame() const {
    const QRect g = geometry();
    // With a primary height of 1080, y 200 and height 580, the bottom edge lies at 1080 - 200 -
    // 580 = 300.
    return {static_cast<double>(g.x()), primaryHeight() - g.y() - g.height(), static_cast<double>(g.width()),
            static_cast<double>(g.height())};
}

void SettingsWindow::show(const std::string& title, SettingsNavigation& navigation, AppCoordinator& coordinator) {
    using namespace SettingsMetrics;
    // view_ marks the first show, so a later call's title, navigation and coordinator go unused.
    if (!view_) {
        setWindowTitle(QString::fromStdString(title));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new SettingsView(context_, navigation, coordinator, this);
        layout->addWidget(view_);
        setFixedSize(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
        const auto screen = context_.platform.screens->mainScreen();
        // Without a main screen the area is the window's own size, which makes x and y 0.
        const Rect area = screen ? screen->visibleFrame : Rect{0, 0, windowWidth, windowHeight};
        const double x = std::round(area.midX() - windowWidth / 2);
        const double y = std::round(area.midY() - windowHeight / 2);
        setGeometry(static_cast<int>(x), static_cast<int>(primaryHeight() - y - windowHeight),
                    static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    } else if (!QWidget::isVisible()) {
        // The page comes on screen again.
        if (auto* page = view_->pageView().page()) page->refresh();
    }
    QWidget::show();
    raise();
    activateWindow();
}

}  // namespace tamsel
