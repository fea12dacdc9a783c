#pragma once

#include <array>
#include <optional>
#include <string>

namespace tamsel {

// What the power menus offer: sleep, lock the screen, log out, restart, shut down.
enum class PowerAction { sleep, lock, logOut, restart, shutDown };

namespace PowerActions {

inline constexpr std::array<PowerAction, 5> allCases = {PowerAction::sleep, PowerAction::lock, PowerAction::logOut,
                                                          PowerAction::restart, PowerAction::shutDown};

// The localized menu title ("Log Out…").
std::string title(PowerAction action);
// The login window's event of the three actions that quit every application ("rlgo", "rest",
// "shut"); none for sleep and lock.
std::optional<std::string> loginWindowEventID(PowerAction action);
// Log out, restart and shut down ask first.
bool needsConfirmation(PowerAction action);

}  // namespace PowerActions

}  // namespace tamsel
