/*
 * Switches off updates on the given screens and watches the application's events for the first
 * paint of another window. That paint, a launched() call that finds no other window to wait for,
 * or the destructor leads to open(), which takes effect once.
 */
#include "app/program/ScreenPaintGate.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tamsel {

ScreenPaintGate::ScreenPaintGate(std::vector<QWidget*> screens) : screens_(std::move(screens)) {
    for (QWidget* screen : screens_) screen->setUpdatesEnabled(false);
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ScreenPaintGate::~ScreenPaintGate() { open(); }

bool ScreenPaintGate::isScreen(const QWidget* widget) const {
    return std::find(screens_.begin(), screens_.end(), widget) != screens_.end();
}

void ScreenPaintGate::launched() {
    // A visible window with an empty size doesn't count, as it would get no paint to open the
    // gate.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!isScreen(widget) && widget->isVisible() && !widget->size().isEmpty()) return;
    open();
}

void ScreenPaintGate::open() {
    // Several paints can each queue an open() before the first one runs; the later ones end here.
    if (open_) return;
    open_ = true;
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
    // An expose that came while updates were off is not repeated by enabling them.
    for (QWidget* screen : screens_) {
        screen->setUpdatesEnabled(true);
        if (screen->isVisible()) screen->repaint();
    }
}

bool ScreenPaintGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Not inside another window's paint: the screens paint on the next turn.
        if (widget && !isScreen(widget->window()))
            QMetaObject::invokeMethod(this, [this] { open(); }, Qt::QueuedConnection);
    }
    // The paint is only observed and goes on to its widget.
    return QObject::eventFilter(watched, event);
}

}  // namespace tamsel
