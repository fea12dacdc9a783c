#pragma once

#include <memory>
#include <vector>

#include "platform/AlertPresenter.h"
#include "platform/RunLoop.h"

class QAbstractButton;
class QLineEdit;
class QMessageBox;

namespace tamsel::host {

// Alerts as Qt message boxes, run modally.
class QtAlerts final : public platform::AlertPresenter {
public:
    static constexpr int accessoryFieldWidth = 260;
    static constexpr int accessoryFieldHeight = 24;

    explicit QtAlerts(platform::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

    platform::AlertResponse runModal(const platform::Alert& alert) override;
    void presentError(std::string_view localizedDescription) override;

    // The message box of an alert, its buttons in the alert's order and its text field.
    struct Box {
        std::unique_ptr<QMessageBox> box;
        std::vector<QAbstractButton*> buttons;
        QLineEdit* field = nullptr;
    };
    static Box build(const platform::Alert& alert);

private:
    platform::RunLoop& mainLoop_;
};

}  // namespace tamsel::host
