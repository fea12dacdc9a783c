#include "platform/host/KeyWindowReturn.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>

namespace tamsel::host {

// The program's windows that take the keys, in the order they showed or became key, the last in
// front.
class KeyWindowReturn::Front final : public QObject {
public:
    explicit Front(bool (*isOwn)(const QWidget*)) : isOwn_(isOwn) { qApp->installEventFilter(this); }
    ~Front() override {
        if (qApp) qApp->removeEventFilter(this);
    }

    // The one in front of those that still show; none when none does.
    QWidget* frontmost() const {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it)
            if (QWidget* window = *it; window && window->isVisible() && !window->isMinimized()) return window;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            const Qt::WindowType kind = window->windowType();
            if (window->isWindow() && (kind == Qt::Window || kind == Qt::Dialog) &&
                !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                !window->testAttribute(Qt::WA_ShowWithoutActivating) && !isOwn_(window)) {
                // Each window once, and none that went: the list stays as long as the windows.
                std::erase_if(order_, [window](const QPointer<QWidget>& w) { return !w || w == window; });
                order_.emplace_back(window);
            }
        }
        return false;
    }

private:
    bool (*isOwn_)(const QWidget*);
    std::vector<QPointer<QWidget>> order_;
};

KeyWindowReturn::KeyWindowReturn(bool (*isOwn)(const QWidget*))
    : isOwn_(isOwn), front_(qApp ? std::make_unique<Front>(isOwn) : nullptr) {}

KeyWindowReturn::~KeyWindowReturn() = default;

QWidget* KeyWindowReturn::frontmost() const { return front_ ? front_->frontmost() : nullptr; }

void KeyWindowReturn::note() {
    // Just after a modal window closed, the key window may still be that one: the window to give
    // the keys back to stays the one from before it.
    QWidget* key = QApplication::activeWindow();
    if (key && isOwn_(key)) return;
    // The window system tells of a window made key, or of one no longer key, only later: while it
    // tells of none, or of one gone (the menu that asked for the modal window), the key window is
    // the one put in front last.
    if (!key || !key->isVisible()) key = frontmost();
    window_ = key;
    focus_ = key ? key->focusWidget() : nullptr;
}

void KeyWindowReturn::handBack() {
    QWidget* window = window_;
    // Gone meanwhile: the keys go to the window in front, as when none of the program's windows
    // was key.
    if (!window || !window->isVisible()) window = frontmost();
    if (!window) return;
    window->activateWindow();
    // Set before the window system makes the window key, so the keys go there once it is.
    if (QWidget* focus = focus_; focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tamsel::host
