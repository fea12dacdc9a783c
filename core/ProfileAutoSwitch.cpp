/*
 * Compares each new choice with the remembered one, or with the active profile on the first call,
 * and reports only a change.
 */
#include "core/ProfileAutoSwitch.h"

namespace tamsel {

std::optional<Uuid> ProfileAutoSwitch::decide(const std::optional<Uuid>& choice, const std::optional<Uuid>& activeID) {
    std::optional<Uuid> result;
    if (choice) {
        const std::optional<Uuid>& previous = lastChoice ? *lastChoice : activeID;
        if (previous != choice) result = choice;
    }
    // Remembered even when empty, so for the choices A, none, A the last one applies A again.
    lastChoice = choice;
    return result;
}

}  // namespace tamsel
