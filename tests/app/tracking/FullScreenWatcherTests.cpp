#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/FullScreenWatcher.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using test::window;

namespace {

using Ids = std::set<std::string>;

// "LEFT" is the primary 1440 × 900 display with the Dock; "RIGHT" is a 1920 × 1080 display to
// its right, at (1440, -180) in top-left coordinates. A video player and an editor run, the
// player in front with its window on LEFT.
const char* const desktop = R"({
  "displays": [
    {"id": 1, "uuid": "LEFT", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "RIGHT", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}
  ],
  "running": [
    {"pid": 101, "bundleID": "com.example.player", "name": "Player",
     "windows": [{"title": "Movie", "frame": {"x": 100, "y": 100, "width": 800, "height": 500}}]},
    {"pid": 102, "bundleID": "com.example.editor", "name": "Editor",
     "windows": [{"title": "Notes", "frame": {"x": 200, "y": 150, "width": 600, "height": 400}}]}
  ],
  "frontmost": 101
})";

const Rect left(0, 0, 1440, 900);
const Rect right(1440, -180, 1920, 1080);

struct FullScreen : test::SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    DisplayCoordinator coordinator{mac.platform(), diagnostics};
    FullScreenWatcher watcher{mac.platform(), diagnostics};
    std::vector<Ids> changes;  // the covered set at each `onChange`

    FullScreen() : SimTest(desktop) {
        coordinator.refresh(false);
        watcher.displays = [this] { return coordinator.areas(); };
        watcher.onChange = [this] { changes.push_back(watcher.coveredDisplayIDs); };
    }

    uint64_t playerWindow() const { return serial(101, "Movie"); }
    uint64_t editorWindow() const { return serial(102, "Notes"); }
    void fill(uint64_t serial, const Rect& frame) {
        mac.desktop.moveWindow(serial, frame.origin);
        mac.desktop.resizeWindow(serial, frame.size);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries) result.push_back(entry.message);
        return result;
    }
};

}  // namespace

TEST_F(FullScreen, AFullScreenWindowCoversItsDisplayAndStaysCoveredForAGraceSecond) {
    mac.desktop.setFullScreen(playerWindow(), true);
    watcher.start();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "full-screen displays: 1 (front: com.example.player, macOS full screen: true, accessibility: true)"});
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::info);

    // The same answer again is no change: no line, no call.
    watcher.evaluate();
    mac.loop.advance(3.0);
    EXPECT_EQ(changes, std::vector<Ids>{{"LEFT"}});
    watcher.stop();  // from here on only the grace re-checks evaluate by themselves

    // Leaving full screen while the player stays in front: first seen uncovered now, still
    // covered half a second in, released by the re-check one second after the first sight.
    mac.desktop.setFullScreen(playerWindow(), false);
    watcher.evaluate();
    mac.loop.advance(0.5);
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    mac.loop.advance(0.499);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    mac.loop.advance(0.001);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    EXPECT_EQ(changes, (std::vector<Ids>{{"LEFT"}, {}}));
    EXPECT_EQ(messages().back(), "full-screen displays: 0 (front: com.example.player, macOS full screen: false, accessibility: true)");
}

TEST_F(FullScreen, ADisplayCoveredAgainDuringItsGraceStartsAFreshPeriodLater) {
    fill(playerWindow(), left);
    watcher.evaluate();
    ASSERT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});

    fill(playerWindow(), Rect(100, 100, 800, 500));
    watcher.evaluate();  // uncovered at 0
    mac.loop.advance(0.5);
    fill(playerWindow(), left);
    watcher.evaluate();  // covered again at 0.5
    mac.loop.advance(0.3);
    fill(playerWindow(), Rect(100, 100, 800, 500));
    watcher.evaluate();  // uncovered again at 0.8: the grace runs to 1.8

    mac.loop.advance(0.2);  // the re-check of the first uncovering, at 1.0
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    mac.loop.advance(0.79);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    mac.loop.advance(0.01);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(FullScreen, TheCoverGoesAtOnceWhenAnotherApplicationComesToTheFront) {
    mac.desktop.setFullScreen(playerWindow(), true);
    watcher.start();
    ASSERT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});

    // The editor in front, its window before the player's full-screen one: nothing is covered
    // any more and the player has left the front, so there is no grace.
    mac.desktop.activate(102);
    mac.loop.runUntilIdle();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    EXPECT_EQ(changes, (std::vector<Ids>{{"LEFT"}, {}}));
}

