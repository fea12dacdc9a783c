/*
 * Sits as an event filter on the popup's root view, which it keeps at its own size. Middle-button
 * releases and right-button presses are offered to the hooks first, and the root view receives
 * whatever they did not handle.
 */
#include "app/windows/views/PopupHostingView.h"

#include <QMouseEvent>

#include "app/taskbar/ViewMenus.h"

namespace tamsel {

PopupHosting::PopupHosting(const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), menus_(*platform.menus), screens_(platform.screens) {}

void PopupHosting::adopt(QWidget* root) {
    root_ = root;
    root_->installEventFilter(this);
    root_->setGeometry(rect());
}

void PopupHosting::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Null until adopt has run, so an earlier resize has nothing to pass on; adopt sets the
    // geometry itself.
    if (root_) root_->setGeometry(rect());
}

bool PopupHosting::eventFilter(QObject* watched, QEvent* event) {
    if (watched != root_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only the middle button; the extra buttons are not forwarded.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && onMiddleClick) {
            onMiddleClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton || !menuForRightClick) return false;
        auto menu = menuForRightClick();
        if (!menu) return false;
        const Point at = ViewMenus::screenPoint(root_->mapToGlobal(mouse->position()), screens_);
        // The popup may be rebuilt while the menu is open, and this view go with it.
        if (ViewMenus::popUp(*this, menus_, std::move(*menu), at) && onMenuClosed) onMenuClosed();
        // Withholds the press from the root view, even when this view is gone and onMenuClosed was
        // skipped.
        return true;
    }
    return false;
}

}  // namespace tamsel
