#include "app/taskbar/ViewMenus.h"

#include <QPointer>
#include <QWidget>

#include "app/taskbar/BarPlacement.h"
#include "core/ScreenGeometry.h"

namespace tamsel::ViewMenus {

namespace {

// Still there: not gone, and not in a window that closed since the menu opened.
bool stays(const QPointer<const QWidget>& view, bool wasShown) {
    return view && (!wasShown || view->window()->isVisible());
}

void holdWeakly(std::vector<platform::MenuItem>& items, const QPointer<const QWidget>& view, bool wasShown) {
    for (auto& item : items) {
        holdWeakly(item.submenu, view, wasShown);
        if (!item.handler) continue;
        item.handler = [view, wasShown, handler = std::move(item.handler)] {
            if (stays(view, wasShown)) handler();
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
    holdWeakly(menu.items, held, view.window()->isVisible());
    menus.popUp(menu, location);
    return !held.isNull();
}

}  // namespace tamsel::ViewMenus
