#include "app/taskbar/ViewMenus.h"

#include <QPointer>
#include <QWidget>

#include "app/taskbar/BarPlacement.h"
#include "core/ScreenGeometry.h"

namespace tamsel::ViewMenus {

namespace {

// Shown: neither gone nor in a window that closed.
bool shows(const QPointer<const QWidget>& view) { return view && view->window()->isVisible(); }

void holdWeakly(std::vector<platform::MenuItem>& items, const QPointer<const QWidget>& view) {
    for (auto& item : items) {
        holdWeakly(item.submenu, view);
        if (!item.handler) continue;
        item.handler = [view, handler = std::move(item.handler)] {
            if (shows(view)) handler();
        };
    }
}

}  // namespace

Point screenPoint(QPointF global, const platform::Screens* screens) {
    const double primaryHeight = screens ? BarPlacement::primaryHeight(screens->screens()) : 0;
    return ScreenGeometry::flip(Point{global.x(), global.y()}, primaryHeight);
}

bool popUp(const QWidget& view, platform::MenuPresenter& menus, platform::Menu menu, Point location) {
    const QPointer<const QWidget> held(&view);
    holdWeakly(menu.items, held);
    menus.popUp(menu, location);
    return !held.isNull();
}

}  // namespace tamsel::ViewMenus
