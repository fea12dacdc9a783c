#pragma once

#include <string>
#include <vector>

#include "app/shell/TrayServicesSeam.h"
#include "core/PowerAction.h"
#include "platform/AppleEvents.h"
#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// Asks before log out, restart and shut down: true when the user chose the action's button.
bool confirmPowerAction(const platform::Platform& platform, PowerAction action);
// Sends a core event to the login window without waiting for a reply; a refusal is logged
// ("power action refused") and told in an alert.
void sendLoginWindowEvent(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                          platform::FourCharCode eventID);
// Starts a program and returns at once; a failed start is ignored.
void runProcess(const platform::Platform& platform, const std::string& path, const std::vector<std::string>& arguments);
// Carries an action out as both power menus do: confirms the three that quit every
// application, then sleeps, posts the lock shortcut or asks the login window.
void performPowerAction(const platform::Platform& platform, DiagnosticsCenter& diagnostics, PowerAction action);

class SystemPowerActions final : public PowerActionsSeam {
public:
    SystemPowerActions(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
        : platform_(platform), diagnostics_(diagnostics) {}
    void perform(PowerAction action) override { performPowerAction(platform_, diagnostics_, action); }

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
};

}  // namespace tamsel
