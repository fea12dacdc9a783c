/*
 * Passes reports about applications, windows, displays and accessibility trust on to the services
 * that react to them, and holds no records itself. A change of the running applications updates
 * window tracking first, then the stored pins and Start groups. A window-list change goes to the
 * switcher and the window rules, then may schedule a display record and feed the jump lists. A
 * display change arrives in two steps, before and after it happens.
 */
#include "app/shell/TrackingEvents.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/Frontmost.h"
#include "core/PinnedApps.h"
#include "core/StartGroups.h"
#include "platform/Clock.h"

namespace tamsel {

TrackingEvents::TrackingEvents(const platform::Platform& platform, ShellServices& services, PopupSet& popups,
                               WindowFitting& fitting, SwitcherItems& switcher)
    : platform_(platform), services_(services), popups_(popups), fitting_(fitting), switcher_(switcher) {}

void TrackingEvents::runningAppsChanged() {
    AppRegistry& apps = services_.apps();
    SettingsStore& store = services_.store();
    services_.windows().track(apps.order());
    // The refreshed copy is compared with the stored pins, so the store is written only when a pin
    // really changed; the groups below follow the same rule.
    auto pins = PinnedApps::refreshed(store.pinned(), apps.apps());
    if (pins != store.pinned()) store.setPinned(std::move(pins));
    auto groups = StartGroups::refreshApps(apps.apps(), store.startGroups());
    if (groups != store.startGroups()) store.setStartGroups(std::move(groups));
    services_.profiles().scheduleEvaluation();
}

void TrackingEvents::appDidActivate(const AppRegistry::Handle& app) {
    if (!app) return;
    // Told before the bundle identifier is looked up, so an application without one still reaches
    // show desktop, though it is not noted as recent.
    services_.showDesktop().appDidActivate(app->processIdentifier());
    if (auto bundleID = app->bundleIdentifier()) services_.store().noteRecentApp(*bundleID);
}

bool TrackingEvents::isAppHidden(int32_t pid) const {
    // Asked of every tracked process at each registry flush: the handle is looked at where it
    // is kept, not copied.
    const auto& instances = services_.apps().instances();
    const auto it = instances.find(pid);
    // An unknown process or an empty handle counts as not hidden.
    return it != instances.end() && it->second && it->second->isHidden();
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
std::optional<int32_t> TrackingEvents::frontmostPID() const { return tamsel::frontmostPID(*platform_.workspace); }

void TrackingEvents::windowListDidChange() {
    switcher_.windowListChanged();
    services_.rules().windowsChanged();

    // Display memory records once the window list has been still for a while and any pause
    // after a display change is over.
    DisplayRestoreServiceSeam& memory = services_.displayRestore();
    // Skipped with fewer than two displays, and also when no `isActive` callback has been set.
    if (memory.currentIDs().size() >= 2 && memory.isActive && memory.isActive()) {
        // Negative once the pause is over. A pause ending in 5 s gives max(2.0, 5.5) = 5.5 s; one
        // that ended 10 s ago gives max(2.0, -9.5) = 2.0 s.
        const double untilPauseEnds = memory.pausedUntil().timeIntervalSince(platform_.clock->now());
        memory.scheduleRecord(std::max(recordAfterWindowChange, untilPauseEnds + recordAfterPause));
    }

    // Open documents feed the jump lists, except those of applications kept private.
    const TaskbarSettings& s = services_.store().settings();
    // Only jump-list work may follow this return; anything else added below would stop with the
    // setting.
    if (!s.jumpListRecentFiles) return;
    std::vector<std::pair<std::string, std::string>> documents;
    services_.windows().forEachWindow([&](const LiveWindow& window) {
        if (!window.record.documentPath) return;
        const auto app = services_.apps().instance(window.record.processID);
        const auto bundleID = app ? app->bundleIdentifier() : std::nullopt;
        // A window whose application is not registered or has no bundle identifier contributes
        // nothing.
        if (bundleID && !s.isPrivate(bundleID)) documents.emplace_back(*bundleID, *window.record.documentPath);
    });
    services_.jumpLists().noteOpenDocuments(documents);
}

void TrackingEvents::accessibilityTrustChanged(bool trusted) {
    if (trusted) {
        services_.windows().start(services_.apps().order());
        return;
    }
    services_.windows().stop();
    popups_.windowList().hide();
    fitting_.reset();
    services_.rules().resetTracking();
}

void TrackingEvents::displaysWillChange() { services_.displayRestore().displaysWillChange(); }

void TrackingEvents::displaysDidChange() {
    services_.displayRestore().displaysChanged();
    services_.rules().displaysChanged();
    services_.profiles().scheduleEvaluation();
}

void TrackingEvents::windowAdjusted(const platform::AXUIElement& element) {
    const auto pid = platform_.accessibility->pid(element);
    // When the element's process cannot be read, no refresh is scheduled.
    if (pid.ok()) services_.windows().scheduleRefresh({pid.value});
}

}  // namespace tamsel
