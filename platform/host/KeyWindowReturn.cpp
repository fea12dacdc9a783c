#include "platform/host/KeyWindowReturn.h"

#include <QApplication>
#include <QEvent>

namespace tamsel::host {

// The program's window that showed or became key last, of those that take the keys.
class KeyWindowReturn::Front final : public QObject {
public:
    explicit Front(bool (*isOwn)(const QWidget*)) : isOwn_(isOwn) { qApp->installEventFilter(this); }
    ~Front() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    QPointer<QWidget> last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            const Qt::WindowType kind = window->windowType();
            if (window->isWindow() && (kind == Qt::Window || kind == Qt::Dialog) &&
                !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                !window->testAttribute(Qt::WA_ShowWithoutActivating) && !isOwn_(window))
                last = window;
        }
        return false;
    }

private:
    bool (*isOwn_)(const QWidget*);
};

KeyWindowReturn::KeyWindowReturn(bool (*isOwn)(const QWidget*))
    : isOwn_(isOwn), front_(qApp ? std::make_unique<Front>(isOwn) : nullptr) {}

KeyWindowReturn::~KeyWindowReturn() = default;

void KeyWindowReturn::note() {
    // The window system tells of a window made key only later: while it tells of none, the key
    // window is the one put in front last. Just after a modal window closed, the key window may
    // still be that one: the window to give the keys back to stays the one from before it.
    QWidget* key = QApplication::activeWindow();
    if (!key && front_) key = front_->last;
    if (key && key->isVisible() && !isOwn_(key)) {
        window_ = key;
        focus_ = key->focusWidget();
    }
}

void KeyWindowReturn::handBack() {
    QWidget* window = window_;
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    // Set before the window system makes the window key, so the keys go there once it is.
    if (QWidget* focus = focus_; focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tamsel::host