TEST_F(FullScreen, AnUncoveredDisplayKeepsItsGraceWhileAnotherStaysCoveredUnderANewFrontApplication) {
    // The player covers both displays; then the editor comes forward, fills LEFT and puts a
    // small window in front of the player's on RIGHT.
    fill(playerWindow(), left);
    mac.desktop.openWindow(101, window("Second", right));
    watcher.evaluate();
    ASSERT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));

    mac.desktop.activate(102);
    fill(editorWindow(), left);
    mac.desktop.openWindow(102, window("Palette", Rect(1500, 0, 400, 400)));
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
}

TEST_F(FullScreen, ActivationsAndSpaceChangesAreCheckedAgainInTheFollowingMoments) {
    watcher.start();
    ASSERT_EQ(watcher.coveredDisplayIDs, Ids{});

    // The application goes full screen a moment after it was activated; the re-check at
    // 0.25 s sees it, long before the next tick of the timer.
    mac.desktop.activate(102);
    mac.loop.advance(0.15);
    mac.desktop.setFullScreen(editorWindow(), true);
    mac.loop.advance(0.09);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    mac.loop.advance(0.01);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});

    mac.desktop.setFullScreen(editorWindow(), false);
    watcher.stop();
    // The activation's re-checks scheduled before the stop still run, and the grace re-checks
    // they lead to.
    mac.loop.advance(2.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});

    // Stopped: neither the timer nor a notification evaluates; a direct call still does.
    mac.desktop.setFullScreen(editorWindow(), true);
    mac.desktop.setActiveSpace(1);
    mac.desktop.activate(101);
    mac.desktop.activate(102);
    mac.loop.advance(5.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
}

TEST_F(FullScreen, ListedApplicationsGiveWayWhenOneWindowFillsMostOfItsDisplay) {
    watcher.alwaysHideFor = [] { return std::set<std::string>{"com.example.player"}; };
    struct Case {
        Rect frame;
        Ids covered;
    };
    const Case cases[] = {
        {Rect(0, 0, 1440, 765), {"LEFT"}},         // 85 % of LEFT
        {Rect(0, 0, 1440, 764), {}},               // just under
        {Rect(1440, -180, 1920, 918), {"RIGHT"}},  // 85 % of RIGHT, where the window now is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.frame.size.height));
        fill(playerWindow(), c.frame);
        FullScreenWatcher fresh(mac.platform(), diagnostics);
        fresh.displays = watcher.displays;
        fresh.alwaysHideFor = watcher.alwaysHideFor;
        fresh.evaluate();
        EXPECT_EQ(fresh.coveredDisplayIDs, c.covered);
    }

    // Only the display of the focused window is looked at.
    fill(playerWindow(), Rect(0, 0, 1440, 800));
    const auto palette = mac.desktop.openWindow(101, window("Palette", Rect(1500, 0, 300, 300)));
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
    mac.desktop.closeWindow(palette);
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});

    // Unlisted, the same window covers nothing.
    watcher.alwaysHideFor = [] { return std::set<std::string>{"com.example.editor"}; };
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
}

