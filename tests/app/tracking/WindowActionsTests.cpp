/*
 * Drives WindowActions on a simulated Mac and judges it by what it leaves behind: the
 * accessibility and workspace requests recorded, the state of the desktop, the diagnostics log and
 * the count of beeps. ActionsDesk starts the application registry, hands its process ids to the
 * window registry and settles both, so that window ids can be resolved before a test body begins.
 * Time moves only when a test advances the loop, which lets the focus tests look just before and
 * just after a step is due. Requests, log entries and beeps add up over a test, so later
 * expectations are running totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tracking/AXHelpers.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXAttributeValue;

namespace {

// Mail (501) is in front with an ordinary window and three without a close button; Notes
// (502) never comes forward when asked. Three more applications are installed.
const char* const actionsDesk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "dock": {"thickness": 60},
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"},
    {"bundleID": "com.example.Paint", "name": "Paint", "path": "/Applications/Paint.app",
     "launch": {"windows": [{"title": "Canvas", "frame": {"x": 100, "y": 100, "width": 500, "height": 400}}]}},
    {"bundleID": "com.example.Broken", "name": "Broken", "path": "/Applications/Broken.app",
     "launch": {"error": "The application is damaged."}}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Palette", "frame": {"x": 950, "y": 80, "width": 300, "height": 400}, "closeButton": false,
       "refusesMinimize": true},
      {"title": "Viewer", "frame": {"x": 950, "y": 300, "width": 300, "height": 300}, "closeButton": false},
      {"title": "Kiosk", "frame": {"x": 300, "y": 300, "width": 300, "height": 300}, "closeButton": false}]},
    {"pid": 502, "bundleID": "com.example.Notes", "activation": "never", "windows": [
      {"title": "Shopping", "frame": {"x": 200, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

// A simulated Mac with both registries running and the actions on them.
struct ActionsDesk : test::SimFixture {
    test::Recorded recorded{mac};
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, and the objects below are constructed with the platform, the diagnostics and the
    // registries declared above them.
    platform::Platform platform = mac.platform();
    DiagnosticsCenter diagnostics{platform};
    AccessibilityPermission permission{platform, diagnostics};
    AppRegistry apps{platform};
    WindowRegistry windows{platform, permission};
    WindowActions actions{platform, diagnostics, windows, apps};
    // The identifiers passed to recordLaunch, in the order of the calls.
    std::vector<std::string> launches;

    // The application registry has to start first, because its list supplies the process ids the
    // window registry is started with. The closing settle lets the first window read be applied;
    // without it the ids used by the tests would have no records yet.
    ActionsDesk() : SimFixture(actionsDesk) {
        actions.recordLaunch = [this](const std::string& bundleID) { launches.push_back(bundleID); };
        apps.start();
        std::vector<int32_t> pids;
        for (const auto& a : apps.apps()) pids.push_back(a.processID);
        windows.start(pids);
        settle();
    }

    // Delivers what is posted now and lets a pending registry read run and apply.
    void settle() { advance(WindowRegistry::coalescingDelay); }
    // Builds the key from the desktop's own element, without asking the registry. The title must
    // still belong to a window, so a test that closes a window takes its id beforehand.
    std::string id(int32_t pid, const std::string& title) const { return windowKey(pid, element(pid, title)); }
    // The program's accessibility requests of one name on one window (0: the application).
    size_t requested(const std::string& name, int32_t pid, uint64_t window) const {
        // Counts the requests made, including those the window or application refused, since the
        // start of the desk.
        size_t n = 0;
        for (const auto& r : mac.accessibility.requests())
            if (r.name == name && r.pid == pid && r.window == window) ++n;
        return n;
    }
    std::vector<std::string> messages(DiagnosticsEntry::Level level) const {
        std::vector<std::string> result;
        for (const auto& e : diagnostics.log.entries)
            if (e.level == level) result.push_back(e.message);
        return result;
    }
    // Counts work that sits on the accessibility queue and has not run yet; running the queues
    // brings it back to zero.
    size_t readsWaiting() const { return mac.queues.pendingCount("org.tamsel.Tamsel.accessibility"); }
    // Whether the action asked the registry to read the process again (within 0.12 s).
    bool refreshRequested() {
        // Only the loop is advanced here, so a read that has become due is queued but not yet run
        // and can be counted. The settle afterwards runs and applies it, which means that a call
        // of this method also brings the registry up to date for the lines after it.
        mac.loop.advance(WindowRegistry::coalescingDelay);
        const bool waiting = readsWaiting() > 0;
        SimFixture::settle();
        return waiting;
    }
};

// The desk is kept apart from the test base class so that a test can also create further desks of
// its own, as the loop over the activation methods does.
struct Actions : ::testing::Test, ActionsDesk {};

}  // namespace

// Mail is in front already, so focus skips the request to bring it forward and raises the window
// within the call. Two calls give two raises but a single log entry and a single counted event,
// because the same method is not reported again.
TEST_F(Actions, FocusingAWindowOfTheFrontApplicationRaisesItAtOnceAndLogsTheMethodOnce) {
    const auto inbox = serial(501, "Inbox");
    actions.focus(501, element(501, "Inbox"));
    actions.focus(501, element(501, "Inbox"));
    EXPECT_EQ(requested("AXRaise", 501, inbox), 2u);
    mac.loop.advance(1.0);
    EXPECT_EQ(requested("AXRaise", 501, inbox), 2u);  // no checks follow
    EXPECT_EQ(requested("AXFrontmost", 501, 0), 0u);
    EXPECT_EQ(messages(DiagnosticsEntry::Level::info), (std::vector<std::string>{"window switch via already front"}));
    EXPECT_EQ(diagnostics.eventCounts(), (std::map<std::string, int64_t>{{"orrin_first_window_switch_success", 1}}));
}

// The steps run on a fixed schedule. At 0 s accessibility asks the application to come forward; at
// 0.12 s the window is raised and the application activated; at 0.42 s it is raised again and the
// application reopened; at 0.72 s it is raised a last time and the failure logged. A step is taken
// only because the check at its start still finds another application in front.
TEST_F(Actions, AnApplicationThatNeverComesForwardIsRaisedThriceActivatedReopenedAndReportedAt072Seconds) {
    const auto note = serial(502, "Shopping");
    actions.focus(502, element(502, "Shopping"));
    EXPECT_EQ(requested("AXFrontmost", 502, 0), 1u);
    EXPECT_EQ(requested("AXRaise", 502, note), 0u);

    // 0.119 s and then 0.001 s bracket the first check: nothing may happen before 0.12 s, and
    // everything due then must have happened after it.
    mac.loop.advance(0.119);
    EXPECT_EQ(requested("AXRaise", 502, note), 0u);
    mac.loop.advance(0.001);
    EXPECT_EQ(requested("AXRaise", 502, note), 1u);
    EXPECT_EQ(mac.workspace.handleRequests(), (std::vector<std::string>{"activate 502 allWindows"}));
    // Activation goes through the handle of the running application and is recorded apart from the
    // open requests, which stay empty until the next step.
    EXPECT_TRUE(mac.workspace.requests().empty());

    mac.loop.advance(0.3);  // 0.42 s
    EXPECT_EQ(requested("AXRaise", 502, note), 2u);
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    // Reopening uses the path of the bundle. It must activate the application, but a mere window
    // switch should not show up among the recent items.
    const auto reopen = mac.workspace.requests()[0];
    EXPECT_EQ(reopen.application, "/Applications/Notes.app");
    EXPECT_TRUE(reopen.configuration.activates);
    EXPECT_FALSE(reopen.configuration.addsToRecentItems);
    EXPECT_TRUE(messages(DiagnosticsEntry::Level::warning).empty());

    mac.loop.advance(0.3);  // 0.72 s
    EXPECT_EQ(requested("AXRaise", 502, note), 3u);
    EXPECT_EQ(messages(DiagnosticsEntry::Level::warning), (std::vector<std::string>{"focus failed: pid 502"}));
    EXPECT_TRUE(messages(DiagnosticsEntry::Level::info).empty());
    EXPECT_EQ(mac.beeper.beeps, 0);
    // Two more seconds bring no fourth raise: the sequence ends with the warning.
    mac.loop.advance(2.0);
    EXPECT_EQ(requested("AXRaise", 502, note), 3u);
}

// A method is credited at the check that follows it, not when it is tried. With allWindowsOnly,
// for example, the check at 0.12 s still finds Mail in front and activates Notes; the check at
// 0.42 s finds Notes in front and logs "activate". That is why the success times are those of the
// next step.
TEST_F(Actions, TheFirstMethodThatBringsTheApplicationForwardIsLogged) {
    const struct {
        sim::Activation activation;
        double succeedsAt;
        const char* method;
    } cases[] = {
        {sim::Activation::immediate, 0.12, "accessibility"},
        {sim::Activation::allWindowsOnly, 0.42, "activate"},
        {sim::Activation::reopenOnly, 0.72, "launch services"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // A new desk gives the case its own clock, log and front application. On a shared one,
        // Notes would already be in front after the first case.
        ActionsDesk fresh;
        sim::AppBehaviour behaviour;
        behaviour.activation = c.activation;
        fresh.mac.desktop.setBehaviour(502, behaviour);
        fresh.actions.focus(502, fresh.element(502, "Shopping"));
        fresh.mac.loop.advance(c.succeedsAt - 0.001);
        EXPECT_TRUE(fresh.messages(DiagnosticsEntry::Level::info).empty());
        fresh.mac.loop.advance(0.001);
        EXPECT_EQ(fresh.mac.desktop.frontmostPID(), 502);
        EXPECT_EQ(fresh.messages(DiagnosticsEntry::Level::info),
                  (std::vector<std::string>{std::string("window switch via ") + c.method}));
        // A further second passes the remaining check times and shows that success stops the
        // sequence before its warning.
        fresh.mac.loop.advance(1.0);
        EXPECT_TRUE(fresh.messages(DiagnosticsEntry::Level::warning).empty());
    }
}

// Checks of an older request must not act once a newer one exists, or Notes would be pulled in
// front of the window chosen last.
TEST_F(Actions, ANewerFocusRequestSilencesTheOlderOne) {
    const auto note = serial(502, "Shopping");
    actions.focus(502, element(502, "Shopping"));
    // At 0.05 s the first check for Notes, due at 0.12 s, is still waiting.
    mac.loop.advance(0.05);
    // Paint runs now and comes forward when asked.
    sim::SimApp paint;
    paint.pid = 503;
    paint.bundleID = "com.example.Paint";
    sim::SimWindow canvas;
    canvas.title = "Canvas";
    canvas.frame = Rect(100, 100, 500, 400);
    mac.desktop.addRunning(paint, {canvas});
    actions.focus(503, element(503, "Canvas"));
    // Two seconds cover the times 0.12, 0.42 and 0.72 s of the old request as well as the first
    // check of the new one at 0.17 s.
    mac.loop.advance(2.0);

    EXPECT_EQ(requested("AXRaise", 502, note), 0u);
    EXPECT_TRUE(mac.workspace.handleRequests().empty());
    EXPECT_EQ(mac.desktop.frontmostPID(), 503);
    EXPECT_EQ(messages(DiagnosticsEntry::Level::info), (std::vector<std::string>{"window switch via accessibility"}));
    EXPECT_TRUE(messages(DiagnosticsEntry::Level::warning).empty());
}

TEST_F(Actions, ActivatingAMinimizedWindowOfAHiddenApplicationRestoresEverythingThenFocuses) {
    const auto note = serial(502, "Shopping");
    mac.desktop.setMinimized(note, true);
    mac.desktop.hide(502);
    settle();
    // The registry must know that the window is minimized before the action is tried; otherwise
    // the test would not exercise the restoring path.
    ASSERT_TRUE(windows.window(id(502, "Shopping"))->record.minimized);

    EXPECT_TRUE(actions.activate(id(502, "Shopping")));
    EXPECT_FALSE(mac.desktop.app(502)->hidden);
    EXPECT_FALSE(mac.desktop.window(note)->minimized);
    EXPECT_EQ(mac.desktop.app(502)->mainWindow, note);
    // The clock has not moved since the call, so this raise belongs to the activation itself. The
    // focus request that follows would raise a window of a background application only after 0.12
    // s.
    EXPECT_EQ(requested("AXRaise", 502, note), 1u);
    EXPECT_EQ(requested("AXFrontmost", 502, 0), 1u);
    EXPECT_TRUE(refreshRequested());

    // An id without a record is answered with false.
    EXPECT_FALSE(actions.activate("502:404"));
}

TEST_F(Actions, ClosingWithoutACloseButtonBeepsOncePerWindow) {
    EXPECT_FALSE(actions.close(id(501, "Palette")));
    EXPECT_EQ(mac.beeper.beeps, 1);
    EXPECT_EQ(messages(DiagnosticsEntry::Level::warning), (std::vector<std::string>{"close refused: pid 501"}));

    // The first call left one beep. The list adds three, for Palette, Viewer and Kiosk; the
    // unknown id between them is skipped silently and does not stop the rest, so the total is
    // four.
    actions.close(std::vector<std::string>{id(501, "Palette"), "501:404", id(501, "Viewer"), id(501, "Kiosk")});
    EXPECT_EQ(mac.beeper.beeps, 4);

    // A window whose close button does not work is refused just the same.
    mac.desktop.updateWindow(serial(501, "Inbox"), [](sim::SimWindow& w) { w.refusesClose = true; });
    EXPECT_FALSE(actions.close(id(501, "Inbox")));
    EXPECT_EQ(mac.beeper.beeps, 5);
}

TEST_F(Actions, ClosingPressesTheCloseButtonAndRereadsTheProcess) {
    // The id is taken now because the title can no longer be looked up once the window is closed.
    const auto inbox = id(501, "Inbox");
    EXPECT_TRUE(actions.close(inbox));
    EXPECT_FALSE(mac.desktop.windowTitled(501, "Inbox"));
    // This also applies the read, and so the registry no longer holds the window on the next line.
    EXPECT_TRUE(refreshRequested());
    EXPECT_FALSE(windows.window(inbox));
    EXPECT_EQ(mac.beeper.beeps, 0);
    EXPECT_FALSE(actions.close(inbox));  // gone: nothing, not even a beep
    EXPECT_EQ(mac.beeper.beeps, 0);
}

TEST_F(Actions, MinimizingLogsARefusalWithoutBeepAndRereadsEitherWay) {
    // The refusal itself changes nothing the registry would hear of.
    actions.minimize(id(501, "Palette"));
    EXPECT_TRUE(refreshRequested());

    // A refusal does not end the list: Palette refuses first and Inbox is still minimized. The log
    // then holds two warnings, one from the single call above and one from this list.
    actions.minimize(std::vector<std::string>{id(501, "Palette"), id(501, "Inbox")});
    settle();
    EXPECT_EQ(messages(DiagnosticsEntry::Level::warning),
              (std::vector<std::string>{"minimize refused: pid 501", "minimize refused: pid 501"}));
    EXPECT_EQ(mac.beeper.beeps, 0);
    EXPECT_TRUE(windows.window(id(501, "Inbox"))->record.minimized);
    EXPECT_FALSE(windows.window(id(501, "Palette"))->record.minimized);
}

// The window is restored from the Dock first, and that stays done even though the answer is false.
// Full screen is then respected by writing neither position nor size.
TEST_F(Actions, SetFrameLeavesAFullScreenWindowAloneAfterRestoringIt) {
    const auto inbox = serial(501, "Inbox");
    mac.desktop.setFullScreen(inbox, true);
    mac.desktop.setMinimized(inbox, true);
    settle();
    EXPECT_FALSE(actions.setFrame(id(501, "Inbox"), Rect(10, 40, 400, 300)));
    EXPECT_FALSE(mac.desktop.window(inbox)->minimized);
    EXPECT_EQ(requested("AXPosition", 501, inbox), 0u);
    EXPECT_EQ(requested("AXSize", 501, inbox), 0u);
}

// Position and size are separate writes, and one that takes effect is enough for success. Viewer
// cannot move but can be resized, so asking for (10, 40, 500, 350) gives (950, 300, 500, 350) and
// true; Kiosk accepts neither and gives false.
TEST_F(Actions, SetFrameSucceedsWithEitherWriteAndShowsTheFrameReadBackAtOnce) {
    const auto fixedPlace = serial(501, "Viewer");
    const auto fixedSize = serial(501, "Kiosk");
    mac.desktop.updateWindow(fixedPlace, [](sim::SimWindow& w) { w.movable = false; });
    mac.desktop.updateWindow(fixedSize, [](sim::SimWindow& w) {
        w.resizable = false;
        w.movable = false;
    });

    EXPECT_TRUE(actions.setFrame(id(501, "Viewer"), Rect(10, 40, 500, 350)));
    // No settle comes before this line: the record already holds the frame read back from the
    // window, not the one asked for and not the old one.
    EXPECT_EQ(windows.window(id(501, "Viewer"))->record.frame, Rect(950, 300, 500, 350));
    // One call asks for the position twice, and both attempts count although the window stays in
    // place.
    EXPECT_EQ(requested("AXPosition", 501, fixedPlace), 2u);
    EXPECT_FALSE(actions.setFrame(id(501, "Kiosk"), Rect(10, 40, 500, 350)));
    EXPECT_TRUE(refreshRequested());
    EXPECT_FALSE(actions.setFrame("501:404", Rect(10, 40, 500, 350)));
}

// The arguments are the identifier, a path to fall back on and whether to start a new instance. An
// identifier that is not installed leads to the path; with nothing to open at either, the action
// beeps.
TEST_F(Actions, LaunchingOpensByIdentifierElseByPathAndBeepsWhenNothingIsThere) {
    actions.launchApp("com.example.Paint", std::nullopt, false);
    actions.launchApp("com.example.Unknown", "/Applications/Notes.app", true);
    ASSERT_EQ(mac.workspace.requests().size(), 2u);
    EXPECT_EQ(mac.workspace.requests()[0].application, "/Applications/Paint.app");
    EXPECT_FALSE(mac.workspace.requests()[0].configuration.createsNewApplicationInstance);
    EXPECT_EQ(mac.workspace.requests()[1].application, "/Applications/Notes.app");
    EXPECT_TRUE(mac.workspace.requests()[1].configuration.createsNewApplicationInstance);
    EXPECT_TRUE(mac.workspace.requests()[1].configuration.activates);
    // The launch is noted under the identifier given, even when the path opened it.
    EXPECT_EQ(launches, (std::vector<std::string>{"com.example.Paint", "com.example.Unknown"}));

    // Neither call finds anything to open, one having a path that does not exist and the other no
    // arguments at all. Each beeps once and leaves the requests, the noted launches and the log as
    // they were.
    actions.launchApp("com.example.Unknown", "/Applications/Gone.app", false);
    actions.launchApp(std::nullopt, std::nullopt, false);
    EXPECT_EQ(mac.beeper.beeps, 2);
    EXPECT_EQ(mac.workspace.requests().size(), 2u);
    EXPECT_EQ(launches.size(), 2u);
    EXPECT_TRUE(diagnostics.log.entries.empty());
}

TEST_F(Actions, AFailedLaunchIsLoggedAsAnErrorWithTheSystemsDescription) {
    actions.launchApp("com.example.Broken", std::nullopt, false);
    // The outcome of a launch is delivered through the loop, so the error can be expected only
    // after it has run.
    mac.loop.runUntilIdle();
    EXPECT_EQ(messages(DiagnosticsEntry::Level::error),
              (std::vector<std::string>{"launch failed: The application is damaged."}));
    EXPECT_EQ(mac.systemLog.lines, (std::vector<std::string>{"Tamsel: launch failed: The application is damaged."}));
    // The beep is kept for launches with nothing to open; here a request was made and failed
    // later.
    EXPECT_EQ(mac.beeper.beeps, 0);
}

// Unhiding and reopening by path need no trust and happen either way. Only the request to come
// forward goes through accessibility and is left out until trust is given.
TEST_F(Actions, ActivatingAnApplicationWithoutTrustSkipsOnlyTheAccessibilityRequest) {
    mac.desktop.hide(502);
    mac.accessibility.setTrusted(false);
    mac.loop.runUntilIdle();
    actions.activateApp(502);
    EXPECT_FALSE(mac.desktop.app(502)->hidden);
    EXPECT_EQ(requested("AXFrontmost", 502, 0), 0u);
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    EXPECT_EQ(mac.workspace.requests()[0].application, "/Applications/Notes.app");

    mac.accessibility.setTrusted(true);
    actions.activateApp(502);
    EXPECT_EQ(requested("AXFrontmost", 502, 0), 1u);
    // An unknown process adds no request: the two counted below come from the two calls for Notes.
    actions.activateApp(404);
    EXPECT_EQ(mac.workspace.requests().size(), 2u);
}

// Without a bundle there is no path to reopen, so the running process is activated through its
// handle. It must be in the application registry first, hence the refresh.
TEST_F(Actions, AnApplicationWithoutBundleIsActivatedDirectly) {
    sim::SimApp tool;
    tool.pid = 503;
    tool.name = "tool";
    mac.desktop.addRunning(tool);
    apps.refresh();
    actions.activateApp(503);
    EXPECT_EQ(mac.workspace.handleRequests(), (std::vector<std::string>{"activate 503"}));
    EXPECT_EQ(mac.desktop.frontmostPID(), 503);
    EXPECT_TRUE(mac.workspace.requests().empty());
}

// An unknown process is refused without a log entry or a beep, while a refusal by the system gives
// a warning and one beep.
TEST_F(Actions, ForceQuitAnswersWhetherTheSystemAcceptedAndBeepsOnRefusal) {
    EXPECT_FALSE(actions.forceQuit(404));
    EXPECT_TRUE(diagnostics.log.entries.empty());

    sim::AppBehaviour stubborn;
    stubborn.refusesForceQuit = true;
    mac.desktop.setBehaviour(502, stubborn);
    EXPECT_FALSE(actions.forceQuit(502));
    EXPECT_EQ(mac.beeper.beeps, 1);
    EXPECT_TRUE(actions.isRunning(502));

    EXPECT_TRUE(actions.forceQuit(501));
    EXPECT_EQ(mac.beeper.beeps, 1);
    // True means only that the system accepted the request; the process is gone once the loop has
    // delivered its end.
    mac.loop.runUntilIdle();
    EXPECT_FALSE(actions.isRunning(501));
    EXPECT_EQ(messages(DiagnosticsEntry::Level::warning), (std::vector<std::string>{"force quit refused"}));
    EXPECT_EQ(messages(DiagnosticsEntry::Level::info), (std::vector<std::string>{"force quit"}));
    EXPECT_FALSE(actions.isRunning(404));
}
