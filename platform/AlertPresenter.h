#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::platform {

enum class AlertStyle { warning, informational, critical };

// A modal alert. The first button is the default (Return); a button titled "Cancel" answers
// Escape.
struct Alert {
    // A plain question unless a warning is meant.
    AlertStyle style = AlertStyle::informational;
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;  // in order; none means one "OK" button
    bool showsSuppressionButton = false;
    std::string suppressionButtonTitle;       // empty: the system's own wording
    std::optional<std::string> accessoryText;  // a text field with this initial text
    std::string accessoryPlaceholder;          // shown in that field while it is empty
};

struct AlertResponse {
    size_t button = 0;  // index into the buttons, 0 = the first
    bool suppressionChecked = false;
    std::string accessoryText;  // the text field's content, when there is one
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Runs the alert modally (the main run loop runs in `modalPanel` mode meanwhile).
    virtual AlertResponse runModal(const Alert& alert) = 0;
    // The platform's standard alert for an error, modally.
    virtual void presentError(std::string_view localizedDescription) = 0;
};

}  // namespace tamsel::platform
