/*
 * Merges three findings into one set of covered display ids: window geometry from the sampled
 * window list, the full-screen attribute of the front application's focused window, and a forced
 * rule for listed bundle identifiers. The timer, the observers and the delayed re-checks all lead
 * to `evaluate`, which gathers the inputs, combines the findings and passes them through
 * `applyGrace`. That step compares them with the published `coveredDisplayIDs`, so it must run
 * before `evaluate` replaces that set. `uncoveredSince_` carries running grace times from one
 * evaluation to the next.
 */
#include "app/tracking/FullScreenWatcher.h"

#include <algorithm>
#include <functional>

#include "app/tracking/AXHelpers.h"
#include "core/ScreenGeometry.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using platform::PropertyValue;

// Uptime is a double: two readings a whole grace period apart may differ by a hair less.
constexpr double clockSlack = 1e-6;

}  // namespace

FullScreenWatcher::FullScreenWatcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics), ownPID_(platform.processInfo->processIdentifier()) {}

FullScreenWatcher::~FullScreenWatcher() { stop(); }

void FullScreenWatcher::start() {
    // Starting again replaces the timer and the observers rather than doubling them.
    stop();
    // `stop` cancels the timer and the observers but not calls already posted with `postAfter`, so
    // those rely on this weak reference once the watcher is destroyed.
    std::weak_ptr<int> alive = alive_;
    timer_ = platform_.mainLoop->scheduleTimer(timerInterval, true, [this, alive] {
        if (!alive.expired()) evaluate(true);
    });
    const auto recheck = [this, alive](const platform::Notification&) {
        if (!alive.expired()) evaluateAndRecheck();
    };
    observers_.push_back(
        platform_.workspaceNotifications->addObserver(platform::NotificationName::activeSpaceDidChange, recheck));
    observers_.push_back(
        platform_.workspaceNotifications->addObserver(platform::NotificationName::didActivateApplication, recheck));
    screenObserver_ = platform_.notifications->addObserver(platform::NotificationName::screenParametersChanged, recheck);
    evaluate();
}

void FullScreenWatcher::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // These tokens came from the workspace's notification center and `screenObserver_` from the
    // general one, so each must be handed back to its own.
    for (const auto token : observers_) platform_.workspaceNotifications->removeObserver(token);
    observers_.clear();
    if (screenObserver_) platform_.notifications->removeObserver(*screenObserver_);
    screenObserver_.reset();
}

void FullScreenWatcher::evaluateAndRecheck() {
    evaluate();
    // The delays all count from now and do not add up: the looks come 0.1, 0.25, 0.45 and 0.8 s
    // after the notification. They catch window changes that settle only after it, and end early
    // if nothing moved.
    for (const double delay : recheckDelays) evaluateLater(delay);
}

void FullScreenWatcher::evaluateLater(double seconds) {
    std::weak_ptr<int> alive = alive_;
    platform_.mainLoop->postAfter(seconds, [this, alive] {
        if (!alive.expired()) evaluate(true);
    });
}

