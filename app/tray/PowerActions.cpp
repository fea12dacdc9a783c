/*
 * Carries out a power action by one of three routes: a launched command for sleep, posted key
 * events for lock, and an Apple event to the login window for log out, restart and shut down.
 * performPowerAction() is the entry that picks the route, after any confirmation and before
 * anything has been sent. Both alerts are modal, so the calling code waits until the user has
 * answered.
 */
#include "app/tray/PowerActions.h"

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Events.h"
#include "platform/ProcessLauncher.h"

namespace tamsel {

namespace {

constexpr const char* loginWindowBundleID = "com.apple.loginwindow";
constexpr double loginWindowTimeout = 10.0;
constexpr uint16_t lockShortcutKeyCode = 12;

// Erases by the string's size because the ellipsis takes three bytes in UTF-8; "Restart…" becomes
// "Restart". Each pass shortens the title, so the loop ends.
std::string powerTitleWithoutEllipsis(std::string title) {
    const std::string ellipsis = "…";
    for (auto at = title.find(ellipsis); at != std::string::npos; at = title.find(ellipsis)) title.erase(at, ellipsis.size());
    return title;
}

// Control-Command-Q at the HID tap: the system's own lock shortcut.
void postLockShortcut(const platform::Platform& platform) {
    constexpr uint64_t flags = platform::EventFlag::control | platform::EventFlag::command;
    // Key down, then key up, both carrying the modifiers; without the second event the key would
    // seem to stay held.
    platform.events->post(platform::EventTapLocation::hid, platform::Event::keyboard(lockShortcutKeyCode, true, flags));
    platform.events->post(platform::EventTapLocation::hid, platform::Event::keyboard(lockShortcutKeyCode, false, flags));
}

}  // namespace

bool confirmPowerAction(const platform::Platform& platform, PowerAction action) {
    // Another application may be active when a power menu is used, so this one comes forward
    // before its alert runs.
    platform.application->activate(true);
    platform::Alert alert;
    // The last branch takes whatever is neither restart nor log out, so a further confirmed action
    // needs its own text here.
    alert.messageText = action == PowerAction::restart ? tr("Restart now?")
                        : action == PowerAction::logOut ? tr("Log out now?")
                                                        : tr("Shut down now?");
    alert.informativeText = tr("Open apps are asked to quit and may ask you to save your work first.");
    // The order matters: the result is compared with index 0, the action's button. Swapping the
    // two would turn Cancel into consent.
    alert.buttons = {powerTitleWithoutEllipsis(PowerActions::title(action)), tr("Cancel")};
    return platform.alerts->runModal(alert).button == 0;
}

void sendLoginWindowEvent(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                          platform::FourCharCode eventID) {
    const auto status =
        platform.appleEvents->send(platform::coreEventClass, eventID, loginWindowBundleID, loginWindowTimeout);
    if (status == platform::AppleEventError::noErr) return;
    // Logged before the alert, which blocks until it is dismissed.
    diagnostics.warning("power action refused");
    platform::Alert alert;
    alert.messageText = tr("macOS did not allow this.");
    alert.informativeText =
        tr("Use the Apple menu, or allow Tamsel under System Settings ▸ Privacy & Security ▸ Automation.");
    platform.alerts->runModal(alert);
}

void runProcess(const platform::Platform& platform, const std::string& path, const std::vector<std::string>& arguments) {
    platform.processes->launch(path, arguments);
}

void performPowerAction(const platform::Platform& platform, DiagnosticsCenter& diagnostics, PowerAction action) {
    // Cancel leaves before the switch, so nothing has happened yet that would need undoing.
    if (PowerActions::needsConfirmation(action) && !confirmPowerAction(platform, action)) return;
    switch (action) {
        case PowerAction::sleep: runProcess(platform, "/usr/bin/pmset", {"sleepnow"}); return;
        case PowerAction::lock: postLockShortcut(platform); return;
        case PowerAction::logOut:
        case PowerAction::restart:
        case PowerAction::shutDown:
            // The dereference relies on loginWindowEventID() having a value for these three
            // actions; an action added to this group needs one as well.
            sendLoginWindowEvent(platform, diagnostics, platform::fourCharCode(*PowerActions::loginWindowEventID(action)));
            return;
    }
}

}  // namespace tamsel
