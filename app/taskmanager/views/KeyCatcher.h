#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tamsel {

// Catches Home, End, Page Up and Page Down for one window before its focused widget sees them:
// an application-wide event filter that answers only key presses meant for the anchor's
// window, and swallows only those four keys (with any modifiers) while active.
class KeyCatcher : public QObject {
public:
    enum class Key { home, end, pageUp, pageDown };

    // Installs the filter on the application; removed when the catcher goes.
    explicit KeyCatcher(QWidget* anchor);
    ~KeyCatcher() override;
    KeyCatcher(const KeyCatcher&) = delete;
    KeyCatcher& operator=(const KeyCatcher&) = delete;

    bool isActive = false;
    std::function<void(Key)> onKey = [](Key) {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> anchor_;
};

}  // namespace tamsel
