#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/Geometry.h"
#include "platform/AlertPresenter.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"

class QAbstractButton;
class QLineEdit;
class QMessageBox;

namespace tamsel::host {

// Alerts as Qt message boxes, run modally, on the main display of the platform's screens (the
// simulated Mac's, which stand at the same place on this machine's screen). A warning or critical
// alert shows its style's icon; an informational one, a plain question, none.
class QtAlerts final : public platform::AlertPresenter {
public:
    static constexpr int accessoryFieldWidth = 260;
    static constexpr int accessoryFieldHeight = 24;

    explicit QtAlerts(platform::RunLoop& mainLoop, const platform::Screens* screens = nullptr)
        : mainLoop_(mainLoop), screens_(screens) {}

    platform::AlertResponse runModal(const platform::Alert& alert) override;
    void presentError(std::string_view localizedDescription) override;

    // The message box of an alert, its buttons in the alert's order and its text field.
    struct Box {
        std::unique_ptr<QMessageBox> box;
        std::vector<QAbstractButton*> buttons;
        QLineEdit* field = nullptr;
    };
    static Box build(const platform::Alert& alert);

    // The frame, top-left origin, of an alert of `size`: centred across the main (first) screen,
    // its top a quarter of the way down, where the Mac shows one; none without screens.
    static std::optional<Rect> placement(Size size, const std::vector<platform::Screen>& screens);

private:
    platform::RunLoop& mainLoop_;
    const platform::Screens* screens_;
};

}  // namespace tamsel::host
