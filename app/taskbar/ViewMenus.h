#pragma once

#include <memory>

#include <QPointF>

#include "core/Geometry.h"
#include "platform/Menu.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

class QObject;
class QWidget;

namespace tamsel {

// Menus opened from a view's handler.
namespace ViewMenus {

// Where a menu opened at a point of a view is asked for: the view's global point turned into
// screen coordinates as every menu opened at a point is (`MenuPoint::fromGlobal`).
Point screenPoint(QPointF global, const platform::Screens* screens);

// Shows the menu at `location` (screen coordinates). The menu runs its own event loop, in which
// the view may go: its items then do nothing. A window closed meanwhile is let go only once the
// event that opened the menu is done, so its view still acts for a choice made in it. Tells
// whether the view is still there when the menu has closed.
bool popUp(const QWidget& view, platform::MenuPresenter& menus, platform::Menu menu, Point location);

// Deletes `object` once the event being delivered is done and no menu or alert opened meanwhile
// still runs. Qt runs a deferred deletion in whichever loop turns next, and a menu's loop may turn
// while the window that opened it is still delivering the press: the deletion waits for the menu
// or alert to go first.
void deleteWhenNoMenuRuns(QObject& object);

// The one way a view that may open a menu or an alert (or holds one that may) goes while the
// program runs, never a plain `delete` or `deleteLater`: hidden at once, deleted as
// `deleteWhenNoMenuRuns` says. A menu may stay open while its view's owner lets the view go.
void letGo(QWidget& view);
// The same for what owns such views without being one (a bar with its panel): it goes whole,
// once its views may. Null is nothing to let go.
void letGo(std::shared_ptr<void> owner);

}  // namespace ViewMenus

}  // namespace tamsel
