/*
 * Files the frames of open windows under the current set of displays and moves windows back when a
 * display joins a set already on file. A recording goes from scheduleRecord to record, which turns
 * live windows into placements relative to a work area, and on to save; a restore goes from
 * displaysChanged through a delayed call of restore to WindowActions. Both rest on currentIDs_,
 * which start must fill first, and on isActive, which answers false until it is replaced. A
 * display change also sets pausedUntil_, and a recording that falls due before then puts itself
 * off.
 */
#include "app/arrangement/DisplayRestoreService.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/shell/Weakly.h"
#include "app/shell/support/CollectionFiles.h"
#include "core/DisplayReconnect.h"
#include "core/OrrinEvent.h"
#include "core/ScreenGeometry.h"
#include "platform/Clock.h"

namespace tamsel {

namespace {

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to one with the same bits.
bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether the windows read the same in the file: equal but for their titles, numbers to the bit.
bool sameWithoutTitles(const std::vector<RememberedWindow>& a, const std::vector<RememberedWindow>& b) {
    // Passing both ends makes lists of different lengths unequal; order counts too, so the same
    // windows stacked differently do not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RememberedWindow& x, const RememberedWindow& y) {
        const WindowPlacement& p = x.placement;
        const WindowPlacement& q = y.placement;
        return x.windowID == y.windowID && p.bundleID == q.bundleID && p.appPath == q.appPath &&
               p.appName == q.appName && p.display == q.display && p.minimized == q.minimized &&
               sameBits(p.frame.x, q.frame.x) && sameBits(p.frame.y, q.frame.y) &&
               sameBits(p.frame.width, q.frame.width) && sameBits(p.frame.height, q.frame.height);
    });
}

}  // namespace

DisplayRestoreService::DisplayRestoreService(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                             WindowRegistry& windows, AppRegistry& apps, WindowActions& actions,
                                             DisplayCoordinator& displays)
    : platform_(platform), diagnostics_(diagnostics), windows_(windows), apps_(apps), actions_(actions), displays_(displays) {
    workArea = [](const DisplayArea& area) { return area.visibleFrame; };
    isActive = [] { return false; };
    memory_ = loadJSONFile<DisplayLayoutMemory>(*platform_.files, diagnostics_, fileName).value_or(DisplayLayoutMemory{});
}

DisplayRestoreService::~DisplayRestoreService() {
    if (recordWork_) recordWork_->cancel();
}

std::vector<std::string> DisplayRestoreService::displaySet() const {
    std::vector<std::string> ids;
    for (const DisplayArea& area : displays_.areas()) ids.push_back(area.id);
    return DisplayLayoutMemory::key(ids);
}

void DisplayRestoreService::start() { currentIDs_ = displaySet(); }

// Drops the pending recording rather than putting it off, so the next one needs a new
// scheduleRecord call.
void DisplayRestoreService::displaysWillChange() {
    pausedUntil_ = platform_.clock->now().addingTimeInterval(pauseAfterDisplayChange);
    if (recordWork_) recordWork_->cancel();
    recordWork_.reset();
}

void DisplayRestoreService::displaysChanged() {
    // Starts the pause again from this moment; the restore 1.2 s from now falls inside it, so the
    // windows are not recorded half way through their moves.
    displaysWillChange();
    const std::vector<std::string> previous = currentIDs_;
    currentIDs_ = displaySet();
    const std::set<std::string> added = DisplayReconnect::addedDisplays(previous, currentIDs_);
    // When a display was only unplugged, added is empty: the new set is noted, but no window is
    // moved.
    if (previous.empty() || added.empty() || !isActive()) return;
    const auto layout = memory_.layout(currentIDs_);
    if (!layout) return;
    // The system moves windows when displays come and go; read them again before the restore.
    windows_.scheduleRefresh(windows_.trackedPIDs());
    // The layout is copied into the closure, as memory_ may change before it runs.
    platform_.mainLoop->submitAfter(
        restoreDelay, std::make_shared<platform::WorkItem>(
                          weakly(alive_, [this, layout = *layout, added] { restore(layout, added); })));
}

void DisplayRestoreService::restore(const DisplayLayout& layout, const std::set<std::string>& added) {
    // A further display change does not cancel a delayed restore; one made for an earlier set
    // drops out here.
    if (!isActive() || currentIDs_ != layout.displayIDs) return;
    const auto moves = DisplayReconnect::plan(layout, added, liveCandidates());
    if (moves.empty()) return;
    const std::vector<DisplayArea> areas = displays_.areas();
    int moved = 0;
    for (const DisplayReconnect::Move& move : moves) {
        if (!move.placement.display) continue;
        const auto area = std::find_if(areas.begin(), areas.end(),
                                       [&](const DisplayArea& a) { return a.id == move.placement.display->id; });
        if (area == areas.end()) continue;
        if (actions_.setFrame(move.windowID, move.placement.frame.frame(workArea(*area)))) ++moved;
    }
    // Skipped moves count in the second number: three planned, one without its display and two
    // carried out, gives 2/3.
    diagnostics_.record(OrrinEvent::displayLayoutRestored, std::to_string(moved) + "/" + std::to_string(moves.size()));
}

