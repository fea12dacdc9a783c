/*
 * Walks the onboarding wizard through its steps and checks what each one writes: the theme, the
 * taskbar settings, the Dock, the login item and the permission. Choices on the theme and layout
 * pages reach the settings store at once, while Next applies a theme's defaults, the Dock choice
 * and the login item. Each test opens a wizard over shared simulated services, so what one wizard
 * changed is what the next one finds. The last tests count the wizard's change signal to pin down
 * when it redraws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/onboarding/OnboardingView.h"
#include "platform/UserDefaults.h"
#include "tests/support/SettingsServicesFixture.h"

using namespace tamsel;

namespace {

using Step = OnboardingView::Step;

// The wizard over the built Dock control and permission of a simulated Mac whose Dock stands at
// the bottom, not hiding; the login item is not registered.
struct OnboardingFixture : test::SettingsServicesTest {
    // Runs after the member initializers, so the Dock control already exists, but before a test
    // opens its wizard, which then finds a visible Dock at the bottom.
    void SetUp() override {
        mac.defaults.simDomain(platform::DefaultsDomain::dock).store("autohide", false);
        mac.defaults.simDomain(platform::DefaultsDomain::dock).store("orientation", std::string("bottom"));
    }

    // Opening a second wizard destroys the first, so a reference returned earlier must not be used
    // afterwards. The services and the finished counter live on in the fixture and carry over.
    OnboardingView& open(bool atPermission = false) {
        view = std::make_unique<OnboardingView>(
            OnboardingView::Services{mac.platform(), diagnostics, store, *permission, *dock, [this] { ++finished; }},
            atPermission);
        return *view;
    }
    // A restart of the Dock shows up as a launch of killall, so the number of such launches tells
    // how often the Dock was really changed.
    size_t dockRelaunches() const {
        return std::count_if(mac.processes.launches.begin(), mac.processes.launches.end(),
                             [](const auto& launch) { return launch.executable == "/usr/bin/killall"; });
    }
    // One flag for each tile in the order shown, so a comparison also catches two tiles selected
    // together.
    std::vector<bool> selectedTiles() const {
        std::vector<bool> selected;
        for (const auto& tile : view->tiles()) selected.push_back(tile.selected);
        return selected;
    }

    std::unique_ptr<AccessibilityPermissionSeam> permission = factory.makePermission();
    std::unique_ptr<DockControlSeam> dock = factory.makeDockControl(store);
    // Declared after the permission and the Dock control it is given, so it is destroyed before
    // them.
    std::unique_ptr<OnboardingView> view;
    int finished = 0;
};

}  // namespace

TEST_F(OnboardingFixture, AFirstStartShowsTheSelectedThemeTileAndStepOne) {
    auto& wizard = open();
    EXPECT_EQ(wizard.step, Step::theme);
    EXPECT_EQ(wizard.stepCounter(), "Step 1 of 4");
    EXPECT_FALSE(wizard.showsBack());
    EXPECT_EQ(wizard.nextTitle(), "Next");
    std::vector<std::string> titles;
    for (const auto& tile : wizard.tiles()) titles.push_back(tile.title + " / " + tile.subtitle + " / " + tile.symbol);
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Modern / Centered icons / rectangle.bottomthird.inset.filled",
                          "Flat / Start on the left / rectangle.bottomhalf.inset.filled",
                          "Glass / Start on the left / rectangle.bottomhalf.inset.filled",
                          "Classic / Start on the left / rectangle.bottomhalf.inset.filled",
                          "Mac as it is / No taskbar, window features only / macwindow",
                      }));
    EXPECT_EQ(selectedTiles(), (std::vector<bool>{true, false, false, false, false}));
    wizard.chooseNoTaskbar();
    EXPECT_EQ(selectedTiles(), (std::vector<bool>{false, false, false, false, true}));
    // Opening at login is on until it is switched off, which is why other tests find the login
    // item registered without asking for it.
    EXPECT_TRUE(wizard.openAtLogin);
}

TEST_F(OnboardingFixture, MacAsItIsTurnsTheTaskbarOffRegistersTheLoginItemAndSkipsToThePermission) {
    auto& wizard = open();
    wizard.chooseNoTaskbar();
    // Without a taskbar the layout and Dock pages have no purpose, so one Next goes from step 1 to
    // step 4. The work of the skipped steps that still matters, registering the login item,
    // happens here.
    wizard.next();
    EXPECT_FALSE(store.settings().showTaskbar);
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::enabled);
    EXPECT_EQ(wizard.step, Step::permission);
    EXPECT_EQ(wizard.stepCounter(), "Step 4 of 4");
    EXPECT_EQ(wizard.nextTitle(), "Done");
    wizard.back();
    EXPECT_EQ(wizard.step, Step::theme) << "the layout and Dock steps were skipped";
    // The Dock from the setup is not hiding, yet it stays untouched, because its page was never
    // passed.
    EXPECT_EQ(dockRelaunches(), 0u);
}

TEST_F(OnboardingFixture, ATileWritesOnlyTheThemeAndNextItsDefaults) {
    auto& wizard = open();
    TaskbarSettings before = store.settings();
    wizard.chooseTheme(TaskbarTheme::windowsXP);
    // The expected value is the old settings with only the theme replaced, so a write to any other
    // field would break the comparison.
    TaskbarSettings themed = before;
    themed.theme = TaskbarTheme::windowsXP;
    EXPECT_EQ(store.settings(), themed);
    EXPECT_EQ(selectedTiles(), (std::vector<bool>{false, false, false, true, false}));

    // Only now do the defaults that go with the theme follow: labels on, one button per window,
    // aligned to the start and no search.
    wizard.next();
    EXPECT_EQ(wizard.step, Step::layout);
    const TaskbarSettings& applied = store.settings();
    EXPECT_TRUE(applied.showTaskbar);
    EXPECT_TRUE(applied.showLabels);
    EXPECT_EQ(applied.grouping, GroupingMode::neverGroup);
    EXPECT_EQ(applied.alignment, TaskbarAlignment::leading);
    EXPECT_EQ(applied.searchStyle, SearchStyle::hidden);
    EXPECT_EQ(wizard.groupingOptions()[wizard.selectedGrouping()].title, "One button per window");
    EXPECT_TRUE(wizard.showLabels());
    // With a taskbar the login item waits for Next on the Dock page.
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::notRegistered) << "the theme step leaves login alone";
}

TEST_F(OnboardingFixture, TheLayoutPageWritesAtOnce) {
    auto& wizard = open();
    wizard.next();
    std::vector<std::string> edges, groupings;
    for (const auto& option : wizard.edgeOptions()) edges.push_back(option.title);
    for (const auto& option : wizard.groupingOptions()) groupings.push_back(option.title);
    EXPECT_EQ(edges, (std::vector<std::string>{"Bottom", "Top", "Left", "Right"}));
    EXPECT_EQ(groupings, (std::vector<std::string>{"One button per app", "One button per window",
                                                   "Per window, per app when full"}));
    wizard.setEdge(TaskbarEdge::left);
    wizard.setAutoHide(true);
    EXPECT_EQ(store.settings().edge, TaskbarEdge::left);
    EXPECT_TRUE(store.settings().autoHide);
    // An index into the options in their shown order: Bottom is 0, Top is 1, Left is 2.
    EXPECT_EQ(wizard.selectedEdge(), 2u);
    wizard.back();
    // Leaves the theme page a second time, where the theme's defaults are applied; the chosen edge
    // has to survive that.
    wizard.next();
    EXPECT_EQ(store.settings().edge, TaskbarEdge::left) << "going back undoes nothing";
}

TEST_F(OnboardingFixture, TheDockIsChangedOnlyWhenItDiffersFromTheChoice) {
    // Not hidden at all: the page offers the left and Next applies it.
    auto& wizard = open();
    // Two presses pass the theme and the layout and arrive at the Dock page.
    wizard.next();
    wizard.next();
    EXPECT_EQ(wizard.step, Step::dock);
    EXPECT_EQ(wizard.dockChoice, DockChoice::autoHideLeft);
    EXPECT_EQ(wizard.dockOptions()[wizard.selectedDock()].title, "Move the Dock to the left and hide it automatically");
    // Must be set before the Next below, since that press decides about the login item.
    wizard.setOpenAtLogin(false);
    wizard.next();
    EXPECT_EQ(wizard.step, Step::permission);
    EXPECT_EQ(dock->dockCurrentChoice(), DockChoice::autoHideLeft);
    EXPECT_EQ(dockRelaunches(), 1u);
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::notRegistered);

    // Already hidden at the left: the Dock is left alone, and the login item registered.
    auto& again = open();
    again.next();
    again.next();
    EXPECT_EQ(again.dockChoice, DockChoice::autoHideLeft);
    again.next();
    // Still the one relaunch from before: the choice equals the Dock's present state, so nothing
    // is written and the Dock is not restarted.
    EXPECT_EQ(dockRelaunches(), 1u);
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::enabled);
}

TEST_F(OnboardingFixture, AnEnabledLoginItemIsNeitherRegisteredAgainNorRemoved) {
    mac.loginItems.current = platform::LoginItemStatus::enabled;
    // Arms an error for a call that should never come, as the item is already enabled.
    mac.loginItems.failNextWith("must not be called");
    auto& wizard = open();
    wizard.chooseNoTaskbar();
    wizard.next();
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::enabled);
    // Switching the option off means not registering. It does not remove an item that is there, so
    // three presses through the Dock page leave it enabled.
    auto& off = open();
    off.setOpenAtLogin(false);
    off.next();
    off.next();
    off.next();
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::enabled);
}

TEST_F(OnboardingFixture, DoneRecordsAMissingPermissionOnceAndFinishes) {
    // Both passes share one log and one counter, so the totals after the loop must be two finished
    // wizards but only one recorded denial, from the pass without trust.
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted);
        mac.accessibility.setTrusted(trusted);
        // The wizard reads the trust through the permission object, so that has to take up the
        // simulated change before the wizard opens.
        permission->refresh();
        auto& wizard = open(true);
        EXPECT_EQ(wizard.step, Step::permission);
        EXPECT_EQ(wizard.isTrusted(), trusted);
        // A wizard opened at the last step goes back to the Dock page. It returns to the theme
        // only when the taskbar was declined.
        wizard.back();
        EXPECT_EQ(wizard.step, Step::dock);
        // The first press returns from the Dock to the permission, the second is Done.
        wizard.next();
        wizard.next();
    }
    EXPECT_EQ(finished, 2);
    const auto recorded = std::count_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(), [](const auto& e) {
        return e.level == DiagnosticsEntry::Level::event && e.message == "orrin_permission_denied accessibility (onboarding)";
    });
    EXPECT_EQ(recorded, 1);
}

TEST_F(OnboardingFixture, AskingForThePermissionPromptsOpensTheSettingsAndRereadsTheTrust) {
    mac.accessibility.setTrusted(false);
    permission->refresh();
    mac.workspace.record();
    auto& wizard = open(true);
    int changes = 0;
    auto observer = wizard.changed.connect([&] { ++changes; });
    wizard.requestAccessibility();
    EXPECT_EQ(mac.accessibility.prompts(), 1);
    ASSERT_FALSE(mac.workspace.requests().empty());
    // The request has to lead to the Accessibility page of the privacy settings, not just to the
    // settings in general.
    EXPECT_NE(mac.workspace.requests().back().urls.front().find("Privacy_Accessibility"), std::string::npos);
    EXPECT_GE(changes, 1);
    // A grant seen by the permission redraws the page.
    mac.accessibility.setTrusted(true);
    // Taken after the request, so the redraws that it caused are not counted as a reaction to the
    // grant.
    const int before = changes;
    permission->refresh();
    EXPECT_TRUE(wizard.isTrusted());
    EXPECT_GT(changes, before);
}

// The pages redraw for what they show: the permission and the settings of the layout page, and
// an action of their own once. The store's other values (the recent applications, noted at every
// change of the front application) leave them alone.
TEST_F(OnboardingFixture, TheWizardRedrawsOnlyForWhatItShows) {
    auto& wizard = open();
    int redraws = 0;
    auto observer = wizard.changed.connect([&] { ++redraws; });
    // Reads the counter and sets it back to zero, so each check counts only the redraws since the
    // one before.
    const auto redrawn = [&] { return std::exchange(redraws, 0); };

    store.noteRecentApp("com.apple.Safari");
    store.noteRecentApp("com.apple.mail");
    store.setPinned({});
    TaskbarSettings unshown = store.settings();
    unshown.showClock = !unshown.showClock;
    unshown.theme = TaskbarTheme::windows7;  // the tiles show the wizard's own choice
    store.setSettings(unshown);
    EXPECT_EQ(redrawn(), 0);

    for (const auto& change : std::vector<std::function<void(TaskbarSettings&)>>{
             [](TaskbarSettings& s) { s.edge = TaskbarEdge::top; },
             [](TaskbarSettings& s) { s.grouping = GroupingMode::groupWhenFull; },
             [](TaskbarSettings& s) { s.showLabels = !s.showLabels; },
             [](TaskbarSettings& s) { s.autoHide = !s.autoHide; },
         }) {
        // Starts from the current settings, so each round changes exactly one field and a missing
        // redraw points to that field.
        TaskbarSettings shown = store.settings();
        change(shown);
        store.setSettings(shown);
        EXPECT_EQ(redrawn(), 1);
    }
    // Flips whatever the trust is now, so the refresh has a real change to announce.
    mac.accessibility.setTrusted(!permission->isTrusted());
    permission->refresh();
    EXPECT_EQ(redrawn(), 1);

    // The wizard's own writes redraw it once.
    wizard.next();
    // This press both changes the step and writes the theme's defaults to the store, which the
    // wizard also listens to; the two must still add up to a single redraw.
    EXPECT_EQ(redrawn(), 1);
    wizard.setEdge(TaskbarEdge::right);
    EXPECT_EQ(redrawn(), 1);
}
