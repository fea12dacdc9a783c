/*
 * Places windows by the stored rules. Changes in the window registry pass through windowsChanged,
 * which narrows them to windows not seen before and queues their ids for applyToNewWindows, while
 * display changes pass through a debounce to reapplyAfterDisplayChange. Both paths look up the
 * rule when they run and end in apply, which turns the rule's normalized frame into a target on a
 * display. makeRule goes the other way and builds a rule from where a window stands. Edits copy
 * the list, change the copy, set it whole and write it to disk.
 */
#include "app/arrangement/WindowRuleService.h"

#include <algorithm>
#include <set>

#include "app/shell/Weakly.h"
#include "app/shell/support/CollectionFiles.h"
#include "app/tracking/AXHelpers.h"
#include "core/ScreenGeometry.h"
#include "core/WindowRules.h"
#include "platform/RunLoop.h"

namespace tamsel {

WindowRuleService::WindowRuleService(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                     WindowRegistry& windows, AppRegistry& apps, WindowActions& actions,
                                     DisplayCoordinator& displays)
    : platform_(platform),
      diagnostics_(diagnostics),
      windows_(windows),
      apps_(apps),
      actions_(actions),
      displays_(displays),
      displayDebounce_(*platform.mainLoop, displayChangeDelay) {
    // Until isActive is replaced, the two automatic paths place nothing. applyNow does not ask it.
    workArea = [](const DisplayArea& area) { return area.visibleFrame; };
    isActive = [] { return false; };
    rules.set(loadJSONFile<std::vector<WindowRule>>(*platform_.files, diagnostics_, fileName).value_or(
        std::vector<WindowRule>{}));
}

// The accessibility element is asked first and the frame in the registry's record is the fallback.
// An empty result means the window is unknown or neither source has a frame.
std::optional<Rect> WindowRuleService::currentFrame(const std::string& windowID) const {
    const auto window = windows_.window(windowID);
    if (!window) return std::nullopt;
    if (const auto frame = axFrame(*platform_.accessibility, window->element)) return frame;
    return window->record.frame;
}

std::optional<std::string> WindowRuleService::bundleID(int32_t pid) const {
    const auto app = apps_.instance(pid);
    return app ? app->bundleIdentifier() : std::nullopt;
}

// The frame is taken relative to the same work area that apply resolves it against, so the two
// have to keep using workArea alike.
std::optional<RulePlacement> WindowRuleService::placement(const std::string& windowID) {
    const auto frame = currentFrame(windowID);
    if (!frame) return std::nullopt;
    const auto display = ScreenGeometry::display(*frame, displays_.areas());
    if (!display) return std::nullopt;
    return RulePlacement{NormalizedRect(*frame, workArea(*display)), DisplayHint{display->id, display->name, display->isMain}};
}

// True means the window is in place or the move was accepted, so a window already within the
// tolerance counts as a success. False means no target display was found or setFrame refused. An
// unknown frame does not end the attempt: the display is then chosen without a current one.
bool WindowRuleService::apply(const WindowRule& rule, const std::string& windowID) {
    const std::vector<DisplayArea> areas = displays_.areas();
    const auto frame = currentFrame(windowID);
    std::optional<std::string> currentDisplayID;
    if (frame)
        if (const auto display = ScreenGeometry::display(*frame, areas)) currentDisplayID = display->id;
    const auto target = WindowRules::targetDisplay(rule, currentDisplayID, areas);
    if (!target) return false;
    const Rect targetFrame = rule.frame.frame(workArea(*target));
    if (!WindowRules::needsMove(frame, targetFrame, moveTolerance)) return true;
    return actions_.setFrame(windowID, targetFrame);
}

void WindowRuleService::windowsChanged() {
    // The first look has to wait for a loaded registry, or windows that were open from the start
    // could turn up later as new ones.
    if (!windows_.isRunning() || !windows_.hasLoaded()) return;
    const uint64_t idsRevision = windows_.windowIDsRevision();
    // The process order is compared too, because a process can start or stop running without any
    // window id changing.
    if (lastLook_ && !lastLook_->gaveStopped && lastLook_->windowIDsRevision == idsRevision &&
        lastLook_->order == apps_.order())
        return;
    std::vector<int32_t>& running = looks_.running;
    running.assign(apps_.order().begin(), apps_.order().end());
    // isRunning below searches by lower_bound and needs ascending order. lastLook_ keeps the order
    // as the registry gives it, so a mere reordering also leads to a new look.
    std::sort(running.begin(), running.end());
    // The processes come in ascending order: the running ones are walked along with them.
    auto nextRunning = running.cbegin();
    // The cursor only moves forward, so the pids must be asked in ascending order. With 10, 30 and
    // 40 running, asking for 20 stops at 30 and answers no, and asking for 30 next still finds it.
    const auto isRunning = [&](int32_t pid) {
        nextRunning = std::lower_bound(nextRunning, running.cend(), pid);
        return nextRunning != running.cend() && *nextRunning == pid;
    };
    // These are pointers, not copies, so they serve this look only; the next one clears them
    // before use.
    std::vector<const WindowRecord*>& records = looks_.records;
    records.clear();
    // Both in ascending process order: the last revisions are walked along with the processes.
    std::vector<std::pair<int32_t, uint64_t>>& given = looks_.given;
    given.clear();
    auto last = givenRevisions_.cbegin();
    bool gaveStopped = false;
    for (const auto& [pid, list] : windows_.windowsByPID()) {
        // A process that is not running loses its seen ids in this very look; its windows are
        // always given.
        if (!isRunning(pid)) {
            // A stopped process without windows has nothing to give again, so it does not keep the
            // next look from being skipped.
            gaveStopped = gaveStopped || !list.empty();
        } else {
            const uint64_t revision = windows_.idsRevision(pid);
            // Noted before the skip below, so a process left out this time still has its revision
            // on record for the next look.
            given.emplace_back(pid, revision);
            while (last != givenRevisions_.cend() && last->first < pid) ++last;
            // If the last look had process 10 at revision 3 and process 20 at 5, and now they are
            // at 3 and 6, process 10 is skipped and all windows of 20 are given. The tracker then
            // tells which of them are new.
            if (last != givenRevisions_.cend() && last->first == pid && last->second == revision) continue;
        }
        for (const LiveWindow& window : list) records.push_back(&window.record);
    }
    // The swap also hands the old buffer back for reuse. Processes that no longer run drop out
    // here, so their windows are given afresh if the pid runs again.
    std::swap(givenRevisions_, given);
    if (!lastLook_) lastLook_.emplace();
    lastLook_->windowIDsRevision = idsRevision;
    lastLook_->order.assign(apps_.order().begin(), apps_.order().end());
    lastLook_->gaveStopped = gaveStopped;
    // The tracker is fed before isActive and the rules are asked, so windows that open while the
    // service is inactive count as seen and are not placed once it becomes active.
    const std::vector<WindowRecord> fresh = tracker_.newWindowsOfRunning(records, running);
    if (fresh.empty() || !isActive()) return;
    const auto& all = rules.get();
    if (std::none_of(all.begin(), all.end(), [](const WindowRule& r) { return r.isEnabled && r.applyToNewWindows; }))
        return;
    std::vector<std::string> ids;
    for (const WindowRecord& record : fresh)
        if (!record.minimized && record.isActionable) ids.push_back(record.id);
    if (ids.empty()) return;
    platform_.mainLoop->submitAfter(
        newWindowDelay,
        std::make_shared<platform::WorkItem>(weakly(alive_, [this, ids] { applyToNewWindows(ids); })));
}

// Everything is looked up again after the delay: a window closed meanwhile is skipped, and the
// rule is matched against the title as it is now.
void WindowRuleService::applyToNewWindows(const std::vector<std::string>& windowIDs) {
    if (!isActive()) return;
    for (const std::string& id : windowIDs) {
        const auto window = windows_.window(id);
        if (!window) continue;
        const auto bundle = bundleID(window->record.processID);
        if (!bundle) continue;
        const auto rule = WindowRules::rule(*bundle, window->record.title, rules.get());
        // The flag is tested after the rule is chosen. If the chosen rule does not ask for new
        // windows, the window stays where it is and no other rule is tried.
        if (rule && rule->applyToNewWindows) apply(*rule, id);
    }
}

void WindowRuleService::displaysChanged() {
    const auto& all = rules.get();
    if (std::none_of(all.begin(), all.end(), [](const WindowRule& r) { return r.isEnabled && r.applyOnDisplayChange; }))
        return;
    // Changes at 0 s and 1 s lead to one pass at about 2.5 s.
    displayDebounce_.schedule(weakly(alive_, [this] { reapplyAfterDisplayChange(); }));
}

void WindowRuleService::reapplyAfterDisplayChange() {
    if (!isActive()) return;
    for (const LiveWindow& live : windows_.allWindows()) {
        if (live.record.minimized) continue;
        const auto window = windows_.window(live.record.id);
        if (!window) continue;
        const auto bundle = bundleID(window->record.processID);
        if (!bundle) continue;
        const auto rule = WindowRules::rule(*bundle, window->record.title, rules.get());
        if (rule && rule->applyOnDisplayChange) apply(*rule, live.record.id);
    }
}

// These have to be cleared together. Kept revisions would hold back windows the fresh tracker has
// never seen, and a kept last look could skip the next look altogether.
void WindowRuleService::resetTracking() {
    tracker_ = NewWindowTracker{};
    givenRevisions_.clear();
    lastLook_.reset();
    if (displayDebounce_.work) displayDebounce_.work->cancel();
}

void WindowRuleService::write() { saveJSONFile(*platform_.files, diagnostics_, rules.get(), fileName); }

// A rule with a known id is replaced where it stands, so the list keeps its order; a new one goes
// to the end.
void WindowRuleService::save(const WindowRule& rule) {
    std::vector<WindowRule> list = rules.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const WindowRule& r) { return r.id == rule.id; });
    if (it != list.end()) *it = rule;
    else list.push_back(rule);
    rules.set(std::move(list));
    write();
}