void FullScreenWatcher::evaluate(bool recheck) {
    Inputs inputs;
    inputs.areas = displays ? displays() : std::vector<DisplayArea>{};
    const auto front = platform_.workspace->frontmostApplication();
    if (front) inputs.frontPID = front->processIdentifier();
    inputs.windows = sampleWindows();
    inputs.menuBarHidden =
        platform_.defaults->domain(platform::DefaultsDomain::global).boolValue(menuBarHidingKey).value == true;
    const auto revision = alwaysHideForRevision ? alwaysHideForRevision() : std::nullopt;
    // The stored set is reused only while a revision is given and equals the stored one. Without a
    // revision the function is asked each time, and `Inputs` then compares the sets by content.
    if (!alwaysHideFor_ || !revision || revision != alwaysHideForAt_) {
        alwaysHideFor_ = std::make_shared<const std::set<std::string>>(alwaysHideFor ? alwaysHideFor()
                                                                                     : std::set<std::string>{});
        alwaysHideForAt_ = revision;
    }
    inputs.alwaysHideFor = alwaysHideFor_;
    inputs.trusted = platform_.accessibility->isProcessTrusted();
    // Nothing it reads changed and no grace second runs: it would find what it found.
    if (recheck && lastInputs_ && *lastInputs_ == inputs && uncoveredSince_.empty()) return;
    // Stored by full evaluations too, so the next re-check is measured against the latest one. The
    // references below point into the local `inputs`, which lives to the end of the call.
    lastInputs_ = inputs;
    const auto& areas = inputs.areas;
    const auto& frontPID = inputs.frontPID;
    const auto& windows = *inputs.windows;

    auto covered = FullScreenDetection::coveredDisplays(windows, areas, ownPID_, frontPID, detectionTolerance);
    const auto nativeID = nativeFullScreenDisplayID(areas);
    // The filter runs before the native and forced displays are added, so it never drops them.
    if (inputs.menuBarHidden) covered = filterForHiddenMenuBar(covered, nativeID, frontPID, areas);
    if (nativeID) covered.insert(*nativeID);

    const auto bundleID = front ? front->bundleIdentifier() : std::nullopt;
    // The forced rule needs a front application other than this program, with a bundle identifier
    // that is on the list. It looks at one display only.
    if (front && *frontPID != ownPID_ && bundleID && inputs.alwaysHideFor->count(*bundleID)) {
        // Without a focused window to place, for example when accessibility is not trusted, the
        // main display is tried instead.
        auto target = focusedWindowDisplayID(*frontPID, areas);
        if (!target) {
            for (const auto& area : areas) {
                if (!area.isMain) continue;
                target = area.id;
                break;
            }
        }
        if (target) {
            for (const auto& area : areas) {
                if (area.id != *target) continue;
                if (FullScreenDetection::appCovers(*frontPID, windows, area.frame, forcedCoverShare))
                    covered.insert(*target);
                break;
            }
        }
    }

    auto effective = applyGrace(std::move(covered), frontPID);
    // The comparison uses the set after the grace step, so a display that is merely waiting out
    // its second causes neither a log line nor `onChange`.
    if (effective == coveredDisplayIDs) return;
    coveredDisplayIDs = std::move(effective);
    diagnostics_.info("full-screen displays: " + std::to_string(coveredDisplayIDs.size()) +
                      " (front: " + bundleID.value_or("-") +
                      ", macOS full screen: " + (nativeID ? "true" : "false") +
                      ", accessibility: " + (inputs.trusted ? "true" : "false") + ")");
    if (onChange) onChange();
}

std::shared_ptr<const std::vector<FullScreenWatcher::ScreenWindow>> FullScreenWatcher::sampleWindows() {
    const auto* entries = listReader_.read(*platform_.windowServer);
    // An unchanged counter returns the same pointer, which lets the comparison of `Inputs` succeed
    // by address without going through the windows.
    if (sampledWindows_ && listReader_.changes() == sampledChanges_) return sampledWindows_;
    // Noted before the comparison below, so that a change of titles only is compared once and the
    // next call can return early again.
    sampledChanges_ = listReader_.changes();
    // A list that changed only in what the sample leaves out, such as a title, gives the same
    // sample, which is kept rather than made again.
    if (sampledWindows_ && entries &&
        std::equal(entries->begin(), entries->end(), sampledWindows_->begin(), sampledWindows_->end(),
                   [](const platform::WindowListEntry& entry, const ScreenWindow& window) {
                       return entry.ownerPID == window.processID && entry.layer == window.layer &&
                              entry.bounds == window.bounds && entry.alpha.value_or(1.0) == window.alpha;
                   }))
        return sampledWindows_;
    auto windows = std::make_shared<std::vector<ScreenWindow>>();
    // If the list could not be read, the sample is empty but not null, as `evaluate` dereferences
    // it.
    if (entries) {
        windows->reserve(entries->size());
        for (const auto& entry : *entries)
            windows->push_back({entry.ownerPID, entry.layer, entry.bounds, entry.alpha.value_or(1.0)});
    }
    sampledWindows_ = std::move(windows);
    return sampledWindows_;
}

std::optional<std::string> FullScreenWatcher::nativeFullScreenDisplayID(const std::vector<DisplayArea>& areas) {
    const auto front = platform_.workspace->frontmostApplication();
    if (!front) return std::nullopt;
    return focusedWindowDisplayID(front->processIdentifier(), areas, true);
}

