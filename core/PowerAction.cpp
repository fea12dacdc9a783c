/*
 * Supplies the menu text of each power action and decides which ones go through a login window
 * event.
 */
#include "core/PowerAction.h"

#include "core/Localization.h"

namespace tamsel::PowerActions {

// Looks the text up on each call, so it follows the language in use at that time.
std::string title(PowerAction action) {
    switch (action) {
        case PowerAction::sleep: return tr("Sleep");
        case PowerAction::lock: return tr("Lock Screen");
        case PowerAction::logOut: return tr("Log Out…");
        case PowerAction::restart: return tr("Restart…");
        case PowerAction::shutDown: return tr("Shut Down…");
    }
    return {};
}

std::optional<std::string> loginWindowEventID(PowerAction action) {
    switch (action) {
        case PowerAction::logOut: return "rlgo";
        case PowerAction::restart: return "rest";
        case PowerAction::shutDown: return "shut";
        // Sleep and lock have no event; naming them instead of using a default lets compilers warn
        // about a new action.
        case PowerAction::sleep:
        case PowerAction::lock: break;
    }
    return std::nullopt;
}

// Derived from the event, so giving an action an event ID also makes it ask first.
bool needsConfirmation(PowerAction action) { return loginWindowEventID(action).has_value(); }

}  // namespace tamsel::PowerActions
