/*
 * Runs the whole coordinator on a simulated Mac and checks what clicks, settings, full-screen
 * windows, Space changes and window changes lead to. The fixture keeps the real permission and
 * window registry over otherwise recording fakes, so simulated windows become buttons once the
 * registry has settled and the delayed refresh has run. Tests then act on a bar and compare the
 * shared call log or the requests the simulated workspace received. Two later tests use the fake
 * registry instead, to set window records by hand, and the last one checks the length arithmetic
 * without starting anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tracking/AXHelpers.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/app/shell/CoordinatorFixture.h"
#include "tests/app/tracking/RegistrySettle.h"

namespace tamsel::test {
namespace {

// Mail (501) is in front with "Inbox" focused and "Sent"; Notes (502) has "Shopping".
const char* const desk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Sent", "frame": {"x": 200, "y": 100, "width": 700, "height": 500}}]},
    {"pid": 502, "bundleID": "com.example.Notes", "windows": [
      {"title": "Shopping", "frame": {"x": 300, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

// A parse error fails the test but still yields an empty scenario, since a function that returns a
// value can't use the ASSERT macros, which return nothing.
sim::Scenario scenario() {
    auto parsed = sim::Scenario::parse(desk);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario ? *parsed.scenario : sim::Scenario{};
}

// The recording stand-ins with the real permission and window registry, so that the
// coordinator reads the simulated windows.
struct LiveFactory : RecordingFactory {
    using RecordingFactory::RecordingFactory;
    // The qualified calls pass over the fakes of RecordingFactory and reach the base factory's own
    // versions.
    std::unique_ptr<AccessibilityPermissionSeam> makePermission() override { return ServiceFactory::makePermission(); }
    std::unique_ptr<WindowRegistrySeam> makeWindowRegistry() override { return ServiceFactory::makeWindowRegistry(); }
};

// The coordinator is declared last, so it is destroyed before the factory, diagnostics and
// simulation it was given references to.
class Bars : public ::testing::Test {
public:
    sim::SimMac mac{scenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    LiveFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;

    // Settings are stored before start, so the first build already uses them. Grouping is off by
    // default here, giving each window its own button, and the edit runs after that so a test can
    // choose otherwise. The log is cleared at the end, which leaves out whatever starting up
    // wrote. On a second launch the old coordinator is destroyed only after the new one has been
    // constructed, so a test stops it first.
    void launch(const std::function<void(TaskbarSettings&)>& edit = {}) {
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
        TaskbarSettings s = coordinator->store.settings();
        s.grouping = GroupingMode::neverGroup;
        if (edit) edit(s);
        coordinator->store.setSettings(s);
        coordinator->start();
        settle();
        factory.calls.clear();
    }
    // Does not settle. Several tests read the result straight after it, which holds them to
    // effects that happen while the settings are being stored.
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = coordinator->store.settings();
        edit(s);
        coordinator->store.setSettings(s);
    }
    // Lets a pending registry read run and apply, then the button refresh after it.
    void settle() {
        test::settleRegistry(mac);
        mac.loop.advance(AppCoordinator::rebuildDelay);
    }
    FakeBar& bar(const std::string& id = "U1") { return dynamic_cast<FakeBar&>(*coordinator->bars().at(id)); }
    // Builds the same key the registry uses, from the window's accessibility element. The window
    // is looked up by its present title and must be open at the time of the call.
    std::string windowID(int32_t pid, const std::string& title) const {
        return windowKey(pid, mac.accessibility.windowElement(mac.desktop.windowTitled(pid, title)->serial));
    }
    // This button exists only while windows are not grouped; a grouped one goes by its
    // application's item ID.
    std::string windowButton(int32_t pid, const std::string& title) const {
        return TaskbarItem::windowItemID(windowID(pid, title));
    }
    // Clicks land on the bar of the first display, U1.
    void activate(const HitTarget& target, uint64_t flags = 0) { coordinator->activate(bar(), target, flags); }
    std::vector<std::string> calls() { return std::exchange(factory.calls.log, {}); }
    // The calls since the last look that start with one of the prefixes.
    std::vector<std::string> calls(std::initializer_list<std::string_view> prefixes) {
        std::vector<std::string> kept;
        for (std::string& line : calls())
            for (std::string_view prefix : prefixes)
                if (line.starts_with(prefix)) {
                    // The line has been moved from, so the loop must stop before another prefix is
                    // compared with it. This also keeps a line that matches two prefixes from
                    // being listed twice.
                    kept.push_back(std::move(line));
                    break;
                }
        return kept;
    }
};

TEST_F(Bars, ClicksFollowTheClickPolicyAndTheModifiers) {
    // The targets and expected calls are functions of the fixture, because window keys are looked
    // up in the running simulation and not when the table is built. The requests in the last field
    // are those sent to running applications, which the workspace keeps apart from the call log.
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        int32_t front;
        std::function<HitTarget(Bars&)> target;
        uint64_t flags;
        std::function<std::vector<std::string>(Bars&)> expected;
        std::vector<std::string> handleRequests;
    };
    auto mail = [](Bars&) { return HitTarget::item(TaskbarItem::appItemID("com.example.Mail")); };
    auto notes = [](Bars&) { return HitTarget::item(TaskbarItem::appItemID("com.example.Notes")); };
    auto shopping = [](Bars& t) { return HitTarget::item(t.windowButton(502, "Shopping")); };
    auto grouped = [](TaskbarSettings& s) { s.grouping = GroupingMode::groupByApp; };
    // Mail has two windows and Notes one, and the Control cases turn on that. With Mail in front
    // and "Inbox" focused, Control on Mail's grouped button goes on to "Sent"; on Notes there is
    // no next window, so "Shopping" is activated as by a plain click. In the first two cases Notes
    // is in front, so the click meets an active window and puts it away.
    const Case cases[] = {
        {"the active window minimizes", {}, 502, shopping, 0,
         [](Bars& t) { return std::vector<std::string>{"minimize window " + t.windowID(502, "Shopping")}; }, {}},
        {"an only window hides its application instead",
         [](TaskbarSettings& s) { s.hideInsteadOfMinimize = true; }, 502, shopping, 0,
         [](Bars&) { return std::vector<std::string>{}; }, {"hide 502"}},
        {"an inactive window comes forward", {}, 501, shopping, 0,
         [](Bars& t) { return std::vector<std::string>{"activate window " + t.windowID(502, "Shopping")}; }, {}},
        {"Control on one window is a plain click", grouped, 501, notes, platform::EventFlag::control,
         [](Bars& t) { return std::vector<std::string>{"activate window " + t.windowID(502, "Shopping")}; }, {}},
        {"Control brings the next window forward", grouped, 501, mail, platform::EventFlag::control,
         [](Bars& t) { return std::vector<std::string>{"activate window " + t.windowID(501, "Sent")}; }, {}},
        {"Shift activates and asks for a new window", grouped, 501, notes, platform::EventFlag::shift,
         [](Bars&) { return std::vector<std::string>{"activate app 502"}; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The front application is chosen before launch, so the coordinator starts out with that
        // window as the active one.
        mac.desktop.activate(c.front);
        launch(c.edit);
        // The workspace outlives each coordinator and its requests add up over the cases, so only
        // those past this count belong to the click.
        const size_t handled = mac.workspace.handleRequests().size();
        activate(c.target(*this), c.flags);
        EXPECT_EQ(calls({"activate", "minimize", "launch"}), c.expected(*this));
        const auto requests = mac.workspace.handleRequests();
        EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(handled), requests.end()),
                  c.handleRequests);
        // Ends this coordinator while it is still the only one; the next case's launch constructs
        // another before letting go of it.
        coordinator->stop();
    }
}

TEST_F(Bars, AButtonWithSeveralWindowsTogglesItsWindowListWhichHidesWhenTheButtonGoes) {
    launch([](TaskbarSettings& s) { s.grouping = GroupingMode::groupByApp; });
    const HitTarget mail = HitTarget::item(TaskbarItem::appItemID("com.example.Mail"));
    activate(mail);
    EXPECT_TRUE(calls({"window list"}).empty()) << "no frame reported yet: nothing opens";

    // The list is placed against the button, so the first click, made without a frame, had nothing
    // to open against.
    bar().frames[mail.id] = Rect(100, 0, 48, 48);
    activate(mail);
    EXPECT_EQ(calls({"window list"}), (std::vector<std::string>{"window list shown app:com.example.Mail in click mode"}));
    activate(mail);
    EXPECT_EQ(calls({"window list"}), (std::vector<std::string>{"window list hidden"}));

    // Opens the list once more and drops the log. Quitting Mail then takes away its windows and
    // its button, and the list has to go without a further click.
    activate(mail);
    calls();
    mac.desktop.quit(501);
    settle();
    EXPECT_EQ(factory.windowList->visibleItemID(), std::nullopt);
}

TEST_F(Bars, TheOverflowMenuListsTheButtonsThatDidNotFitAndClicksTheChosenOne) {
    launch();
    const auto shopping = bar().item(windowButton(502, "Shopping"));
    ASSERT_TRUE(shopping);
    // Filled in by hand, so the menu has an entry although the button would fit on a bar this
    // wide.
    bar().overflowed = {*shopping};
    // The answer is prepared before the click, because the menu is shown and answered within
    // activate.
    mac.menus.choose({"Shopping"});
    activate(HitTarget::plain(HitTarget::Kind::overflow));
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    // The expected location comes to x = 720 - 100 = 620 and y = 48 + 4 + 22 + 10 = 84; 720 is
    // half of the first display's width of 1440.
    const auto& shown = mac.menus.shown[0];
    ASSERT_EQ(shown.menu.items.size(), 1u);
    EXPECT_TRUE(shown.menu.items[0].icon.has_value());
    // Centred over the bar without an overflow frame, 4 pt above it.
    EXPECT_EQ(shown.location, (Point{720 - 100, 48 + 4 + 22 + 10}));
    // Choosing the entry does what a click on the button itself would do: it activates that one
    // window.
    EXPECT_EQ(calls({"activate"}), (std::vector<std::string>{"activate window " + windowID(502, "Shopping")}));
}

TEST_F(Bars, StartOpensAndClosesButNotWithinAQuarterSecondOfHiding) {
    launch();
    const HitTarget start = HitTarget::plain(HitTarget::Kind::start);
    activate(start);
    EXPECT_TRUE(factory.startMenu->isVisible());
    activate(start);
    EXPECT_FALSE(factory.startMenu->isVisible());

    // The outside click that hid it is followed by the release on the Start button.
    activate(start);
    // Hides the menu directly and not through the button, as a click elsewhere would.
    factory.startMenu->hide();
    // One hundredth of a second short of the guard the click is ignored. The further 0.01 reaches
    // the guard exactly and the menu opens, so the limit itself counts as late enough, and the
    // ignored click did not start the wait again.
    mac.loop.advance(AppCoordinator::reopenGuard - 0.01);
    activate(start);
    EXPECT_FALSE(factory.startMenu->isVisible());
    mac.loop.advance(0.01);
    activate(start);
    EXPECT_TRUE(factory.startMenu->isVisible());

    // Other parts close the Start menu; the clock shows the calendar again without closing it.
    calls();
    activate(HitTarget::plain(HitTarget::Kind::clock));
    // The log is kept in a variable because it can be taken only once and three searches follow.
    // The middle one expects the end of the log: the calendar must not be closed on the way to
    // being shown.
    const auto log = calls();
    EXPECT_NE(std::find(log.begin(), log.end(), "start menu hidden"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "calendar closed"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "calendar shown"), log.end());
}

TEST_F(Bars, AFullScreenWindowOrdersItsBarOutAndClosesThePopupsButNotTheStartMenu) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    activate(HitTarget::plain(HitTarget::Kind::start));
    factory.search->visible = true;
    bar().frames[windowButton(501, "Inbox")] = Rect(100, 0, 48, 48);
    // Opens the list through its own show and not through a click, which would also close other
    // popups.
    coordinator->windowList().show(*bar().item(windowButton(501, "Inbox")), bar(), true, {});
    // The flags are raised by hand, so that closing finds these popups open without their having
    // been shown.
    factory.popup(ServiceFactory::Popup::quickSettings).visible = true;
    factory.popup(ServiceFactory::Popup::calendar).visible = true;
    calls();

    factory.fullScreen->cover({"U2"});
    const auto log = calls();
    // Looks for each call wherever it stands in the log, as their order is not part of this test.
    for (const char* call : {"bar out U2", "window list hidden", "calendar closed", "quick settings closed", "search hidden"})
        EXPECT_NE(std::find(log.begin(), log.end(), call), log.end()) << call;
    EXPECT_TRUE(factory.startMenu->isVisible());
    EXPECT_TRUE(bar("U2").isHiddenForFullScreen());
    EXPECT_TRUE(bar("U1").front);
    // Both bars still exist, but the covered one claims no band, so one zone is left for the
    // uncovered display.
    EXPECT_EQ(coordinator->taskbarZones().size(), 1u);

    factory.fullScreen->cover({});
    EXPECT_TRUE(bar("U2").front);
    EXPECT_FALSE(bar("U2").isHiddenForFullScreen());
}

TEST_F(Bars, ASpaceChangeChecksTwiceAndBringsABarKeptToOneDesktopAlong) {
    launch([](TaskbarSettings& s) { s.pinToDesktops = true; });
    // Makes the bar report that it is not on the Space now in front, which is what the check looks
    // for.
    bar().onActiveSpace = false;
    coordinator->activeSpaceDidChange();
    // 0.119 s is just short of the first check at 0.12 s. The later advance of 0.23 s brings the
    // total to 0.35 s, when the second one runs.
    mac.loop.advance(0.119);
    EXPECT_TRUE(calls().empty());
    mac.loop.advance(0.001);
    EXPECT_EQ(calls(), (std::vector<std::string>{"full screen evaluate", "bar out U1", "bar front U1"}));
    mac.loop.advance(0.23);
    EXPECT_EQ(calls({"full screen"}), (std::vector<std::string>{"full screen evaluate"}));

    change([](TaskbarSettings& s) { s.pinToDesktops = false; });
    // Storing the settings may log lines of its own, and these must not be taken for the work of
    // the checks.
    calls();
    coordinator->activeSpaceDidChange();
    mac.loop.advance(0.35);
    // With the setting off the checks still run, but no bar is ordered out or to the front.
    EXPECT_EQ(calls({"bar"}), (std::vector<std::string>{}));
}

TEST_F(Bars, ADraggedBarKeepsItsButtonsWhileTheOthersUpdate) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    // Names the button being dragged, which marks the bar as busy. Replacing its buttons now would
    // pull the dragged one out from under the pointer.
    bar("U2").dragging = "app:com.example.Mail";
    // A new pin concerns both bars, so the single line expected below shows that U2 was passed
    // over and not merely unchanged.
    coordinator->store.pin({"com.example.Notes", "/Applications/Notes.app", "Notes"});
    mac.loop.advance(AppCoordinator::rebuildDelay);
    EXPECT_EQ(calls(), (std::vector<std::string>{"buttons U1"}));
}

TEST_F(Bars, GroupWhenFullGroupsOnlyWhenTheWindowsNoLongerFit) {
    launch([](TaskbarSettings& s) { s.grouping = GroupingMode::groupWhenFull; });
    auto mailButtons = [&] {
        return std::count_if(bar().items().begin(), bar().items().end(),
                             [](const TaskbarItem& i) { return i.appKey == "com.example.Mail"; });
    };
    EXPECT_EQ(mailButtons(), 2);
    // Room for exactly three buttons of 48 pt on a leading bar.
    bar().startWidth = 100;
    // The tray width comes to 1162. On a leading bar the fixed parts take 100 + 12 + 1162 + 16 =
    // 1290 of the 1440 pt, which leaves 150, or three buttons at 50 pt each.
    bar().trayWidth = 1440 - 100 - 12 - 16 - 3 * 50;
    // Besides choosing the alignment the sum above assumes, this makes the coordinator measure
    // again with the new widths.
    change([](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; });
    EXPECT_EQ(mailButtons(), 2);
    sim::SimWindow extra;
    extra.title = "Drafts";
    extra.frame = Rect(400, 200, 600, 400);
    // Inbox, Sent and Shopping filled the three places. Drafts would need a fourth, so Mail's
    // three windows fold into one button.
    mac.desktop.openWindow(501, extra);
    settle();
    EXPECT_EQ(mailButtons(), 1);
}

TEST_F(Bars, WorkAreaLeavesOutTheBandOfAShownBar) {
    launch();
    const DisplayArea main = coordinator->displays.areas().at(0);
    const DisplayArea other = coordinator->displays.areas().at(1);
    EXPECT_EQ(coordinator->workArea(other), other.visibleFrame) << "no bar there";
    const Rect area = coordinator->workArea(main);
    EXPECT_EQ(area.maxY(), main.visibleFrame.maxY() - 48);
    // The work area is asked for straight after the setting is stored and already reaches to the
    // full visible frame again.
    change([](TaskbarSettings& s) { s.autoHide = true; });
    EXPECT_EQ(coordinator->workArea(main), main.visibleFrame);
}

TEST_F(Bars, TheQuickLookButtonFollowsThePanelWhileTrackingRuns) {
    // The panel below names this process by its pid, 900, so it has to be running. As an accessory
    // application it has no place among the ordinary ones.
    sim::SimApp service;
    service.pid = 900;
    service.bundleID = "com.apple.quicklook.QuickLookUIService";
    service.policy = platform::ActivationPolicy::accessory;
    mac.desktop.addRunning(service);
    launch();
    // Reads the bar anew at each use and returns a copy, because a refresh replaces the items.
    auto last = [&] { return bar().items().back(); };
    factory.quickLook->panel = QuickLookPanel{900, "report.pdf", true, 7};
    // The panel is polled, so a change to the fake shows on the bar only after the next interval.
    mac.loop.advance(AppCoordinator::quickLookInterval);
    EXPECT_EQ(last().id, QuickLookPanel::itemID);
    EXPECT_EQ(last().title, "report.pdf");
    // Mail's focused window would otherwise be marked as well; the panel takes the mark from it
    // and does not add a second one.
    EXPECT_EQ(std::count_if(bar().items().begin(), bar().items().end(), [](const TaskbarItem& i) { return i.isActive; }), 1);
    EXPECT_TRUE(last().isActive);

    factory.quickLook->panel->title = "notes.txt";
    mac.loop.advance(AppCoordinator::quickLookInterval);
    EXPECT_EQ(last().title, "notes.txt");

    // A click raises the panel's windows and brings its process forward.
    const size_t handled = mac.workspace.handleRequests().size();
    activate(HitTarget::item(QuickLookPanel::itemID));
    // Makes sure that the last request read below came from this click and not from starting up.
    ASSERT_GT(mac.workspace.handleRequests().size(), handled);
    // Finding the text at position 0 means the request begins with it; what follows the pid is
    // left open.
    EXPECT_EQ(mac.workspace.handleRequests().back().rfind("activate 900", 0), 0u);

    // Without a taskbar there is no button to keep up to date, so polling ends and the last panel
    // is forgotten. The read count, unchanged over two seconds, shows that no other timer goes on
    // asking.
    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_EQ(coordinator->quickLookTimer, nullptr);
    EXPECT_EQ(coordinator->quickLookPanel, std::nullopt);
    const int reads = factory.quickLook->reads;
    mac.loop.advance(2.0);
    EXPECT_EQ(factory.quickLook->reads, reads);
    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    mac.loop.advance(AppCoordinator::quickLookInterval);
    EXPECT_EQ(last().id, QuickLookPanel::itemID);

    // With no panel at the next poll the button leaves the bar, so another item is last again.
    factory.quickLook->panel.reset();
    mac.loop.advance(AppCoordinator::quickLookInterval);
    EXPECT_NE(last().id, QuickLookPanel::itemID);
}

// Windows on the stand-in registry: Mail (501, frontmost) and Notes (502) of the simulated
// Mac, and one of this program.
TEST(SwitcherItems, MostRecentlyUsedFirstThenFrontToBackWithoutTheProgramsOwnWindows) {
    sim::SimMac mac{scenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    mac.loop.runUntilIdle();
    TaskbarSettings s = coordinator.store.settings();
    // Windows on other Spaces have to be listed for the first part, or 502:1 would be missing from
    // it.
    s.currentSpaceOnly = false;
    coordinator.store.setSettings(s);
    FakeRegistry& registry = *factory.registry;
    auto& focused = registry.add(501);  // 501:1
    focused.record.isFocused = true;
    focused.zOrder = 3;
    auto& minimized = registry.add(501);  // 501:2
    minimized.record.minimized = true;
    minimized.zOrder = 0;
    auto& elsewhere = registry.add(502);  // 502:1
    elsewhere.onCurrentSpace = false;
    elsewhere.zOrder = 1;
    // Not actionable, so it is never offered. The program's own window added next is left out as
    // well, although its zOrder of 2 puts it before the focused one.
    registry.add(502).record.isActionable = false;  // 502:2
    registry.add(mac.desktop.programPID()).zOrder = 2;

    auto ids = [&] {
        std::vector<std::string> result;
        for (const SwitcherItem& item : coordinator.switcherItems()) result.push_back(item.id);
        return result;
    };
    // The focused window leads in spite of its zOrder of 3. Nothing else has been used yet, so the
    // rest follow from front to back: 501:2 at 0, then 502:1 at 1.
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"}));
    // The later touch ranks higher, giving 501:2 before 502:1, and the focused window is then put
    // ahead of both.
    coordinator.mru.touch("502:1");
    coordinator.mru.touch("501:2");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"})) << "the focused window is noted first";
    // Starts from an empty history, because reading the items above noted the focused window in
    // it. Now 502:1 has been used and 501:2 has not, so recency overrides the stacking order.
    coordinator.mru = {};
    coordinator.mru.touch("502:1");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "502:1", "501:2"}));

    // Drops 502:1, which is on another Space, and leaves Mail's two windows. The minimized one is
    // still listed, and being private marks an item without removing it.
    s.currentSpaceOnly = true;
    s.privateBundleIDs = {"com.example.Mail"};
    coordinator.store.setSettings(s);
    const auto items = coordinator.switcherItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "501:2");
    EXPECT_EQ(items[1].appName, "Mail");
    EXPECT_EQ(items[1].title, "Window 501:2");
    EXPECT_TRUE(items[1].minimized);
    EXPECT_TRUE(items[1].isPrivate);
    EXPECT_FALSE(items[0].minimized);
    coordinator.stop();
}

TEST(WindowListChanges, FeedTheRecentWindowsTheJumpListsAndTheFitter) {
    sim::SimMac mac{scenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    TaskbarSettings s = coordinator.store.settings();
    // Makes Notes private, so the document its window shows below must not reach the jump lists.
    s.privateBundleIDs = {"com.example.Notes"};
    s.autoHide = false;
    coordinator.store.setSettings(s);
    coordinator.start();
    mac.loop.runUntilIdle();
    FakeRegistry& registry = *factory.registry;
    auto& report = registry.add(501);
    report.record.isFocused = true;
    report.record.documentPath = "/Users/me/report.txt";
    registry.add(502).record.documentPath = "/Users/me/secret.txt";
    // An entry for a window the registry doesn't have. The change has to remove it as well as add
    // the focused window.
    coordinator.mru.touch("gone:1");

    // Calls the hook the coordinator installed, as the registry does when its windows change.
    registry.onChange();
    EXPECT_EQ(coordinator.mru.ids, (std::vector<std::string>{"501:1"}));
    EXPECT_EQ(factory.jumpLists->noted,
              (std::vector<std::pair<std::string, std::string>>{{"com.example.Mail", "/Users/me/report.txt"}}));

    factory.calls.clear();
    const auto element = mac.accessibility.windowElement(mac.desktop.windowTitled(501, "Inbox")->serial);
    // A moved or resized window is not fitted at once: the request carries a delay of 600 ms,
    // under the same key the registry uses.
    registry.onWindowGeometryEvent(501, element);
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"fit " + windowKey(501, element) + " after 600 ms"}));
    factory.calls.clear();
    // When an adjustment ends the coordinator has just the element, finds its process from that
    // and has the registry read 501 again.
    factory.adjuster->onEnd(element);
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"refresh 501"}));
    coordinator.stop();
}

// An expected value of 0 is no length but a mark: the loop works out the sum for that case.
TEST(ButtonRoom, FixedPartsAreMeasuredOrEstimated) {
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        std::optional<double> start, tray;
        double expected;
    };
    // With a start part of 100 and a tray of 300, a centred bar reserves the tray side twice, 2 *
    // 316 = 632, as that is more than the 112 on the start side. A leading bar adds the two sides
    // to 428, and a separate quick launch 14 more. Unless both parts are measured the estimate is
    // used: 574.8 for the leading bar, where the single measurement of 100 plays no part, and 366
    // for a vertical one.
    const Case cases[] = {
        {"centred keeps both sides clear", {}, 100, 300, 2 * (300 + 16)},
        {"leading adds them", [](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; }, 100, 300,
         100 + 12 + 300 + 16},
        {"separate quick launch", [](TaskbarSettings& s) {
             s.alignment = TaskbarAlignment::leading;
             s.separateQuickLaunch = true;
         }, 100, 300, 100 + 12 + 14 + 300 + 16},
        {"vertical adds them", [](TaskbarSettings& s) { s.edge = TaskbarEdge::left; }, 100, 300, 100 + 12 + 300 + 16},
        {"one measurement is not enough", [](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; }, 100,
         std::nullopt, 60 + 200 + 96 + 32 + 84 + 10 + 48 * 1.6 + 16},
        {"a short bar estimates the search icon", [](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; },
         std::nullopt, std::nullopt, 0},
        {"vertical estimate", [](TaskbarSettings& s) { s.edge = TaskbarEdge::right; }, std::nullopt, std::nullopt,
         6 * 48 + 28 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskbarSettings s;
        // Fixes the button size at the 48 pt that the expected sums are written with.
        s.size = TaskbarSize::large;
        if (c.edit) c.edit(s);
        const TaskbarMetrics metrics(s.theme, s.size);
        // Only the case whose name begins with "a short" gets 800 pt, so renaming it would change
        // what it tests.
        const double length = std::string(c.name).starts_with("a short") ? 800 : 1440;
        double expected = c.expected;
        // On the short bar the search part shrinks from 200 to an icon of round(38.4) = 38, which
        // makes the sum 412.8.
        if (expected == 0) expected = 60 + std::round(48 * 0.8) + 96 + 32 + 84 + 10 + 48 * 1.6 + 16;
        EXPECT_DOUBLE_EQ(AppCoordinator::fixedLength(s, metrics, length, c.start, c.tray), expected);
    }
    // The room may even be negative, when the fixed parts are longer than the bar, and the answer
    // is still 1. For 150 pt it is 3, as each button of 48 takes up 50.
    EXPECT_EQ(AppCoordinator::buttonCapacity(10, 48), 1) << "a bar too short for one button still gets one";
    EXPECT_EQ(AppCoordinator::buttonCapacity(-300, 48), 1);
    EXPECT_EQ(AppCoordinator::buttonCapacity(150, 48), 3);
}

}  // namespace
}  // namespace tamsel::test
