#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/Geometry.h"
#include "platform/AlertPresenter.h"
#include "platform/Appearance.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/host/AlertLayout.h"
#include "platform/host/AlertWindow.h"
#include "platform/host/KeyWindowReturn.h"

class QAbstractButton;
class QLineEdit;

namespace tamsel::host {

// Alerts drawn as the Mac's, on the main display of the platform's screens (the simulated
// Mac's, which stand at the same place on this machine's screen), in the appearance's scheme
// and with the application's icon. Alerts are application-modal and come one at a time: one
// asked for while another is open waits, unseen, until the open one is answered, and each call
// runs its own event loop until its alert is answered. The window of the program that was key
// when the first of them showed gets the keys back, with its focus where it was, once the last
// is answered, if it still shows.
class QtAlerts final : public platform::AlertPresenter {
public:
    static constexpr int accessoryFieldWidth = static_cast<int>(AlertLayout::accessoryWidth);
    static constexpr int accessoryFieldHeight = static_cast<int>(AlertLayout::accessoryHeight);

    explicit QtAlerts(platform::RunLoop& mainLoop, const platform::Screens* screens = nullptr,
                      const platform::Appearance* appearance = nullptr, AlertWindow::Application application = {});
    ~QtAlerts() override;

    platform::AlertResponse runModal(const platform::Alert& alert) override;
    void presentError(std::string_view localizedDescription) override;

    // The window of an alert, its buttons in the alert's order and its text field.
    struct Box {
        std::unique_ptr<AlertWindow> box;
        std::vector<QAbstractButton*> buttons;
        QLineEdit* field = nullptr;
    };
    static Box build(const platform::Alert& alert, const AlertWindow::Application& application = {},
                     const platform::Appearance* appearance = nullptr);

    // The frame, top-left origin, of a modal window of `size`: centred across the main (first)
    // screen, its top a quarter of the way down, where the Mac shows one, and kept on that
    // screen; none without screens.
    static std::optional<Rect> placement(Size size, const std::vector<platform::Screen>& screens);
    // Moves a modal window (an alert, a file panel) of its present size to its `placement`; left
    // where it is without screens.
    static void place(QWidget& window, const std::vector<platform::Screen>& screens);

    // What the alert answers: the button pressed; unanswered (closed, or the program stopping),
    // its "Cancel" button, else its last one.
    static platform::AlertResponse response(const AlertWindow& window);

private:
    struct Waiting;
    void showNext();

    platform::RunLoop& mainLoop_;
    const platform::Screens* screens_;
    const platform::Appearance* appearance_;
    AlertWindow::Application application_;
    // The alerts asked for while another was open, oldest first; each lives in its caller's frame.
    std::deque<Waiting*> waiting_;
    Waiting* shown_ = nullptr;
    // The key window when the first alert of those shown one after the other showed.
    KeyWindowReturn keys_;
};

}  // namespace tamsel::host
