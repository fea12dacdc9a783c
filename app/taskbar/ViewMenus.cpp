#include "app/taskbar/ViewMenus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "app/shell/support/MenuPoint.h"

namespace tamsel::ViewMenus {

namespace {

void holdWeakly(std::vector<platform::MenuItem>& items, const QPointer<const QWidget>& view) {
    for (auto& item : items) {
        holdWeakly(item.submenu, view);
        if (!item.handler) continue;
        item.handler = [view, handler = std::move(item.handler)] {
            if (view) handler();
        };
    }
}

// Holds what is let go until its views may go.
class Held final : public QObject {
public:
    explicit Held(std::shared_ptr<void> owner) : owner_(std::move(owner)) {}

private:
    std::shared_ptr<void> owner_;
};

}  // namespace

Point screenPoint(QPointF global, const platform::Screens* screens) {
    return MenuPoint::fromGlobal({global.x(), global.y()}, screens);
}

bool popUp(const QWidget& view, platform::MenuPresenter& menus, platform::Menu menu, Point location) {
    const QPointer<const QWidget> held(&view);
    holdWeakly(menu.items, held);
    menus.popUp(menu, location);
    return !held.isNull();
}

void deleteWhenNoMenuRuns(QObject& object) {
    QWidget* running = QApplication::activePopupWidget();
    if (!running) running = QApplication::activeModalWidget();
    if (!running) {
        object.deleteLater();
        return;
    }
    // A menu or alert goes once its loop ended and its handler ran, back in the event that opened it.
    QObject::connect(running, &QObject::destroyed, &object, [&object] { deleteWhenNoMenuRuns(object); });
}

void letGo(QWidget& view) {
    view.hide();
    deleteWhenNoMenuRuns(view);
}

void letGo(std::shared_ptr<void> owner) {
    if (owner) deleteWhenNoMenuRuns(*new Held(std::move(owner)));
}

}  // namespace tamsel::ViewMenus
