#pragma once

#include "platform/host/SystemDialog.h"

#include <string>
#include <vector>

#include "platform/AlertPresenter.h"
#include "platform/Appearance.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamsel::host {

// An alert's window, drawn as the Mac draws one: a rounded window with the application's icon
// (the caution sign badged with it for a warning or an error), the message in bold over the
// smaller informative text, the accessory field and the suppression checkbox under them, and
// the buttons at the bottom right, the first (default, filled with the accent) rightmost. Return
// presses the first button and Escape the one titled "Cancel". It answers with `done(index)` of
// the button pressed. While it shows it stays above the application's other windows: one shown,
// raised or activated meanwhile has the alert raised and made key again over it, as the window
// server keeps a modal alert over its application's windows (a window manager's hints would not
// do where there is none).
class AlertWindow final : public SystemDialog {
public:
    // The application that shows the alert, whose icon it carries.
    struct Application {
        std::string path;  // of its bundle
        std::string name;
    };

    AlertWindow(const platform::Alert& alert, const Application& application, const platform::Appearance* appearance);

    // In the alert's order; the first is the default.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    // The "Cancel" button, none without one.
    QPushButton* escapeButton() const { return escape_; }
    QPushButton* clickedButton() const { return clicked_; }
    QCheckBox* checkBox() const { return checkBox_; }
    QLineEdit* field() const { return field_; }
    QLabel* message() const { return message_; }
    QLabel* informative() const { return informative_; }
    QWidget* icon() const { return icon_; }
    // Whether the icon is the caution sign (with the application's badged on it).
    bool showsCaution() const { return caution_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    // Raises the alert and makes it key on the next turn of the event loop, once the window that
    // came over it is on screen.
    void keepAboveSoon();
    bool keepAboveQueued_ = false;

    std::vector<QPushButton*> buttons_;
    QPushButton* escape_ = nullptr;
    QPushButton* clicked_ = nullptr;
    QCheckBox* checkBox_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* informative_ = nullptr;
    QWidget* icon_ = nullptr;
    bool caution_ = false;
};

}  // namespace tamsel::host
