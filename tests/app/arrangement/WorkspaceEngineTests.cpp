/*
 * Exercises workspace capture, storage and restore, and the storage of custom layouts, over a
 * simulated desktop and file system. A restore answers later through a callback, so the tests
 * start it, move the simulated clock and then look at the report. Reading that report as windows
 * placed, windows wanted and applications named, the tests tell success, partial and failed apart.
 * Persistence is checked by building a second engine or service over the same simulated files.
 * Changes to the desktop have to be settled into the window registry before a capture or restore
 * can see them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/arrangement/LayoutService.h"
#include "app/arrangement/WorkspaceEngine.h"
#include "app/shell/support/AppSupportDirectory.h"
#include "tests/app/arrangement/ArrangementFixture.h"

namespace tamsel::test {
namespace {

struct Workspaces : TrackedDesk {
    std::unique_ptr<WorkspaceEngine> engine;
    std::optional<WorkspaceRestoreReport> report;

    Workspaces() {
        // The engine is built and the handler set before tracking starts, so a change raised while
        // tracking starts already reaches the window registry.
        make();
        // The coordinator's part: the registry follows the running applications.
        apps.onChange = [this] { windows.track(apps.order()); };
        startTracking();
    }
    // Called again in a test, this acts as a restart: the new engine has only the stored file to
    // learn the workspaces from. The old engine is destroyed after the new one is built, because
    // the assignment comes last.
    void make() { engine = std::make_unique<WorkspaceEngine>(mac.platform(), diagnostics, windows, apps, actions, displays); }
    void restore(const WorkspaceSnapshot& snapshot, bool openMissingApps) {
        // Clears the report of an earlier restore, so that a set report always belongs to the
        // restore started here.
        report.reset();
        engine->restore(snapshot, openMissingApps, [this](const WorkspaceRestoreReport& r) { report = r; });
    }
    // An empty optional means there is no file, which lets the tests ask whether anything was
    // written at all.
    std::optional<std::string> file() { return mac.files.read(appSupportDirectory(mac.files) + "/workspaces.json"); }
    // Notes, installed, no longer running.
    void quitNotes(double launchDelay, std::optional<std::string> launchError = std::nullopt) {
        sim::InstalledApp notes;
        notes.bundleID = "com.example.Notes";
        notes.name = "Notes";
        notes.path = "/Applications/Notes.app";
        notes.launchDelay = launchDelay;
        notes.launchError = std::move(launchError);
        // The launch frame differs on purpose from the frame the window has at capture, so a
        // window found at the captured frame was moved there by the restore.
        notes.launchWindows = {window("Shopping", {1500, 100, 400, 300})};
        mac.desktop.install(notes);
        mac.desktop.quit(502);
        settleRegistry();
    }
    // Looks at the newest log entry only, so it must be called before anything else is logged
    // after the restore.
    std::string restoredLine() const {
        const auto& entries = diagnostics.log.entries;
        return entries.empty() ? "" : entries.back().message;
    }
};

TEST_F(Workspaces, CaptureTakesTheCurrentSpaceBackMostFirstAndStoresNothing) {
    mac.desktop.setSpaceCount(2);
    sim::SimWindow elsewhere = window("Elsewhere", {300, 300, 400, 300});
    // A window on another space must be missing from the capture, which is why three titles are
    // expected below and not four.
    elsewhere.space = 2;
    mac.desktop.openWindow(501, elsewhere);
    // Minimizing moves Sent out of the stacking order, so its place at the head of the list comes
    // from its state alone.
    mac.desktop.setMinimized(serial(501, "Sent"), true);
    settleRegistry();

    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    EXPECT_EQ(snapshot.name, "Desk");
    std::vector<std::optional<std::string>> titles;
    for (const WindowPlacement& p : snapshot.windows) titles.push_back(p.titleHint);
    // Not on screen (minimized) first, then from the back to the front.
    EXPECT_EQ(titles, (std::vector<std::optional<std::string>>{"Sent", "Shopping", "Inbox"}));
    ASSERT_EQ(snapshot.windows.size(), 3u);
    EXPECT_TRUE(snapshot.windows[0].minimized);
    EXPECT_EQ(snapshot.windows[1].appName, "Notes");
    EXPECT_EQ(snapshot.windows[1].display, (DisplayHint{"B", "Side", false}));
    // The stored frame is relative to the visible area of the window's own display, here B, not to
    // the whole desktop.
    EXPECT_EQ(snapshot.windows[1].frame, NormalizedRect(Rect(1600, 200, 600, 500), area("B").visibleFrame));
    // Capture only returns the snapshot; it takes a call of add to put it in the list and in the
    // file.
    EXPECT_TRUE(engine->snapshots->empty());
    EXPECT_FALSE(file());
}

TEST_F(Workspaces, EditsRewriteTheFileAndKeepStoredNamesAndPlaces) {
    WorkspaceSnapshot first = engine->capture("First");
    WorkspaceSnapshot second = engine->capture("Second");
    engine->add(first);
    engine->add(second);

    WorkspaceSnapshot fresh = engine->capture("Other name");
    // Dropping a window makes the fresh list differ from the first one, so the comparison after
    // the update cannot pass unless the windows were replaced. The different name likewise shows
    // that update keeps the stored one.
    fresh.windows.pop_back();
    engine->update(first.id, fresh);
    EXPECT_EQ(engine->snapshots->at(0).id, first.id);
    EXPECT_EQ(engine->snapshots->at(0).name, "First");
    EXPECT_EQ(engine->snapshots->at(0).windows, fresh.windows);

    engine->rename(second.id, "  Spaced ");
    // The spaces at both ends survive: a rename stores the text as given.
    EXPECT_EQ(engine->snapshots->at(1).name, "  Spaced ");

    // Unknown ids: update and rename write nothing, delete rewrites the unchanged list.
    mac.files.removeItem(appSupportDirectory(mac.files) + "/workspaces.json");
    // The file was just removed, so its mere presence tells whether one of these calls wrote.
    engine->update(Uuid::random(), fresh);
    engine->rename(Uuid::random(), "x");
    EXPECT_FALSE(file());
    engine->deleteWorkspace(Uuid::random());
    EXPECT_TRUE(file());

    engine->deleteWorkspace(first.id);
    // Everything from here on is read back from the file, which proves that the edits were stored
    // and not just held in memory.
    make();
    ASSERT_EQ(engine->snapshots->size(), 1u);
    EXPECT_EQ(engine->snapshots->at(0).id, second.id);
    EXPECT_EQ(engine->snapshots->at(0).name, "  Spaced ");
    EXPECT_EQ(engine->snapshots->at(0).windows, second.windows);
}

TEST_F(Workspaces, AnUnreadableFileGivesNoWorkspacesAndIsKeptAside) {
    // Well-formed JSON whose id has the wrong type, so it is the decoding that fails and not the
    // parsing.
    mac.files.writeAtomically(appSupportDirectory(mac.files) + "/workspaces.json", "[{\"id\": 3}]");
    make();
    EXPECT_TRUE(engine->snapshots->empty());
    // The old content stays available under a second name, so a later write of the workspaces does
    // not destroy it.
    EXPECT_TRUE(mac.files.read(appSupportDirectory(mac.files) + "/workspaces.json.unreadable"));
}

TEST_F(Workspaces, WindowsThatAreThereArePlacedHalfASecondAfterTheStart) {
    mac.desktop.setMinimized(serial(501, "Sent"), true);
    settleRegistry();
    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    const Rect inbox = frameOf(501, "Inbox");
    const Rect shopping = frameOf(502, "Shopping");
    // Undoes the captured state in all three windows, so that the restore has something to put
    // right in each of them.
    mac.desktop.setMinimized(serial(501, "Sent"), false);
    place(501, "Inbox", {10, 40, 500, 400});
    place(502, "Shopping", {1500, 50, 300, 300});
    settleRegistry();

    EXPECT_TRUE(engine->missingApps(snapshot).empty());
    restore(snapshot, false);
    // Stops 0.01 seconds short of the first check. Even with all windows present there is no
    // report until that check, which the next advance reaches.
    mac.loop.advance(WorkspaceEngine::pollInterval - 0.01);
    settle();
    EXPECT_FALSE(report);
    advance(0.01);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{3, 3, {}, 0}));
    EXPECT_EQ(frameOf(501, "Inbox"), inbox);
    EXPECT_EQ(frameOf(502, "Shopping"), shopping);
    EXPECT_TRUE(windowOf(501, "Sent").minimized);  // placed, then minimized again
    EXPECT_EQ(restoredLine(), "orrin_workspace_restored success");
}

// When windows are lacking the engine keeps checking until its deadline, then places what it found
// and reports the rest by application name.
TEST_F(Workspaces, TooFewWindowsWaitForTheDeadlineAndNameTheApplicationOnce) {
    WorkspaceSnapshot snapshot = engine->capture("Desk");
    std::erase_if(snapshot.windows, [](const WindowPlacement& p) { return p.bundleID != "com.example.Mail"; });
    // Mail has two windows, so doubling one entry makes three wanted windows for two open ones.
    // One placement must stay unfilled although the application is running, giving 2 of 3.
    snapshot.windows.push_back(snapshot.windows.back());
    restore(snapshot, false);
    advance(WorkspaceEngine::pollInterval);
    EXPECT_FALSE(report);
    // Together with the first advance this adds up to exactly the deadline, counted from the start
    // of the restore.
    advance(WorkspaceEngine::deadline - WorkspaceEngine::pollInterval);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{2, 3, {"Mail"}, 0}));
    EXPECT_EQ(restoredLine(), "orrin_workspace_restored partial");

    // A snapshot without windows fails at once after the first wait.
    restore(WorkspaceSnapshot{}, false);
    advance(WorkspaceEngine::pollInterval);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{0, 0, {}, 0}));
    EXPECT_EQ(restoredLine(), "orrin_workspace_restored failed");
}

TEST_F(Workspaces, ArrangingOpenWindowsOnlyListsTheClosedApplicationOnce) {
    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    quitNotes(0);
    EXPECT_EQ(engine->missingApps(snapshot), (std::vector<std::string>{"com.example.Notes"}));
    mac.record();
    restore(snapshot, false);
    advance(WorkspaceEngine::pollInterval);
    EXPECT_FALSE(report);
    advance(WorkspaceEngine::deadline - WorkspaceEngine::pollInterval);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{2, 3, {"Notes"}, 0}));
    // Without leave to open applications, the engine must not ask the workspace for anything, even
    // though it knows that Notes is missing.
    EXPECT_TRUE(mac.workspace.requests().empty());
}

TEST_F(Workspaces, OpeningMissingApplicationsWaitsForTheirWindowsWithoutActivatingThem) {
    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    const Rect shopping = frameOf(502, "Shopping");
    // The launch takes two simulated seconds, so the first checks find no Notes window and the
    // restore has to go on waiting.
    quitNotes(2);
    mac.record();
    restore(snapshot, true);
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    EXPECT_EQ(mac.workspace.requests()[0].application, "/Applications/Notes.app");
    EXPECT_FALSE(mac.workspace.requests()[0].configuration.activates);
    advance(2);
    EXPECT_FALSE(report);
    // Ready at a check soon after its window was read (the reads run between the steps), long
    // before the deadline.
    for (int step = 0; step < 3; ++step) advance(WorkspaceEngine::pollInterval);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{3, 3, {}, 0}));
    // Notes is running as a new process, so it is looked up as the last entry of the application
    // list and not by its old pid 502.
    const auto notes = mac.desktop.apps();
    EXPECT_EQ(frameOf(notes.back().pid, "Shopping"), shopping);
}

TEST_F(Workspaces, AnApplicationThatFailsToOpenIsReportedAtTheLongDeadline) {
    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    quitNotes(0, "The application is damaged.");
    restore(snapshot, true);
    // A restore that opens applications waits for the longer opening deadline. A failed launch
    // does not cut that wait short: half a second before the end there is still no report.
    advance(WorkspaceEngine::openingDeadline - 0.5);
    EXPECT_FALSE(report);
    advance(0.5);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (WorkspaceRestoreReport{2, 3, {"Notes"}, 0}));
}

TEST_F(Workspaces, ARestoreOutlivedByItsEngineEndsSilently) {
    const WorkspaceSnapshot snapshot = engine->capture("Desk");
    restore(snapshot, false);
    // The windows are all there, so the first check would have reported. Two seconds cover that
    // check several times over, and the callback must still stay unused.
    engine.reset();
    advance(2);
    EXPECT_FALSE(report);
}

struct Layouts : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    // Initialized through make, which uses the diagnostics, so this member has to stay declared
    // after them.
    std::unique_ptr<LayoutService> service = make();
    std::unique_ptr<LayoutService> make() { return std::make_unique<LayoutService>(mac.platform(), diagnostics); }
};

// Builds a layout with the given number of default columns; the count must not be negative, as it
// is converted to an unsigned size.
LayoutTemplate customLayout(std::string id, std::string name, int columns) {
    LayoutTemplate t;
    t.id = std::move(id);
    t.name = std::move(name);
    t.columns.assign(size_t(columns), LayoutTemplate::Column{});
    return t;
}

TEST_F(Layouts, SaveReplacesInPlaceOrAppendsAndDeleteRemovesEveryCopy) {
    EXPECT_TRUE(service->custom->empty());
    service->save(customLayout("a", "A", 2));
    service->save(customLayout("b", "B", 3));
    // Same id as the first layout, so it takes over that place: the result is a, b and not b, a.
    service->save(customLayout("a", "A wide", 1));
    EXPECT_EQ(service->custom.get(), (std::vector<LayoutTemplate>{customLayout("a", "A wide", 1), customLayout("b", "B", 3)}));
    // A second service sees the same list, so each save had already reached storage.
    EXPECT_EQ(make()->custom.get(), service->custom.get());

    service->deleteLayout("a");
    // An id that is not in the list is accepted and changes nothing.
    service->deleteLayout("nothing");
    EXPECT_EQ(make()->custom.get(), (std::vector<LayoutTemplate>{customLayout("b", "B", 3)}));
}

}  // namespace
}  // namespace tamsel::test