std::optional<std::string> FullScreenWatcher::focusedWindowDisplayID(int32_t pid, const std::vector<DisplayArea>& areas,
                                                                     bool fullScreenOnly) {
    auto& ax = *platform_.accessibility;
    if (!ax.isProcessTrusted()) return std::nullopt;
    const auto application = ax.createApplication(pid);
    // The calls below wait for the other application to answer. The timeout limits how long an
    // unresponsive one can hold up the main thread.
    ax.setMessagingTimeout(application, messagingTimeout);
    const auto focused = ax.copyAttributeValue(application, "AXFocusedWindow");
    const auto* window = focused.ok() ? focused.value.elementValue() : nullptr;
    if (!window) return std::nullopt;
    // A window that does not give the attribute yields no value, which is unlike `true` and so
    // counts as not full screen.
    if (fullScreenOnly && axBool(ax, *window, "AXFullScreen") != true) return std::nullopt;
    const auto position = axPoint(ax, *window, "AXPosition");
    const auto size = axSize(ax, *window, "AXSize");
    if (!position || !size) return std::nullopt;
    const auto display = ScreenGeometry::display(Rect(*position, *size), areas);
    if (!display) return std::nullopt;
    return display->id;
}

std::set<std::string> FullScreenWatcher::filterForHiddenMenuBar(const std::set<std::string>& covered,
                                                                const std::optional<std::string>& nativeID,
                                                                std::optional<int32_t> frontPID,
                                                                const std::vector<DisplayArea>& areas) {
    std::set<std::string> kept;
    for (const auto& id : covered)
        if (keepsWhileMenuBarHidden(id, nativeID, frontPID, areas)) kept.insert(id);
    return kept;
}

// While the menu bar hides itself a zoomed window fills its display as well as a full-screen
// one does; only the system's own full-screen mode counts on the focused window's display.
bool FullScreenWatcher::keepsWhileMenuBarHidden(const std::string& id, const std::optional<std::string>& nativeID,
                                                std::optional<int32_t> frontPID,
                                                const std::vector<DisplayArea>& areas) {
    // Example: A and B are covered and the focused window is on A. If A is in native full screen,
    // both stay; if not, A is dropped as possibly just zoomed and B stays.
    if (nativeID && id == *nativeID) return true;
    if (!frontPID) return false;
    const auto focusedDisplay = focusedWindowDisplayID(*frontPID, areas);
    // The focused window cannot be placed, so there is no ground to call this display zoomed and
    // the geometry's finding stands.
    if (!focusedDisplay) return true;
    return *focusedDisplay != id;
}

// Returns `covered` plus those published displays whose grace second still runs. A display first
// seen uncovered at uptime 50.0 stays in the result until an evaluation at about 51.0 or later; if
// the covering application has left the front, it goes at once.
std::set<std::string> FullScreenWatcher::applyGrace(std::set<std::string> covered, std::optional<int32_t> frontPID) {
    const double now = platform_.clock->uptime();
    if (!covered.empty()) coveringPID_ = frontPID;
    // Only possible with nothing covered: the application that covered has left the front.
    const bool releaseNow = coveringPID_ && coveringPID_ != frontPID;
    auto result = covered;
    for (const auto& id : coveredDisplayIDs) {
        if (covered.count(id)) continue;
        if (releaseNow) {
            uncoveredSince_.erase(id);
            continue;
        }
        // `try_emplace` leaves an existing time alone, so repeated evaluations do not restart the
        // second.
        const double since = uncoveredSince_.try_emplace(id, now).first->second;
        if (now - since >= gracePeriod - clockSlack) {
            uncoveredSince_.erase(id);
            continue;
        }
        result.insert(id);
        // Looks again when the second is over. The entry in `uncoveredSince_` keeps that re-check
        // from ending early although its inputs may be unchanged.
        evaluateLater(gracePeriod);
    }
    // A display covered again forgets its time, so the next uncovering gets a full second of its
    // own.
    for (const auto& id : covered) uncoveredSince_.erase(id);
    // Once nothing is held any more, the remembered application must not influence a later
    // release.
    if (result.empty()) coveringPID_.reset();
    return result;
}

}  // namespace tamsel
