/*
 * Fetches the release feed, compares its version with the running one and tells the user the
 * outcome. checkIfDue posts a delayed check, check sends the request, and the answer ends in
 * finish or fail. isChecking_ is set in check and cleared only at the end of those two, so a new
 * path out of a check must clear it as well or no later check would start. `manual` travels along
 * the whole path and decides how much the user is told.
 */
#include "app/onboarding/UpdateChecker.h"

#include "app/shell/Weakly.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "core/UpdateCheck.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace tamsel {

UpdateChecker::Feed UpdateChecker::releaseFeed() {
    return {releaseFeedURL(), 10};
}

UpdateChecker::UpdateChecker(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : UpdateChecker(platform, diagnostics, releaseFeed()) {}

UpdateChecker::UpdateChecker(const platform::Platform& platform, DiagnosticsCenter& diagnostics, Feed feed)
    : platform_(platform), diagnostics_(diagnostics), feed_(std::move(feed)) {
    // Anything but a stored false keeps the checks on.
    autoCheck_ = platform_.defaults->standard().boolValue(autoCheckKey).value.value_or(true);
}

void UpdateChecker::setAutoCheck(bool on) {
    autoCheck_ = on;
    platform_.defaults->standard().set(autoCheckKey, on);
}

// With no stored date the check is due. An age of 3600 seconds returns here, 86400 or 90000 goes
// on, and so does a negative age.
void UpdateChecker::checkIfDue() {
    if (!autoCheck_) return;
    if (const auto last = platform_.defaults->standard().date(lastCheckKey).value) {
        const double age = platform_.clock->now().timeIntervalSince(*last);
        // A date in the future means the clock was set back: waiting a day after it could
        // mean waiting for years, so it counts as due.
        if (age >= 0 && age < checkInterval) return;
    }
    platform_.mainLoop->postAfter(automaticDelay, weakly(alive_, [this] { check(false); }));
}

// A request made while another check runs is dropped without a message, even a manual one. The
// callback is tied to alive_ because the fetch may outlast this object.
void UpdateChecker::check(bool manual) {
    if (isChecking_) return;
    isChecking_ = true;
    if (!platform_.http) {
        fail(manual);
        return;
    }
    platform::HttpRequest request;
    request.url = feed_.url;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = feed_.timeout;
    platform_.http->get(std::move(request),
                        weakly(alive_, [this, manual](platform::HttpResult result) { finish(manual, result); }));
}

void UpdateChecker::finish(bool manual, const platform::HttpResult& result) {
    const auto release = result.isHttp() && result.status == 200 ? ReleaseInfo::fromJson(result.body) : std::nullopt;
    if (!release) {
        fail(manual);
        return;
    }
    auto& defaults = platform_.defaults->standard();
    // Stored only once the feed has been read, so a failed check leaves the old date and does not
    // put off the next automatic one.
    defaults.set(lastCheckKey, platform_.clock->now());
    const std::string running = appShortVersion(*platform_.processInfo);
    if (UpdateCheck::isNewer(release->version, running)) {
        const auto skipped = defaults.string(skippedVersionKey).value;
        // A skipped version silences only automatic checks, and only that exact version: with
        // "1.4.0" skipped, a feed naming "1.4.1" brings the alert again. A manual check shows it
        // regardless.
        if (manual || skipped != release->version) showUpdateAlert(*release, manual);
        diagnostics_.info("update available: " + release->version);
    } else if (manual) {
        platform::Alert alert;
        alert.messageText = tr("Tamsel is up to date");
        alert.informativeText = trf("You have the latest version (%@).", {running});
        platform_.alerts->runModal(alert);
    }
    // Cleared after the modal alert has returned, so no second check can stack another alert on
    // it.
    isChecking_ = false;
}

void UpdateChecker::fail(bool manual) {
    diagnostics_.warning("update check failed");
    if (manual) {
        platform::Alert alert;
        alert.style = platform::AlertStyle::warning;
        alert.messageText = tr("Could not check for updates");
        alert.informativeText = tr("Check your internet connection and try again.");
        platform_.alerts->runModal(alert);
    }
    isChecking_ = false;
}

void UpdateChecker::showUpdateAlert(const ReleaseInfo& release, bool manual) {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.messageText = trf("Tamsel %@ is available", {release.version});
    alert.informativeText = trf("You have %@.", {appShortVersion(*platform_.processInfo)});
    if (!release.notes.empty()) alert.informativeText += "\n\n" + release.notes;
    // The answer is an index into this list: 0 Download, 1 Later, 2 Skip This Version. The third
    // exists only for automatic checks. Later stores nothing, so a later due check offers the
    // version again.
    alert.buttons = {tr("Download"), tr("Later")};
    if (!manual) alert.buttons.push_back(tr("Skip This Version"));
    const size_t answer = platform_.alerts->runModal(alert).button;
    if (answer == 0)
        platform_.workspace->openURL(release.url);
    else if (answer == 2 && !manual)
        platform_.defaults->standard().set(skippedVersionKey, release.version);
}

}  // namespace tamsel
