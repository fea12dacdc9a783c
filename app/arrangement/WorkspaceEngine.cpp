/*
 * Captures the current desktop's windows as placements relative to their display's work area, and
 * puts them back later. A restore opens what is missing if asked, counts the windows each
 * application needs and passes a shared Restore to waitForWindows. That refreshes the registry and
 * reschedules itself until isReady agrees or the deadline passes, and then place matches, moves
 * and reports. Each restore keeps its progress in its own Restore, though all of them work on the
 * same live windows. Edits to the saved list copy it, change the copy, set it and write it to
 * disk.
 */
#include "app/arrangement/WorkspaceEngine.h"

#include <algorithm>
#include <set>

#include "app/shell/Weakly.h"
#include "app/shell/support/CollectionFiles.h"
#include "core/ScreenGeometry.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

// What one restore carries from continuation to continuation.
struct WorkspaceEngine::Restore {
    WorkspaceSnapshot snapshot;
    // Windows wanted by bundle id: two saved windows of one application make its entry 2.
    std::map<std::string, int> needed;
    // A point on the uptime clock, not on the wall clock that stamps createdAt.
    double deadline = 0;
    // Application names, not bundle ids. restore puts in those it could not open, place adds those
    // left without a window, and the list ends up as the report's missingApps.
    std::vector<std::string> notFound;
    std::function<void(const WorkspaceRestoreReport&)> done;
};

WorkspaceEngine::WorkspaceEngine(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                 WindowRegistry& windows, AppRegistry& apps, WindowActions& actions,
                                 DisplayCoordinator& displays)
    : platform_(platform), diagnostics_(diagnostics), windows_(windows), apps_(apps), actions_(actions),
      displays_(displays) {
    workArea = [](const DisplayArea& area) { return area.visibleFrame; };
    snapshots.set(loadJSONFile<std::vector<WorkspaceSnapshot>>(*platform_.files, diagnostics_, fileName)
                      .value_or(std::vector<WorkspaceSnapshot>{}));
}

void WorkspaceEngine::write() { saveJSONFile(*platform_.files, diagnostics_, snapshots.get(), fileName); }

// Returns the snapshot without storing it, which is left to add or update. A window is left out
// when its application, bundle id, frame or display cannot be told, while minimized windows are
// kept and marked as such.
WorkspaceSnapshot WorkspaceEngine::capture(const std::string& name) {
    const std::vector<DisplayArea> areas = displays_.areas();
    std::vector<LiveWindow> live = windows_.allWindows();
    std::erase_if(live, [](const LiveWindow& w) { return !w.onCurrentSpace; });
    // Back-most first, so a restore raises them in the order they stood.
    std::stable_sort(live.begin(), live.end(),
                     [](const LiveWindow& a, const LiveWindow& b) { return a.zOrder > b.zOrder; });

    WorkspaceSnapshot snapshot;
    snapshot.id = Uuid::random();
    snapshot.name = name;
    snapshot.createdAt = platform_.clock->now();
    for (const LiveWindow& window : live) {
        const auto app = apps_.instance(window.record.processID);
        if (!app) continue;
        const auto bundleID = app->bundleIdentifier();
        if (!bundleID || !window.record.frame) continue;
        const auto area = ScreenGeometry::display(*window.record.frame, areas);
        if (!area) continue;
        const auto display = displays_.display(area->id);
        if (!display) continue;
        WindowPlacement placement;
        placement.bundleID = *bundleID;
        placement.appPath = app->bundlePath();
        placement.appName = app->localizedName().value_or(*bundleID);
        placement.titleHint = window.record.title;
        placement.display = DisplayHint{area->id, area->name, area->isMain};
        placement.frame = NormalizedRect(*window.record.frame, workArea(display->area));
        placement.minimized = window.record.minimized;
        snapshot.windows.push_back(std::move(placement));
    }
    return snapshot;
}

void WorkspaceEngine::add(const WorkspaceSnapshot& snapshot) {
    std::vector<WorkspaceSnapshot> list = snapshots.get();
    list.push_back(snapshot);
    snapshots.set(std::move(list));
    write();
}

void WorkspaceEngine::update(const Uuid& id, const WorkspaceSnapshot& snapshot) {
    std::vector<WorkspaceSnapshot> list = snapshots.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const WorkspaceSnapshot& s) { return s.id == id; });
    if (it == list.end()) return;
    // The stored entry keeps its id and name, and the rest comes from the given snapshot, so a
    // fresh capture with its own random id can be passed in. The name has to be read before the
    // entry is overwritten.
    WorkspaceSnapshot replacement = snapshot;
    replacement.id = id;
    replacement.name = it->name;
    *it = std::move(replacement);
    snapshots.set(std::move(list));
    write();
}

void WorkspaceEngine::rename(const Uuid& id, const std::string& name) {
    std::vector<WorkspaceSnapshot> list = snapshots.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const WorkspaceSnapshot& s) { return s.id == id; });
    if (it == list.end()) return;
    it->name = name;
    snapshots.set(std::move(list));
    write();
}

void WorkspaceEngine::deleteWorkspace(const Uuid& id) {
    std::vector<WorkspaceSnapshot> list = snapshots.get();
    std::erase_if(list, [&](const WorkspaceSnapshot& s) { return s.id == id; });
    snapshots.set(std::move(list));
    write();
}

// Gives bundle ids in the order of the snapshot's applications. A running process without a bundle
// id cannot stand for any of them.
std::vector<std::string> WorkspaceEngine::missingApps(const WorkspaceSnapshot& snapshot) {
    std::set<std::string> running;
    for (const RunningApp& app : apps_.apps())
        if (app.bundleID) running.insert(*app.bundleID);
    std::vector<std::string> missing;
    for (const WorkspaceSnapshot::App& app : snapshot.apps())
        if (!running.contains(app.bundleID)) missing.push_back(app.bundleID);
    return missing;
}

