/*
 * Checks how the coordinator passes on what happens around it: window-list changes, window
 * geometry, running applications, accessibility trust and displays. A test sets up windows or
 * settings, fires a callback or calls the events object directly, then reads the recording
 * factory's call log or the coordinator's own stores. The log is cleared between steps so that a
 * comparison covers one event alone. The display memory test builds its own coordinator, because
 * it needs a factory that supplies another display service.
 */
#include <gtest/gtest.h>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// The coordinator over the recording stand-ins, so that the registry's windows are the test's.
struct Events : ::testing::Test {
    // The coordinator comes last and takes references to the three members above it, so it is
    // built after them and destroyed before them.
    sim::SimMac mac{liveScenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator{mac.platform(), diagnostics, factory};

    // Settings are stored before the coordinator starts, so the edit is in force from its first
    // event; the loop is then emptied so that start-up work does not mix with the test's.
    void start(const std::function<void(TaskbarSettings&)>& edit = {}) {
        TaskbarSettings s = coordinator.store().settings();
        if (edit) edit(s);
        coordinator.store().setSettings(s);
        coordinator.start();
        mac.loop.runUntilIdle();
    }
    // Runs before the fixture's members are destroyed, so the coordinator stops while the desktop
    // and the factory still exist.
    void TearDown() override { coordinator.stop(); }
};

TEST_F(Events, WindowListChangesFeedTheRecentWindowsTheJumpListsAndTheFitter) {
    start([](TaskbarSettings& s) { s.privateBundleIDs = {"com.example.Notes"}; });
    FakeRegistry& registry = *factory.registry;
    auto& report = registry.add(501);
    report.record.isFocused = true;
    report.record.documentPath = "/Users/me/report.txt";
    registry.add(502).record.documentPath = "/Users/me/secret.txt";
    coordinator.switcherItems().mru().touch("gone:1");

    // Fires the registry's own callback. The focused 501:1 is remembered and gone:1 dropped; Notes
    // is private, so only Mail's document reaches the jump lists.
    registry.onChange();
    EXPECT_EQ(coordinator.switcherItems().mru().ids, (std::vector<std::string>{"501:1"}));
    EXPECT_EQ(factory.jumpLists->noted,
              (std::vector<std::pair<std::string, std::string>>{{"com.example.Mail", "/Users/me/report.txt"}}));

    factory.calls.clear();
    // The element comes from the simulated desktop, not from the windows added to the registry
    // above; windowKey() turns it into the name the log uses.
    const auto element = mac.accessibility.windowElement(mac.desktop.windowTitled(501, "Inbox")->serial);
    registry.onWindowGeometryEvent(501, element);
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"fit " + windowKey(501, element) + " after 600 ms"}));
    factory.calls.clear();
    // The end of an adjustment carries only the element, yet the refresh is limited to its
    // process, 501.
    factory.adjuster->onEnd(element);
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"refresh 501"}));
}

TEST_F(Events, OpenDocumentsAreNotedOnlyWithRecentFilesOn) {
    start([](TaskbarSettings& s) { s.jumpListRecentFiles = false; });
    factory.registry->add(501).record.documentPath = "/Users/me/report.txt";
    // A marker entry: it would disappear if the list were replaced and gain a neighbour if the
    // report were noted.
    factory.jumpLists->noted = {{"untouched", ""}};
    coordinator.events().windowListDidChange();
    EXPECT_EQ(factory.jumpLists->noted.size(), 1u);
    EXPECT_EQ(factory.jumpLists->noted[0].first, "untouched");
}

// A pin takes the path and name of the running application with its bundle identifier.
TEST_F(Events, RunningApplicationsRefreshThePinsAndTheRecentApplications) {
    start();
    // The bundle identifier matches the running Mail but path and name are out of date; the pin
    // must be updated in place, not doubled.
    coordinator.store().setPinned({PinnedApp{"com.example.Mail", "/Old/Mail.app", "Old Mail"}});
    coordinator.events().runningAppsChanged();
    ASSERT_EQ(coordinator.store().pinned().size(), 1u);
    EXPECT_EQ(coordinator.store().pinned()[0].path, "/Applications/Mail.app");
    EXPECT_EQ(coordinator.store().pinned()[0].name, "Mail");

    mac.desktop.activate(502);
    mac.loop.runUntilIdle();
    ASSERT_FALSE(coordinator.store().recentApps().empty());
    EXPECT_EQ(coordinator.store().recentApps().front(), "com.example.Notes");
    EXPECT_TRUE(coordinator.events().frontmostPID() == 502);
}

TEST_F(Events, WithdrawnTrustStopsTheRegistryTheWindowListAndTheFitting) {
    start();
    // The window list is opened first, so that its hiding is there to be logged.
    coordinator.popups().windowList().show(TaskbarItem{}, *coordinator.bars().primaryBar(), true, {});
    factory.calls.clear();
    coordinator.events().accessibilityTrustChanged(false);
    // The comparison fixes the order too: the registry stops before the window list is hidden and
    // the fitter reset.
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"registry stop", "window list hidden", "fitter reset"}));
    factory.calls.clear();
    coordinator.events().accessibilityTrustChanged(true);
    // Restored trust starts only the registry; the window list that was hidden does not come back
    // by itself.
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"registry start"}));
}

// Display memory that only notes when it is asked to record.
struct NotingDisplayMemory : DisplayRestoreServiceSeam {
    std::vector<std::string> ids;
    // Left at its default, this counts as no pause: the first recording below is scheduled after
    // the usual 2 s.
    Date pause;
    std::vector<double> scheduled;
    void start() override {}
    void displaysWillChange() override {}
    void displaysChanged() override {}
    void scheduleRecord(double seconds) override { scheduled.push_back(seconds); }
    const std::vector<std::string>& currentIDs() const override { return ids; }
    Date pausedUntil() const override { return pause; }
};
struct MemoryFactory : RecordingFactory {
    using RecordingFactory::RecordingFactory;
    // Does not own the service, which belongs to whoever receives the unique_ptr; it is null until
    // the service has been made.
    NotingDisplayMemory* memory = nullptr;
    std::unique_ptr<DisplayRestoreServiceSeam> makeDisplayRestoreService() override { return keep(memory); }
};

TEST(EventsDisplayMemory, AWindowListChangeSchedulesARecordingOnlyForTwoDisplaysWhileActive) {
    sim::SimMac mac{liveScenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    MemoryFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator{mac.platform(), diagnostics, factory};
    coordinator.start();
    // Taken after the start, once the coordinator has had the service made.
    NotingDisplayMemory& memory = *factory.memory;
    auto changed = [&] { coordinator.events().windowListDidChange(); };

    memory.ids = {"A"};
    changed();
    memory.ids = {"A", "B"};
    changed();
    memory.pause = mac.platform().clock->now().addingTimeInterval(5);
    changed();
    // One display schedules nothing, two schedule after 2.0 s, and a pause with 5 s left moves the
    // recording to 5.5 s, half a second past its end. The simulated clock stands still between
    // calls, so the sums are exact.
    EXPECT_EQ(memory.scheduled, (std::vector<double>{2.0, 5.5}));

    TaskbarSettings s = coordinator.store().settings();
    s.restoreWindowsOnReconnect = false;
    coordinator.store().setSettings(s);
    changed();
    // With restoring switched off, the two displays no longer schedule anything and the count
    // stays at two.
    EXPECT_EQ(memory.scheduled.size(), 2u);
    coordinator.stop();
}

}  // namespace
}  // namespace tamsel::test
