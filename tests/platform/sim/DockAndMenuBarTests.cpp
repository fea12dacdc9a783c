/*
 * Checks when the simulated system takes up its preferences. Writing one changes nothing by
 * itself: the Dock reads its own when it is relaunched after killall, the menu bar when a
 * notification is posted. Both happen on the virtual clock's loop, so the tests run or advance it
 * before they look, and the primary screen's visible frame shows the effect. The remaining tests
 * cover the recording of Apple events and the way a scenario fills the Dock's preferences.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

platform::UserDefaults& simDockDomain(sim::SimMac& mac) { return mac.defaults.domain(platform::DefaultsDomain::dock); }

// The primary screen's visible frame in AppKit coordinates.
Rect primaryVisibleFrame(sim::SimMac& mac) { return mac.desktop.screens().front().visibleFrame; }

}  // namespace

TEST(SimDock, KillallRelaunchesTheDockWithANewPidThatReadsItsPreferences) {
    sim::SimMac mac;
    const auto firstPID = mac.desktop.dockPID();
    ASSERT_TRUE(firstPID);
    const Rect before = primaryVisibleFrame(mac);
    simDockDomain(mac).set("autohide", true);
    simDockDomain(mac).set("orientation", std::string("left"));
    simDockDomain(mac).set("autohide-delay", 1000.0);
    // Written preferences alone change nothing.
    mac.loop.runUntilIdle();
    EXPECT_FALSE(mac.desktop.dock().autohide);

    ASSERT_TRUE(mac.processes.launch("/usr/bin/killall", {"Dock"}).ok());
    EXPECT_FALSE(mac.desktop.dockPID());  // briefly no Dock
    // The space stays reserved while no Dock runs; the frame changes only with the new Dock and
    // its preferences.
    EXPECT_EQ(primaryVisibleFrame(mac), before);
    // Moves the clock by exactly the delay, so the Dock has to be back at that moment and not some
    // time after it.
    mac.loop.advance(sim::SimMac::dockRelaunchDelay);
    const auto dock = mac.desktop.dock();
    ASSERT_TRUE(mac.desktop.dockPID());
    EXPECT_NE(*mac.desktop.dockPID(), *firstPID);
    EXPECT_TRUE(dock.autohide);
    EXPECT_EQ(dock.orientation, sim::DockOrientation::left);
    EXPECT_EQ(mac.desktop.dockAutohideDelay(), 1000.0);
    EXPECT_EQ(primaryVisibleFrame(mac).minX(), 4);  // the hidden Dock keeps its sliver on the left

    // The next application launched takes no pid the Dock had.
    const auto dockPID = *mac.desktop.dockPID();
    sim::InstalledApp notes;
    notes.bundleID = "com.apple.Notes";
    notes.name = "Notes";
    notes.path = "/System/Applications/Notes.app";
    mac.desktop.install(notes);
    mac.desktop.launch("com.apple.Notes");
    mac.loop.runUntilIdle();
    // This also relies on apps() leaving out the Dock itself, whose pid would otherwise be found
    // here.
    for (const auto& app : mac.desktop.apps()) EXPECT_NE(app.pid, dockPID);
}

TEST(SimDock, AKillallThatCannotStartOrNamesAnotherProcessLeavesTheDockAsItWas) {
    struct Case {
        const char* name;
        bool fails;
        std::vector<std::string> arguments;
    };
    // Each case gets a simulation of its own, so the failing launch of the first can't affect the
    // second.
    for (const Case& c : {Case{"launch fails", true, {"Dock"}}, Case{"another process", false, {"Finder"}}}) {
        sim::SimMac mac;
        const auto pid = mac.desktop.dockPID();
        if (c.fails) mac.processes.failing.insert("/usr/bin/killall");
        // Written so that a relaunch would give itself away: a new Dock would read this and hide.
        simDockDomain(mac).set("autohide", true);
        mac.processes.launch("/usr/bin/killall", c.arguments);
        // A relaunch comes with a delay, so without moving the clock the checks below would pass
        // too early.
        mac.loop.advance(5);
        // Compares the optionals themselves, so a Dock that is gone fails here as well as one with
        // a new pid.
        EXPECT_EQ(mac.desktop.dockPID(), pid) << c.name;
        EXPECT_FALSE(mac.desktop.dock().autohide) << c.name;
    }
}

TEST(SimMenuBar, FollowsTheHidingPreferenceOnlyWhenTheChangeIsPosted) {
    sim::SimMac mac;
    const Rect shown = primaryVisibleFrame(mac);
    auto& global = mac.defaults.domain(platform::DefaultsDomain::global);
    global.set(sim::SimMac::menuBarHidingKey, true);
    mac.loop.runUntilIdle();
    EXPECT_FALSE(mac.desktop.menuBarAutohides());
    EXPECT_EQ(primaryVisibleFrame(mac), shown);

    mac.record();
    int observed = 0;
    // Starts as false, so only an observer that ran while the menu bar was already hidden can make
    // it true.
    bool hiddenWhenObserved = false;
    // The observer holds references to the locals and is never removed, so it also runs on the
    // second post below; the count is checked before that.
    mac.distributedNotifications.addObserver(platform::NotificationName::menuBarHidingChanged,
                                             [&](const platform::Notification&) {
                                                 ++observed;
                                                 hiddenWhenObserved = mac.desktop.menuBarAutohides();
                                             });
    mac.distributedNotifications.post({platform::NotificationName::menuBarHidingChanged, "", {}});
    mac.loop.runUntilIdle();
    EXPECT_TRUE(mac.desktop.menuBarAutohides());
    EXPECT_TRUE(hiddenWhenObserved);  // the menu bar has moved before the program hears of it
    EXPECT_EQ(observed, 1);
    // Only the test's own observer is counted; the simulation follows the notification without
    // showing up here.
    EXPECT_EQ(mac.distributedNotifications.observerCount(platform::NotificationName::menuBarHidingChanged), 1u);
    // The strip the menu bar took up now belongs to the visible frame.
    EXPECT_GT(primaryVisibleFrame(mac).height(), shown.height());

    // A value that is no flag counts as false.
    global.set(sim::SimMac::menuBarHidingKey, std::string("yes"));
    mac.distributedNotifications.post({platform::NotificationName::menuBarHidingChanged, "", {}});
    mac.loop.runUntilIdle();
    EXPECT_FALSE(mac.desktop.menuBarAutohides());
    EXPECT_EQ(primaryVisibleFrame(mac), shown);
}

TEST(SimAppleEvents, SendsAreRecordedAndMayBeRefused) {
    // The first character lands in the highest byte: 'a' is 0x61, 'e' 0x65, 'v' 0x76 and 't' 0x74.
    EXPECT_EQ(platform::fourCharCode("aevt"), 0x61657674u);
    sim::SimMac mac;
    mac.record();
    platform::AppleEvents& events = *mac.platform().appleEvents;
    EXPECT_EQ(events.send(platform::coreEventClass, platform::fourCharCode("rest"), "com.apple.loginwindow", 10), 0);
    // Applies to sends from here on; the one before it has already returned 0.
    mac.appleEvents.refusal = platform::AppleEventError::notPermitted;
    EXPECT_EQ(events.send(platform::coreEventClass, platform::fourCharCode("shut"), "com.apple.loginwindow", 10),
              platform::AppleEventError::notPermitted);
    // A refused send is recorded too, with the refusal as its status.
    ASSERT_EQ(mac.appleEvents.sent.size(), 2u);
    EXPECT_EQ(mac.appleEvents.sent[0].eventID, platform::fourCharCode("rest"));
    EXPECT_EQ(mac.appleEvents.sent[0].bundleIdentifier, "com.apple.loginwindow");
    EXPECT_EQ(mac.appleEvents.sent[0].timeout, 10);
    EXPECT_EQ(mac.appleEvents.sent[1].status, platform::AppleEventError::notPermitted);
}

TEST(SimDock, TheScenarioGivesTheDocksPreferencesAndItsPinnedApplications) {
    const auto parsed = sim::Scenario::parse(R"({
        "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
        "dock": {"orientation": "right", "autohide": true, "autohideDelay": 0.5,
                 "persistentApps": ["/Applications/Safari.app", "/Applications/Gone Away.app",
                                    {"tile-type": "spacer-tile"}]},
        "installed": [{"bundleID": "com.apple.Safari", "name": "Safari", "path": "/Applications/Safari.app"}]
    })");
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    // The preferences and the running Dock are both set from the scenario at construction, so no
    // relaunch is needed before the checks.
    sim::SimMac mac(*parsed.scenario);
    auto& dock = simDockDomain(mac);
    EXPECT_EQ(dock.boolValue("autohide").value, true);
    EXPECT_EQ(dock.string("orientation").value, "right");
    EXPECT_EQ(dock.doubleValue("autohide-delay").value, 0.5);
    EXPECT_EQ(mac.desktop.dockAutohideDelay(), 0.5);
    const auto tiles = dock.array("persistent-apps").value;
    ASSERT_TRUE(tiles);
    // The spacer, given as a dictionary and not as a path, counts as a tile like the two
    // applications.
    ASSERT_EQ(tiles->size(), 3u);
    const auto* safari = (*tiles)[0].asDictionary();
    ASSERT_TRUE(safari);
    const auto* data = safari->at("tile-data").asDictionary();
    ASSERT_TRUE(data);
    // The scenario's Dock entry gives only a path; the identifier comes from the installed
    // application with that path.
    EXPECT_EQ(data->at("bundle-identifier").asString(), "com.apple.Safari");
    EXPECT_EQ(data->at("file-data").asDictionary()->at("_CFURLString").asString(), "file:///Applications/Safari.app/");
    // An application that is not installed keeps only its place.
    const auto* gone = (*tiles)[1].asDictionary()->at("tile-data").asDictionary();
    EXPECT_FALSE(gone->count("bundle-identifier"));
    // The path becomes a file URL, so the space in "Gone Away.app" turns into %20 and a slash is
    // added at the end.
    EXPECT_EQ(gone->at("file-data").asDictionary()->at("_CFURLString").asString(),
              "file:///Applications/Gone%20Away.app/");

    // A number is neither a path nor a dictionary, and it makes the whole scenario fail instead of
    // being skipped. The display is the same as in the scenario above, which parses, so the entry
    // is what is refused.
    EXPECT_FALSE(sim::Scenario::parse(R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
        "dock": {"persistentApps": [3]}})")
                     .scenario);
}