void WindowRuleService::deleteRule(const Uuid& id) {
    std::vector<WindowRule> list = rules.get();
    std::erase_if(list, [&](const WindowRule& r) { return r.id == id; });
    rules.set(std::move(list));
    write();
}

// An unknown id returns before anything is set or written.
void WindowRuleService::setEnabled(const Uuid& id, bool enabled) {
    std::vector<WindowRule> list = rules.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const WindowRule& r) { return r.id == id; });
    if (it == list.end()) return;
    it->isEnabled = enabled;
    rules.set(std::move(list));
    write();
}

// Builds the rule without storing it; that takes a call to save. It gives nothing if the window,
// its application, the bundle id or the placement cannot be found.
std::optional<WindowRule> WindowRuleService::makeRule(const std::string& windowID) {
    const auto window = windows_.window(windowID);
    if (!window) return std::nullopt;
    const auto app = apps_.instance(window->record.processID);
    if (!app) return std::nullopt;
    const auto bundle = app->bundleIdentifier();
    if (!bundle) return std::nullopt;
    const auto where = placement(windowID);
    if (!where) return std::nullopt;
    // An application-wide rule is found by the trimmed filter, as matching reads it, so a
    // filter of spaces is not given a second rule beside it.
    WindowRule rule;
    // The copy keeps the existing id, so saving the result replaces that rule instead of adding
    // one. Its applyOnDisplayChange survives too, while the fields set after this block are
    // overwritten.
    if (const auto existing = WindowRules::appWideRule(*bundle, rules.get())) {
        rule = *existing;
    } else {
        rule.id = Uuid::random();
        rule.bundleID = *bundle;
        rule.appName = app->localizedName().value_or(*bundle);
        rule.applyOnDisplayChange = false;
    }
    rule.frame = where->frame;
    // With a single display the rule is not tied to it. The hint is stored in either case.
    rule.displayChoice = displays_.areas().size() > 1 ? WindowRule::DisplayChoice::specific
                                                      : WindowRule::DisplayChoice::current;
    rule.display = where->display;
    rule.isEnabled = true;
    rule.applyToNewWindows = true;
    return rule;
}

// Only the given rule is tested, not the stored list, so it need not have been saved and no other
// rule competes with it. The count includes windows that already stood in place.
int WindowRuleService::applyNow(const WindowRule& rule) {
    int count = 0;
    for (const LiveWindow& window : windows_.allWindows()) {
        if (window.record.minimized) continue;
        const auto bundle = bundleID(window.record.processID);
        if (!bundle || !rule.matches(*bundle, window.record.title)) continue;
        if (apply(rule, window.record.id)) ++count;
    }
    return count;
}

std::optional<RulePlacement> WindowRuleService::currentPlacement(const std::string& bundleIDText) {
    std::optional<LiveWindow> front;
    for (const LiveWindow& window : windows_.allWindows()) {
        if (window.record.minimized || bundleID(window.record.processID) != bundleIDText) continue;
        // The lowest zOrder is the front-most: of 4, 1 and 7 the window at 1 is taken. On a tie
        // the one listed first stays.
        if (!front || window.zOrder < front->zOrder) front = window;
    }
    if (!front) return std::nullopt;
    return placement(front->record.id);
}

}  // namespace tamsel
