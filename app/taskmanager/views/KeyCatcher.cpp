#include "app/taskmanager/views/KeyCatcher.h"

#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace tamsel {

namespace {

std::optional<KeyCatcher::Key> keyOf(int key) {
    switch (key) {
    case Qt::Key_Home: return KeyCatcher::Key::home;
    case Qt::Key_End: return KeyCatcher::Key::end;
    case Qt::Key_PageUp: return KeyCatcher::Key::pageUp;
    case Qt::Key_PageDown: return KeyCatcher::Key::pageDown;
    default: return std::nullopt;
    }
}

// The top-level widget an event goes to, whether it is addressed to a widget or to the
// native window that carries one.
const QObject* windowOf(const QObject* receiver) {
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) return widget->window();
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
        return window;
    }
    return nullptr;
}

}  // namespace

KeyCatcher::KeyCatcher(QWidget* anchor) : anchor_(anchor) { qApp->installEventFilter(this); }

KeyCatcher::~KeyCatcher() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isActive) return false;
    const QObject* eventWindow = windowOf(watched);
    const QObject* ownWindow = anchor_ ? anchor_->window() : nullptr;
    // Both absent goes on, as the monitor compares window to window.
    if ((eventWindow == nullptr) != (ownWindow == nullptr)) return false;
    if (eventWindow && eventWindow != ownWindow) return false;
    const auto key = keyOf(static_cast<QKeyEvent*>(event)->key());
    if (!key) return false;
    onKey(*key);
    return true;
}

}  // namespace tamsel
