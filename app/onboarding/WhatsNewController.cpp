/*
 * Decides at launch whether release notes are due and keeps the window that shows them.
 * showIfNeeded reads the last seen version, stores the running one and passes any notes to
 * showWindow; the view's close action comes back to closeWindow. window_ owns the window between
 * those two calls.
 */
#include "app/onboarding/WhatsNewController.h"

#include "app/shell/Weakly.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "core/WhatsNew.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

namespace tamsel {

WhatsNewController::WhatsNewController(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                       std::string localization, WindowMaker makeWindow)
    : platform_(platform),
      diagnostics_(diagnostics),
      localization_(std::move(localization)),
      makeWindow_(std::move(makeWindow)) {}

void WhatsNewController::showIfNeeded(const std::string& version, bool onboardingCompleted) {
    auto& defaults = platform_.defaults->standard();
    auto lastSeen = defaults.string(lastSeenVersionKey).value;
    if (!lastSeen) {
        // A new user sees no notes for the version they installed.
        if (!onboardingCompleted) {
            defaults.set(lastSeenVersionKey, version);
            return;
        }
        lastSeen = baselineVersion;
    }
    auto notes = WhatsNew::notes(lastSeen, version, releaseNotes(), noteLimit);
    // Stored before the window opens and even when there are no notes, so the next launch counts
    // from this version however the window is closed.
    defaults.set(lastSeenVersionKey, version);
    if (!notes.empty()) showWindow(std::move(notes), version);
}

void WhatsNewController::showWindow(std::vector<ReleaseNote> notes, const std::string& version) {
    WhatsNewView view{version, std::move(notes), weakly(alive_, [this] { closeWindow(); }), localization_};
    if (makeWindow_) window_ = makeWindow_();
    if (window_) window_->show(tr("What's New in Tamsel"), std::move(view));
    platform_.application->activate(true);
    diagnostics_.info("what's new shown for " + version);
}

// window_ is empty after the move, so a second call returns at once.
void WhatsNewController::closeWindow() {
    if (!window_) return;
    window_->close();
    // The window's own button may be what asked: it goes once that is over.
    std::shared_ptr<WhatsNewWindowSeam> closed = std::move(window_);
    // The empty lambda only carries the last reference until the loop has run it. A shared_ptr
    // keeps the lambda copyable, which a captured unique_ptr would not.
    platform_.mainLoop->post([closed] {});
}

}  // namespace tamsel
