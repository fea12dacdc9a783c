#include "app/taskbar/ViewMenus.h"

#include <QObject>
#include <QPointer>

#include "app/taskbar/BarPlacement.h"
#include "core/ScreenGeometry.h"

namespace tamsel::ViewMenus {

namespace {

void holdWeakly(std::vector<platform::MenuItem>& items, const QPointer<const QObject>& view) {
    for (auto& item : items) {
        holdWeakly(item.submenu, view);
        if (!item.handler) continue;
        item.handler = [view, handler = std::move(item.handler)] {
            if (view) handler();
        };
    }
}

}  // namespace

Point screenPoint(QPointF global, const platform::Screens* screens) {
    const double primaryHeight = screens ? BarPlacement::primaryHeight(screens->screens()) : 0;
    return ScreenGeometry::flip(Point{global.x(), global.y()}, primaryHeight);
}

bool popUp(const QObject& view, platform::MenuPresenter& menus, platform::Menu menu, Point location) {
    const QPointer<const QObject> held(&view);
    holdWeakly(menu.items, held);
    menus.popUp(menu, location);
    return !held.isNull();
}

}  // namespace tamsel::ViewMenus
