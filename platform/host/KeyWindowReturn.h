#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tamsel::host {

// Gives the keys back, as the Mac does, to the window of the program that had them before a
// modal window (an alert, a file panel) showed, once that window is answered; where that window
// is gone, or none had them, to the program's window in front (the one that showed or became key
// last of those still shown). `note` as the modal window shows; `handBack` as it is answered,
// while it still shows: once it hides the window system has given the keys to no window and may
// refuse a change dated before that.
class KeyWindowReturn {
public:
    // `isOwn` tells the modal windows this return serves (its alerts, its panels): never noted.
    explicit KeyWindowReturn(bool (*isOwn)(const QWidget*));
    ~KeyWindowReturn();
    KeyWindowReturn(const KeyWindowReturn&) = delete;
    KeyWindowReturn& operator=(const KeyWindowReturn&) = delete;

    // Notes the key window and its focus, unless the key window is one of its own modal windows
    // (then the one noted before stays).
    void note();
    // Activates the noted window with its focus where it was, if it still shows; else the window
    // in front.
    void handBack();

private:
    class Front;
    QWidget* frontmost() const;
    bool (*isOwn_)(const QWidget*);
    std::unique_ptr<Front> front_;  // none without an application object
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace tamsel::host
