/*
 * Remembers which files the user has been told about and queues one alert for each on the main
 * loop.
 */
#include "app/shell/support/FailedSaves.h"

#include "core/Localization.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"

namespace tamsel {

void FailedSaves::tell(const std::string& fileName, const std::string& cause, Change change) {
    // The name is recorded before the alert appears, so further failures of that file add nothing,
    // even with another cause or change.
    if (!told_.insert(fileName).second) return;
    // The weak pointer expires with this object, and the strings are captured as copies because
    // the caller's references may be gone when the closure runs.
    platform_.mainLoop->post([this, alive = std::weak_ptr<int>(alive_), fileName, cause, change] {
        if (!alive.expired()) show(fileName, cause, change);
    });
}

void FailedSaves::show(const std::string& fileName, const std::string& cause, Change change) {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("Tamsel could not save “%@”", {fileName});
    alert.informativeText =
        cause + "\n\n" +
        (change == Change::undone
             ? tr("The change was not made.")
             : tr("Your changes are kept until Tamsel quits, and are saved with the next change once the file can "
                  "be written."));
    platform_.alerts->runModal(alert);
}

}  // namespace tamsel