std::vector<WorkspaceMatcher::Candidate> DisplayRestoreService::liveCandidates() const {
    std::vector<WorkspaceMatcher::Candidate> live;
    for (const LiveWindow& window : windows_.allWindows()) {
        // Windows left out here cannot be matched by the plan, so restore leaves them where they
        // are.
        if (window.record.minimized || !window.record.isActionable) continue;
        const auto app = apps_.instance(window.record.processID);
        const auto bundleID = app ? app->bundleIdentifier() : std::nullopt;
        if (bundleID) live.push_back({window.record.id, *bundleID, window.record.title});
    }
    return live;
}

// A new request replaces the waiting one, so the last delay asked for counts.
void DisplayRestoreService::scheduleRecord(double seconds) {
    if (recordWork_) recordWork_->cancel();
    recordWork_ = std::make_shared<platform::WorkItem>(weakly(alive_, [this] { record(); }));
    platform_.mainLoop->submitAfter(seconds, recordWork_);
}

void DisplayRestoreService::record() {
    recordWork_.reset();
    const Date now = platform_.clock->now();
    // With 3 s of the pause left, the next try comes after 3.5 s, just past its end.
    if (now < pausedUntil_) return scheduleRecord(pausedUntil_.timeIntervalSince(now) + afterPause);
    // The last test catches displays that changed before displaysChanged was called; without it
    // their frames would be filed under the old set.
    if (!windows_.isRunning() || !windows_.hasLoaded() || currentIDs_.size() < 2 || !isActive() ||
        displaySet() != currentIDs_)
        return;
    std::vector<const LiveWindow*> ordered;
    for (const auto& [pid, windows] : windows_.windowsByPID())
        for (const LiveWindow& window : windows) ordered.push_back(&window);
    // Orders the windows across processes by zOrder; equal values keep the order they were
    // gathered in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LiveWindow* a, const LiveWindow* b) { return a->zOrder < b->zOrder; });
    const std::vector<DisplayArea> areas = displays_.areas();
    // What each application contributes to its windows' placements, asked once per process.
    struct Owner {
        std::string bundleID;
        std::optional<std::string> appPath;
        std::string appName;
    };
    std::unordered_map<int32_t, std::optional<Owner>> owners;
    const auto owner = [&](int32_t pid) -> const std::optional<Owner>& {
        // An application without a bundle identifier leaves an empty entry, so it is not looked up
        // again for its next window. The returned reference stays valid as the map grows, since
        // unordered_map does not move its elements.
        const auto [it, added] = owners.try_emplace(pid);
        if (!added) return it->second;
        const auto app = apps_.instance(pid);
        auto bundleID = app ? app->bundleIdentifier() : std::nullopt;
        if (bundleID) {
            // Must come before the identifier is moved out below, as it stands in for a missing
            // localized name.
            auto appName = app->localizedName().value_or(*bundleID);
            it->second = Owner{std::move(*bundleID), app->bundlePath(), std::move(appName)};
        }
        return it->second;
    };
    // The work area of each display, asked once per display rather than once per window.
    std::vector<std::optional<Rect>> workAreas(areas.size());
    const auto workAreaOf = [&](const DisplayArea& display) {
        const auto at = static_cast<size_t>(
            std::find_if(areas.begin(), areas.end(), [&](const DisplayArea& a) { return a == display; }) - areas.begin());
        if (at == areas.size()) return workArea(display);
        if (!workAreas[at]) workAreas[at] = workArea(display);
        return *workAreas[at];
    };
    std::vector<RememberedWindow> remembered;
    remembered.reserve(ordered.size());
    for (const LiveWindow* window : ordered) {
        const WindowRecord& r = window->record;
        if (r.minimized || !r.frame) continue;
        const auto& app = owner(r.processID);
        if (!app) continue;
        auto display = ScreenGeometry::display(*r.frame, areas);
        if (!display) continue;
        WindowPlacement placement;
        placement.bundleID = app->bundleID;
        placement.appPath = app->appPath;
        placement.appName = app->appName;
        placement.titleHint = r.title;
        // Stored relative to the work area, so restore can fit it to the work area of that time.
        // The display is read here before the next line moves its id and name out.
        placement.frame = NormalizedRect(*r.frame, workAreaOf(*display));
        placement.display = DisplayHint{std::move(display->id), std::move(display->name), display->isMain};
        remembered.push_back({r.id, std::move(placement)});
    }
    const DisplayLayout* before = memory_.find(currentIDs_);
    // Compared before the call to record, which takes the new list and may change the layout that
    // before points to.
    const bool sameText = before && sameWithoutTitles(before->windows, remembered);
    if (!memory_.record(std::move(remembered), currentIDs_, now)) return;
    if (!sameText) windowsText_.erase(currentIDs_);
    save();
}

void DisplayRestoreService::save() {
    // Collects the text of the layouts written this time; putting it in place of windowsText_
    // afterwards drops the text of layouts no longer in the memory. A map keeps its strings in
    // place as it grows, so the views handed to encodeFile stay valid.
    std::map<std::vector<std::string>, std::string> kept;
    // The memory is written as it stands: its encoding leaves every title out.
    const std::string text = memory_.encodeFile([&](const DisplayLayout& layout) -> std::string_view {
        const auto found = windowsText_.find(layout.displayIDs);
        std::string windows =
            found != windowsText_.end() ? std::move(found->second) : DisplayLayoutMemory::encodeWindows(layout.windows);
        return kept.insert_or_assign(layout.displayIDs, std::move(windows)).first->second;
    });
    windowsText_ = std::move(kept);
    saveJSONText(*platform_.files, diagnostics_, text, fileName);
}

}  // namespace tamsel
