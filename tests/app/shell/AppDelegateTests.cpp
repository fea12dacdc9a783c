/*
 * Drives the application delegate through launch, quit, termination and reopening on a simulated
 * Mac. The menu callback keeps the main menu it is handed, so the tests can pick items by title
 * and run their handlers. Results are read back from the stored launch guard, the simulated
 * application and alerts, and the settings page that is selected. Each test calls
 * applicationDidFinishLaunching first, because the menu and the guard do not exist before it.
 */
#include <gtest/gtest.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/StoredDefaults.h"
#include "app/tray/DockManager.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

using namespace StoredDefaults;

struct DelegateFixture : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    std::vector<MainMenu> installed;
    // Starts as true so that a callback that never runs cannot pass for the right order; a
    // delivered menu overwrites it with what the defaults held at that moment.
    bool guardStoredWhenMenuCame = true;
    AppDelegate delegate{mac.platform(), diagnostics, factory, [this](MainMenu menu) {
                             guardStoredWhenMenuCame = mac.defaults.standard().object(launchGuardKey).has_value();
                             installed.push_back(std::move(menu));
                         }};

    // Runs the item of the installed main menu with this title.
    void choose(const std::string& title) {
        for (const auto& entry : installed.at(0).menus)
            for (const auto& item : entry.items)
                if (item.title == title && item.handler) return item.handler();
        FAIL() << "no item " << title;
    }
};

TEST_F(DelegateFixture, TheMainMenuStandsBeforeTheCoordinatorStarts) {
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_FALSE(guardStoredWhenMenuCame);
    EXPECT_TRUE(mac.defaults.standard().object(launchGuardKey));  // the start sequence ran after it
    EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(DelegateFixture, QuitTerminatesAndTerminationStopsOnce) {
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(loadLaunchGuard(mac.defaults.standard()).launchInProgress);
    choose("Quit Tamsel");
    EXPECT_EQ(mac.application.terminateRequests, 1);

    delegate.applicationWillTerminate();
    EXPECT_EQ(loadLaunchGuard(mac.defaults.standard()), LaunchGuard{});  // the clean stop
    // A second termination notice does not run the stop sequence again.
    const LaunchGuard marked{3, true};
    // The marked guard differs from the default one that the first stop left, so a second stop
    // would show by wiping it.
    saveLaunchGuard(marked, mac.defaults.standard(), diagnostics);
    delegate.applicationWillTerminate();
    EXPECT_EQ(loadLaunchGuard(mac.defaults.standard()), marked);
}

TEST_F(DelegateFixture, QuitAfterADockChangeOffersToPutItBack) {
    delegate.applicationDidFinishLaunching();
    DockManager::Context dock{mac.platform(), diagnostics, [] { return TaskbarEdge::bottom; }};
    DockManager::dockSetChoice(dock, DockChoice::autoHideLeft);
    // The answer must be queued before Quit is chosen, since the alert comes up while the handler
    // runs.
    mac.alerts.answer(0);  // Put Back
    choose("Quit Tamsel");
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Put the Dock and menu bar back the way they were?");
    EXPECT_EQ(DockManager::dockCurrentChoice(dock), std::nullopt);
    EXPECT_EQ(mac.application.terminateRequests, 1);
}

TEST_F(DelegateFixture, ReopenAndSettingsOpenTheGeneralPage) {
    delegate.applicationDidFinishLaunching();
    // Starting from another page tells the two reopen calls apart: true leaves Advanced selected,
    // false switches to General.
    delegate.coordinator.shellWindows().settingsNavigation().tab.set(SettingsTab::advanced);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_EQ(delegate.coordinator.shellWindows().settingsNavigation().tab.get(), SettingsTab::advanced);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(delegate.coordinator.shellWindows().settingsNavigation().tab.get(), SettingsTab::general);

    delegate.coordinator.shellWindows().settingsNavigation().tab.set(SettingsTab::theme);
    choose("Settings…");
    EXPECT_EQ(delegate.coordinator.shellWindows().settingsNavigation().tab.get(), SettingsTab::general);
}

}  // namespace
}  // namespace tamsel