// Used by both isReady and place, so the windows counted while waiting are of the same kind as
// those matched afterwards. Unlike capture, it keeps windows that are not on the current desktop.
std::vector<WorkspaceMatcher::Candidate> WorkspaceEngine::candidates() {
    std::vector<WorkspaceMatcher::Candidate> list;
    const auto& instances = apps_.instances();
    for (const LiveWindow& window : windows_.allWindows()) {
        const auto it = instances.find(window.record.processID);
        if (it == instances.end() || !it->second) continue;
        const auto bundleID = it->second->bundleIdentifier();
        if (!bundleID) continue;
        list.push_back({window.record.id, *bundleID, window.record.title});
    }
    return list;
}

void WorkspaceEngine::refreshAll() { windows_.scheduleRefresh(windows_.trackedPIDs()); }

// Returns before anything is moved: done is called from a later turn of the run loop, even when
// every window is already there. It is not called if the engine is destroyed while the restore
// waits.
void WorkspaceEngine::restore(const WorkspaceSnapshot& snapshot, bool openMissingApps,
                              std::function<void(const WorkspaceRestoreReport&)> done) {
    auto run = std::make_shared<Restore>();
    run->snapshot = snapshot;
    run->done = std::move(done);

    const std::vector<std::string> missingList = missingApps(snapshot);
    const std::set<std::string> missing(missingList.begin(), missingList.end());
    for (const WorkspaceSnapshot::App& app : snapshot.apps()) {
        if (!missing.contains(app.bundleID)) continue;
        // Without openMissingApps the path stays empty, so each missing application is noted as
        // not found and the rest of the restore goes on.
        const auto path = openMissingApps ? platform_.workspace->urlForApplication(app.bundleID) : std::nullopt;
        if (!path) {
            run->notFound.push_back(app.name);
            continue;
        }
        platform::OpenConfiguration configuration;
        configuration.activates = false;
        // The outcome is not awaited: an application that fails to open shows up as not found.
        platform_.workspace->openApplication(*path, configuration, [](auto, auto) {});
    }
    // Windows of applications noted as not found are counted as well, so such a restore waits
    // until its deadline unless they turn up meanwhile.
    for (const WindowPlacement& placement : snapshot.windows) ++run->needed[placement.bundleID];
    // The long wait applies only if opening was asked for and something was missing. With all
    // applications running the deadline is 1 s away even when openMissingApps is set.
    run->deadline = platform_.clock->uptime() + (openMissingApps && !missing.empty() ? openingDeadline : deadline);
    waitForWindows(std::move(run));
}

// The refresh is asked for before the pause, which gives it half a second to bring in new windows
// before the check. The deadline is looked at only in these checks, so a restore may run past it
// by about one interval. The continuation holds the shared Restore, which keeps it alive between
// checks.
void WorkspaceEngine::waitForWindows(std::shared_ptr<Restore> run) {
    refreshAll();
    platform_.mainLoop->postAfter(pollInterval, weakly(alive_, [this, run] {
        if (isReady(*run) || platform_.clock->uptime() >= run->deadline) place(run);
        else waitForWindows(run);
    }));
}

// Extra windows do no harm: 3 found satisfy a need of 2. An application with no window counts as
// 0, and a snapshot without windows is ready at the first check.
bool WorkspaceEngine::isReady(const Restore& run) {
    std::map<std::string, int> found;
    for (const WorkspaceMatcher::Candidate& candidate : candidates()) ++found[candidate.bundleID];
    return std::all_of(run.needed.begin(), run.needed.end(),
                       [&](const auto& need) { return found[need.first] >= need.second; });
}

// Runs once for each restore, whether the windows are all there or the time is up, so it has to
// cope with placements that have no window.
void WorkspaceEngine::place(std::shared_ptr<Restore> run) {
    const std::vector<WindowPlacement>& placements = run->snapshot.windows;
    const std::vector<WorkspaceMatcher::Match> matches = WorkspaceMatcher::match(placements, candidates());
    const std::vector<DisplayArea> areas = displays_.areas();
    WorkspaceRestoreReport report;
    report.total = static_cast<int>(placements.size());
    std::set<int> matched;
    for (const WorkspaceMatcher::Match& match : matches) {
        // Marked before the display is looked up, so a window that was found but has no display to
        // go to is not reported as a missing application. It counts as neither placed nor refused,
        // and the two may therefore add up to less than the total.
        matched.insert(match.placementIndex);
        const WindowPlacement& placement = placements[size_t(match.placementIndex)];
        const auto area = WorkspaceMatcher::display(placement.display, areas);
        if (!area) continue;
        const auto display = displays_.display(area->id);
        if (!display) continue;
        if (actions_.setFrame(match.windowID, placement.frame.frame(workArea(display->area)))) {
            ++report.placed;
            // Minimized only after the frame was accepted; a window that refuses its frame is left
            // as it is.
            if (placement.minimized) actions_.minimize(match.windowID);
        } else {
            ++report.refused;
        }
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        if (matched.contains(static_cast<int>(i))) continue;
        const std::string& name = placements[i].appName;
        // Each name is listed once: three unmatched windows of one application add one entry, and
        // none if restore already noted it. A running application with too few windows is listed
        // too.
        if (std::find(run->notFound.begin(), run->notFound.end(), name) == run->notFound.end())
            run->notFound.push_back(name);
    }
    report.missingApps = std::move(run->notFound);
    diagnostics_.record(OrrinEvent::workspaceRestored, std::string(toString(report.outcome())));
    if (run->done) run->done(report);
}

}  // namespace tamsel
