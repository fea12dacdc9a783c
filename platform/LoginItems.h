#pragma once

#include <optional>
#include <string>

namespace tamsel::platform {

enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

// The program itself as a login item (the main-application service).
class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() const = 0;
    // Each returns the error's localized description on failure.
    virtual std::optional<std::string> registerMainApp() = 0;
    virtual std::optional<std::string> unregisterMainApp() = 0;
    // Opens the Login Items page of the system settings.
    virtual void openSystemSettingsLoginItems() = 0;
};

}  // namespace tamsel::platform