// The listed applications are asked again only when their revision changed; each evaluation
// finds what a watcher asking at every evaluation finds.
TEST_F(FullScreen, TheListedApplicationsAreAskedAgainOnlyWhenTheirRevisionChanges) {
    Ids listed{"com.example.player"};
    std::optional<uint64_t> revision = 1;
    int asked = 0;
    watcher.alwaysHideFor = [&] {
        ++asked;
        return listed;
    };
    watcher.alwaysHideForRevision = [&] { return revision; };
    const uint64_t player = playerWindow();  // retitled below
    fill(player, Rect(0, 0, 1440, 800));
    watcher.start();
    struct Case {
        const char* name;
        std::function<void()> change;
        int asks;  // how often the list is asked for at one evaluation
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0},
        {"the window retitled", [&] { mac.desktop.setTitle(player, "Film"); }, 0},
        {"the list changed with its revision",
         [&] {
             listed = {"com.example.editor"};
             ++*revision;
         },
         1},
        {"the list changed back with its revision",
         [&] {
             listed = {"com.example.player"};
             ++*revision;
         },
         1},
        {"the window moved to the other display", [&] { fill(player, Rect(1440, -180, 1920, 918)); }, 0},
        {"the window shrunk", [&] { fill(player, Rect(1440, -180, 800, 600)); }, 0},
        {"the editor in front", [&] { mac.desktop.activate(102); }, 0},
        {"the player in front again, filling its display",
         [&] {
             mac.desktop.activate(101);
             fill(player, Rect(0, 0, 1440, 800));
         },
         0},
        {"the player minimised", [&] { mac.desktop.setMinimized(player, true); }, 0},
        {"the player back", [&] { mac.desktop.setMinimized(player, false); }, 0},
        {"the player hidden", [&] { mac.desktop.hide(101); }, 0},
        {"no revision", [&] { revision.reset(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const int before = asked;
        watcher.evaluate();
        EXPECT_EQ(asked - before, c.asks);
        mac.loop.advance(2.0);  // the re-checks, the timer and any grace second
        FullScreenWatcher fresh(mac.platform(), diagnostics);
        fresh.displays = watcher.displays;
        fresh.alwaysHideFor = [&] { return listed; };
        fresh.evaluate();
        EXPECT_EQ(watcher.coveredDisplayIDs, fresh.coveredDisplayIDs);
    }
}

TEST_F(FullScreen, AListedApplicationWhoseFocusedWindowCannotBeLocatedFallsBackToTheMainDisplay) {
    watcher.alwaysHideFor = [] { return std::set<std::string>{"com.example.player"}; };
    fill(playerWindow(), Rect(0, 0, 1440, 800));

    // Without trust nothing is located: the main display is the one.
    mac.accessibility.setTrusted(false);
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
    EXPECT_EQ(messages().back(), "full-screen displays: 1 (front: com.example.player, macOS full screen: false, accessibility: false)");

    // With no display marked main nothing is forced.
    watcher.displays = [this] {
        auto areas = coordinator.areas();
        for (auto& area : areas) area.isMain = false;
        return areas;
    };
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
}

TEST_F(FullScreen, ThisProgramNeverSendsTheBarAwayForItself) {
    const int32_t own = mac.processInfo.pid;
    mac.desktop.startFrontmost(own);
    mac.desktop.injectWindowEntry({{{platform::WindowKey::ownerPID, own},
                                    {platform::WindowKey::layer, 0},
                                    {platform::WindowKey::bounds, platform::dictionaryFromRect(left)},
                                    {platform::WindowKey::ownerName, "Tamsel"}}});
    watcher.alwaysHideFor = [] { return std::set<std::string>{"org.tamsel.Tamsel"}; };
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{});
}

TEST_F(FullScreen, WithTheMenuBarHiddenOnlyTheSystemsFullScreenCountsOnTheFocusedWindowsDisplay) {
    // A borderless window of the editor covers RIGHT behind the player's front window.
    mac.desktop.openWindow(102, window("Board", right));
    mac.desktop.activate(101);
    fill(playerWindow(), left);  // as a zoomed window fills the display with the menu bar hidden
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));

    mac.setMenuBarAutohides(true);
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"RIGHT"});

    mac.desktop.setFullScreen(playerWindow(), true);
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));

    // A focused window that cannot be located (no trust) leaves its display in the set.
    mac.desktop.setFullScreen(playerWindow(), false);
    mac.accessibility.setTrusted(false);
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));
    mac.accessibility.setTrusted(true);

    // A value that is not a Boolean counts as off.
    fill(playerWindow(), left);
    mac.defaults.simDomain(platform::DefaultsDomain::global).store(FullScreenWatcher::menuBarHidingKey, "YES");
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, (Ids{"LEFT", "RIGHT"}));
}

