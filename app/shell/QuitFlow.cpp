/*
 * Ends other applications and this program, with alerts where the user must decide. A polite quit
 * leads to a delayed check, then a probe on a background queue, and its result returns to the main
 * loop before an alert can show. Forced quits go through the window actions service, and quitting
 * this program may first put the Dock and menu bar back.
 */
#include "app/shell/QuitFlow.h"

#include "app/shell/StoredDefaults.h"
#include "app/shell/Weakly.h"
#include "core/Localization.h"
#include "platform/Accessibility.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace tamsel {

QuitFlow::QuitFlow(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services)
    : platform_(platform), diagnostics_(diagnostics), services_(services), pending_(*platform.mainLoop) {}

// The follow-up is scheduled even when no instance is found; the check then ends at once if the
// process is not running.
void QuitFlow::quitApp(int32_t pid, const std::string& appName) {
    if (const auto app = services_.apps().instance(pid)) app->terminate();
    pending_.after(followUpDelay, [this, pid, appName] { checkQuitResult(pid, appName); });
}

void QuitFlow::checkQuitResult(int32_t pid, const std::string& appName) {
    if (!services_.actions().isRunning(pid)) return;
    platform::Accessibility* accessibility = platform_.accessibility;
    platform::RunLoop* mainLoop = platform_.mainLoop;
    // The worker gets copies of the pointers it needs and this wrapped answer, so it does not read
    // members off the main thread. The answer is tied to `alive_` because it uses this object
    // later.
    auto answer = weakly(alive_, [this, pid, appName](Responsiveness outcome) {
        // The application may have quit while the probe ran, so it is looked up again before the
        // user is bothered.
        if (outcome == Responsiveness::answered || !services_.actions().isRunning(pid)) return;
        showNotRespondingAlert(pid, appName, outcome);
    });
    work_.async(platform_.queues->global(platform::QualityOfService::userInitiated), [accessibility, mainLoop, pid, answer] {
        const Responsiveness outcome = probeResponsiveness(*accessibility, pid);
        mainLoop->post([answer, outcome] { answer(outcome); });
    });
}

QuitFlow::Responsiveness QuitFlow::probeResponsiveness(platform::Accessibility& accessibility, int32_t pid) {
    const auto element = accessibility.createApplication(pid);
    // Set before the read, so a hung application holds the worker for about 1.5 s at most.
    accessibility.setMessagingTimeout(element, probeTimeout);
    // Only `cannotComplete` counts as silence. Another error, such as a missing attribute, still
    // shows that the application replied, so it falls under `answered`.
    switch (accessibility.copyAttributeValue(element, "AXRole").error) {
        case platform::AXError::cannotComplete: return Responsiveness::notAnswering;
        case platform::AXError::apiDisabled: return Responsiveness::undetermined;
        default: return Responsiveness::answered;
    }
}

void QuitFlow::showNotRespondingAlert(int32_t pid, const std::string& appName, Responsiveness outcome) {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("“%@” is not responding", {appName});
    alert.informativeText =
        tr("It did not quit. You can wait for it, or force quit it now; unsaved changes in it will be lost.");
    // Kept in a variable because the answer is recognized by its title: Force Quit is button 1
    // when the outcome is undetermined and button 0 otherwise.
    const std::string forceQuit = tr("Force Quit");
    // Return must not kill an application that may only be unreadable to us.
    alert.buttons = outcome == Responsiveness::undetermined ? std::vector<std::string>{tr("Wait"), forceQuit}
                                                            : std::vector<std::string>{forceQuit, tr("Wait")};
    const auto response = platform_.alerts->runModal(alert);
    // An index outside the button list counts as waiting, and testing it first keeps the lookup in
    // range.
    if (response.button >= alert.buttons.size() || alert.buttons[response.button] != forceQuit) return;
    // The alert can stay open for long, so the process is checked once more before it is killed.
    if (services_.actions().isRunning(pid)) services_.actions().forceQuit(pid);
}

void QuitFlow::confirmForceQuit(int32_t pid, const std::string& appName) {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("Force quit “%@”?", {appName});
    alert.informativeText = tr("The app stops at once. Unsaved changes in it will be lost.");
    alert.buttons = {tr("Force Quit"), tr("Cancel")};
    // The index follows the order of the titles above: 0 is Force Quit, and any other response
    // leaves the application alone.
    if (platform_.alerts->runModal(alert).button == 0) services_.actions().forceQuit(pid);
}

// The stored choice has three states: missing asks the user, true puts things back without asking,
// and false leaves them as they are. Nothing is asked when neither the Dock nor the menu bar
// differs from its original.
void QuitFlow::quitWithRestorePrompt() {
    DockControlSeam& dock = services_.dock();
    if (dock.dockDiffersFromOriginal() || dock.menuBarDiffersFromOriginal()) {
        auto& defaults = platform_.defaults->standard();
        const auto stored = StoredDefaults::dockRestoreOnQuit(defaults);
        if (!stored) {
            platform_.application->activate(true);
            platform::Alert alert;
            alert.messageText = tr("Put the Dock and menu bar back the way they were?");
            alert.informativeText =
                tr("Tamsel changed the Dock or menu bar settings. Without the taskbar you may want them back.");
            alert.buttons = {tr("Put Back"), tr("Keep as They Are")};
            alert.showsSuppressionButton = true;
            alert.suppressionButtonTitle = tr("Do not ask again");
            const auto response = platform_.alerts->runModal(alert);
            const bool putBack = response.button == 0;
            // Either answer is remembered when the box is ticked. Keeping things as they are
            // stores false, so the next quit neither asks nor restores.
            if (response.suppressionChecked) defaults.set(StoredDefaults::dockRestoreOnQuitKey, putBack);
            if (putBack) putDockAndMenuBarBack(dock, diagnostics_);
        } else if (*stored) {
            putDockAndMenuBarBack(dock, diagnostics_);
        }
    }
    // Reached on every path, after any restoring is done; the prompt has no choice that cancels
    // the quit.
    platform_.application->terminate();
}

}  // namespace tamsel
