/*
 * Holds one login-item status in memory and moves it as the program registers or unregisters
 * itself. Both calls first use up a scripted failure, which ends the call with the status
 * unchanged; an empty result means success.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/LoginItems.h"

namespace tamsel::sim {

// The login-item service of the simulated Mac. Unregistering what was never registered fails
// as the system's does; `failNextWith` makes the next call fail with that text.
class SimLoginItems final : public platform::LoginItems {
public:
    platform::LoginItemStatus status() const override { return current; }

    std::optional<std::string> registerMainApp() override {
        if (auto error = takeFailure()) return error;
        // Needing approval is still a success: the caller gets no error and learns of it only
        // through `status()`.
        current = requiresApproval ? platform::LoginItemStatus::requiresApproval
                                   : platform::LoginItemStatus::enabled;
        return std::nullopt;
    }

    std::optional<std::string> unregisterMainApp() override {
        if (auto error = takeFailure()) return error;
        if (current == platform::LoginItemStatus::notRegistered || current == platform::LoginItemStatus::notFound)
            return std::string("Operation not permitted");
        current = platform::LoginItemStatus::notRegistered;
        return std::nullopt;
    }

    void openSystemSettingsLoginItems() override { ++settingsOpened; }

    void failNextWith(std::string error) { failure = std::move(error); }

    platform::LoginItemStatus current = platform::LoginItemStatus::notRegistered;
    bool requiresApproval = false;
    int settingsOpened = 0;

private:
    std::optional<std::string> takeFailure() {
        // A moved-from optional still holds a value, so without the reset the next call would fail
        // too, with whatever text was left.
        auto error = std::move(failure);
        failure.reset();
        return error;
    }
    std::optional<std::string> failure;
};

}  // namespace tamsel::sim