TEST_F(FullScreen, TheWindowSampleSkipsMalformedEntriesAndTakesAMissingAlphaAsOpaque) {
    namespace Key = platform::WindowKey;
    const auto small = platform::dictionaryFromRect(Rect(1500, 0, 300, 300));
    // In front of everything at layer 0: small windows on RIGHT that would stand in front of
    // the cover if they were read, then a borderless one of the editor (not in front), without
    // an alpha, that covers RIGHT.
    const platform::PropertyValue::Dictionary entries[] = {
        {{Key::ownerPID, "103"}, {Key::layer, 0}, {Key::bounds, small}},
        {{Key::ownerPID, 103}, {Key::bounds, small}},
        {{Key::ownerPID, 103}, {Key::layer, "0"}, {Key::bounds, small}},
        {{Key::ownerPID, 103}, {Key::layer, 0}, {Key::bounds, platform::PropertyValue::Dictionary{{"X", 1500}}}},
        {{Key::ownerPID, 102}, {Key::layer, 0}, {Key::bounds, platform::dictionaryFromRect(right)}},
    };
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) mac.desktop.injectWindowEntry({*it});
    watcher.evaluate();
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"RIGHT"});

    // No answer from the window server: only the system's full-screen state is left.
    mac.desktop.setWindowListUnavailable(true);
    mac.desktop.setFullScreen(playerWindow(), true);
    watcher.evaluate();
    mac.loop.advance(1.0);
    EXPECT_EQ(watcher.coveredDisplayIDs, Ids{"LEFT"});
}

// The timer's evaluations and the re-checks that would find what the last evaluation found
// (the same window list, front application and displays) end after one sample of the window
// list and ask no application.
TEST_F(FullScreen, ARecheckThatWouldFindTheSameAsksNoApplicationAgain) {
    mac.record();
    watcher.start();
    mac.desktop.setHung(101, true);  // every question to the player now waits its time-out
    mac.loop.advance(3.0);
    EXPECT_TRUE(mac.accessibility.waits().empty()) << "nothing it reads changed";

    mac.desktop.moveWindow(editorWindow(), {300, 200});
    mac.loop.advance(1.0);
    const auto waited = mac.accessibility.waits().size();
    EXPECT_GT(waited, 0u) << "the window list changed: the front application is asked again";
    mac.loop.advance(2.0);
    EXPECT_EQ(mac.accessibility.waits().size(), waited);

    // Asked directly, it always looks again.
    watcher.evaluate();
    EXPECT_GT(mac.accessibility.waits().size(), waited);
    watcher.stop();
}

// A window list that changed only in titles gives the same sample: the timer's evaluation ends
// there and asks no application.
TEST_F(FullScreen, ATitleChangeAloneAsksNoApplication) {
    mac.record();
    watcher.start();
    mac.desktop.setHung(101, true);
    mac.loop.advance(1.0);
    ASSERT_TRUE(mac.accessibility.waits().empty());
    mac.desktop.setTitle(editorWindow(), "Notes, renamed");
    mac.loop.advance(3.0);
    EXPECT_TRUE(mac.accessibility.waits().empty());
    watcher.stop();
}

// The watcher that keeps its sample between evaluations finds, after each change and its grace
// second, what a watcher evaluating for the first time finds.
TEST_F(FullScreen, AKeptSampleFindsWhatAFirstEvaluationFinds) {
    const uint64_t player = playerWindow(), editor = editorWindow();
    watcher.start();
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"title", [&] { mac.desktop.setTitle(player, "Movie, renamed"); }},
        {"fill", [&] { fill(player, left); }},
        {"title while covered", [&] { mac.desktop.setTitle(player, "Movie"); }},
        {"move", [&] { mac.desktop.moveWindow(player, {40, 40}); }},
        {"fill the other display", [&] { fill(player, right); }},
        {"resize", [&] { mac.desktop.resizeWindow(player, {1000, 700}); }},
        {"raise the other application", [&] {
             mac.desktop.raise(editor);
             mac.desktop.activate(102);
         }},
        {"full screen behind", [&] { mac.desktop.setFullScreen(player, true); }},
        {"minimize", [&] { mac.desktop.setMinimized(editor, true); }},
        {"front again", [&] { mac.desktop.activate(101); }},
        {"open", [&] { mac.desktop.openWindow(102, test::window("Wide", left)); }},
        {"close", [&] { mac.desktop.closeWindow(serial(102, "Wide")); }},
        {"display", [&] {
             mac.desktop.unplugDisplay(2);
             coordinator.refresh(false);
         }},
        {"quit", [&] { mac.desktop.quit(101); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        mac.loop.advance(1.5);
        FullScreenWatcher fresh{mac.platform(), diagnostics};
        fresh.displays = watcher.displays;
        fresh.evaluate();
        EXPECT_EQ(watcher.coveredDisplayIDs, fresh.coveredDisplayIDs);
    }
    watcher.stop();
}
