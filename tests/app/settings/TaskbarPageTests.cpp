/*
 * Drives the Taskbar settings page on a simulated Mac and checks what reaches the settings store.
 * A test opens the page, looks up a control by its label, calls that control's handler, then
 * compares the store, the recorded changes and freshly read content. Controls are copies taken
 * when the content was built, so a test asks for them again to see the effect of a write. City
 * searches and weather fetches finish on the simulated loop, so their results show up only after
 * the test settles the Mac or advances its clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/TaskbarPage.h"
#include "app/shell/TrackingSeam.h"
#include "core/Json.h"
#include "tests/app/shell/StoreFixture.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SettingsServicesFixture.h"

namespace tamsel {
namespace {

const PinnedApp taskbarPageFinder{"com.apple.finder", "/System/Library/CoreServices/Finder.app", "Finder"};
const PinnedApp taskbarPageSafari{"com.apple.Safari", "/Applications/Safari.app", "Safari"};
// Has no path and is not installed by the fixture, which makes its pin row fall back to a
// placeholder icon.
const PinnedApp taskbarPageNotes{"com.example.Notes", "", "Notes"};

// The Taskbar page over the store, the weather and the jump lists of a simulated Mac with Finder
// and Safari installed, Safari opening web links. Every change the store reports is counted.
class TaskbarPageTest : public test::SettingsServicesTest {
public:
    std::unique_ptr<TaskbarWeatherSeam> weather = factory.makeWeather(store);
    std::unique_ptr<JumpListServiceSeam> jumpLists = factory.makeJumpListService();
    // Declared after the weather and the jump lists, so it is destroyed before them and the
    // services handed to it outlive it.
    std::unique_ptr<TaskbarPage> page;
    std::vector<SettingsStore::Change::Kind> changes;

    // The hook is set before any test body runs, so writes made ahead of the action under test are
    // recorded too. Tests that count reports clear the list first, directly or through change().
    TaskbarPageTest() {
        test::install(mac, taskbarPageFinder.bundleID, taskbarPageFinder.path);
        test::install(mac, taskbarPageSafari.bundleID, taskbarPageSafari.path);
        mac.desktop.setDefaultBrowser(taskbarPageSafari.bundleID);
        store.onChange = [this](const SettingsStore::Change& change) { changes.push_back(change.kind); };
    }

    // Calling it again replaces the page as a new visit would: the search text and note start
    // afresh, while the store, weather and jump lists carry on.
    TaskbarPage& open() {
        page = std::make_unique<TaskbarPage>(TaskbarPage::Services{mac.platform(), store, *weather, *jumpLists});
        return *page;
    }
    SettingsPageContent content() { return page->content(); }
    SettingsControl control(std::string_view label) {
        return test::controlOn(content(), label);
    }
    bool shows(std::string_view label) { return content().control(label) != nullptr; }
    // Edits a copy and writes it back whole, then forgets the reports this caused, so that
    // counting starts with the next action.
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings settings = store.settings();
        edit(settings);
        store.setSettings(settings);
        changes.clear();
    }
    // Counts only reports of the settings kind; a change of the pinned apps does not add to it.
    size_t settingsWrites() const { return std::count(changes.begin(), changes.end(), SettingsStore::Change::Kind::settings); }
    // The row of the city field: field, "Find", then the stored place's name.
    const SettingsControl* cityRow(const SettingsPageContent& shown) {
        for (const auto& control : shown.card("Weather")->content)
            if (control.kind == SettingsControl::Kind::row) return &control;
        return nullptr;
    }
    // Sets the text only; a search starts with Find, Return or findCity().
    void type(const std::string& text) { page->setCityQuery(text); }
};

TEST_F(TaskbarPageTest, ElevenCardsInOrderWithTheirFooters) {
    open();
    const auto shown = content();
    const auto titles = test::cardTitles(shown);
    EXPECT_EQ(titles, (std::vector<std::string>{"Taskbar", "Position and size", "Buttons", "Jump lists",
                                                "Notification area", "Window menu", "Snap windows", "Weather",
                                                "Show on the taskbar", "Multiple displays", "Pinned apps"}));
    for (const char* bare : {"Position and size", "Buttons", "Show on the taskbar"})
        EXPECT_FALSE(shown.card(bare)->footer) << bare;
    EXPECT_EQ(*shown.card("Snap windows")->footer,
              "Drag a window by its title bar to the left or right edge of the screen for half the screen, to the top "
              "edge to maximize it. A preview shows the place before you let go; Start+↓ puts the window back.");
    // rfind with position 0 can match only at the very start, so this is a prefix test: 0 when the
    // footer begins with the text, npos otherwise. Whatever follows the prefix is left open.
    EXPECT_EQ(shown.card("Weather")->footer->rfind("Shown at the left end of the taskbar with the Modern theme and "
                                                   "centred buttons. Weather comes from Apple Weather: the chosen "
                                                   "place is sent there. ",
                                                   0),
              0u);
    const auto alignment = control("Alignment");
    // Stops the test here if the count is off, because the next lines index into the options.
    ASSERT_EQ(alignment.options.size(), 2u);
    EXPECT_EQ(alignment.options[0].title, "Center");
    EXPECT_EQ(alignment.options[1].title, "Left");
    EXPECT_EQ(control("Position on screen").options[3].title, "Right");
    EXPECT_EQ(control("Buttons").options[2].title, "Per window, per app when full");
    EXPECT_EQ(control("Search").width, 320);
    EXPECT_EQ(control("Place").width, 360);
    EXPECT_EQ(control("Temperature").width, 160);
}

TEST_F(TaskbarPageTest, EachToggleWritesItsFieldOnce) {
    struct Case {
        const char* label;
        // A pointer to member lets one loop read and set a different field for each label.
        bool TaskbarSettings::*field;
    } cases[] = {
        {"Use the taskbar", &TaskbarSettings::showTaskbar},
        {"Automatically hide the taskbar", &TaskbarSettings::autoHide},
        {"Keep the taskbar out of full-screen apps", &TaskbarSettings::pinToDesktops},
        {"Keep zoomed windows clear of the taskbar", &TaskbarSettings::keepWindowsClear},
        {"Keep pinned apps in a separate Quick Launch area", &TaskbarSettings::separateQuickLaunch},
        {"Show window titles on buttons", &TaskbarSettings::showLabels},
        {"Clicking the active window minimizes it", &TaskbarSettings::clickActiveMinimizes},
        {"Hide single-window apps instead of minimizing (no animation)", &TaskbarSettings::hideInsteadOfMinimize},
        {"Show only windows on the current desktop", &TaskbarSettings::currentSpaceOnly},
        {"Hide apps that have no open window", &TaskbarSettings::hideWindowlessApps},
        {"Show the window list when pointing at a button", &TaskbarSettings::hoverPreview},
        {"Show window previews", &TaskbarSettings::previewThumbnails},
        {"Show recent files in a button's menu", &TaskbarSettings::jumpListRecentFiles},
        {"Show menu bar icons in the notification area", &TaskbarSettings::trayMenuBarIcons},
        {"Right-click a title bar for the window menu", &TaskbarSettings::windowMenuOnTitleBar},
        {"Snap windows dragged to a screen edge", &TaskbarSettings::edgeSnap},
        {"Input language (한/A)", &TaskbarSettings::showInputSource},
        {"CPU and memory use", &TaskbarSettings::showResourceMeter},
        {"Network, sound and battery", &TaskbarSettings::showQuickSettings},
        {"Clock", &TaskbarSettings::showClock},
        {"Show desktop button", &TaskbarSettings::showDesktopButton},
        {"TamselKit audio shortcut (when installed)", &TaskbarSettings::showAudioShortcut},
        {"Put windows back when a display is connected again", &TaskbarSettings::restoreWindowsOnReconnect},
    };
    open();
    // The cases are not undone, so each starts from the settings the earlier ones left; that is
    // why the expected value is derived from the store and not from defaults.
    for (const auto& c : cases) {
        const TaskbarSettings before = store.settings();
        const auto toggle = control(c.label);
        EXPECT_EQ(toggle.on, before.*c.field) << c.label;
        changes.clear();
        // The toggle is a copy, so its on keeps the old value after the call, and !toggle.on below
        // still means the value just written.
        toggle.onToggle(!toggle.on);
        // Comparing whole settings, with one field flipped, also catches a toggle that changes
        // some other field along the way.
        TaskbarSettings expected = before;
        expected.*c.field = !toggle.on;
        EXPECT_EQ(store.settings(), expected) << c.label;
        EXPECT_EQ(settingsWrites(), 1u) << c.label;
        EXPECT_EQ(control(c.label).on, !toggle.on) << c.label;
    }
}

TEST_F(TaskbarPageTest, PickersWriteTheChosenCaseOnceAndTheSelectedOneNothing) {
    struct Case {
        const char* label;
        size_t other;
        // Checks the stored enum value apart from the option's index, since the two need not agree
        // by themselves: index 2 of "Position on screen" has to mean left.
        std::function<bool(const TaskbarSettings&)> chosen;
    } cases[] = {
        {"Position on screen", 2, [](const TaskbarSettings& s) { return s.edge == TaskbarEdge::left; }},
        {"Alignment", 1, [](const TaskbarSettings& s) { return s.alignment == TaskbarAlignment::leading; }},
        {"Size", 0, [](const TaskbarSettings& s) { return s.size == TaskbarSize::small; }},
        {"Buttons", 1, [](const TaskbarSettings& s) { return s.grouping == GroupingMode::neverGroup; }},
        {"Search", 0, [](const TaskbarSettings& s) { return s.searchStyle == SearchStyle::hidden; }},
        {"Show the taskbar on", 1, [](const TaskbarSettings& s) { return s.displayMode == DisplayMode::allDisplays; }},
        {"Buttons on each taskbar", 1,
         [](const TaskbarSettings& s) { return s.multiDisplayWindows == MultiDisplayWindows::allWindows; }},
        {"Place", 1, [](const TaskbarSettings& s) { return s.weatherUsesCurrentLocation; }},
        {"Temperature", 1, [](const TaskbarSettings& s) { return s.temperatureUnit == TemperatureUnit::fahrenheit; }},
    };
    open();
    // The cases build on each other: the displays picker has already stored all displays when
    // "Buttons on each taskbar" has its turn.
    for (const auto& c : cases) {
        const auto picker = control(c.label);
        // The selection is optional and is dereferenced next, so an empty one must end the test
        // here.
        ASSERT_TRUE(picker.selected) << c.label;
        changes.clear();
        // Choosing the option that is already selected must not produce a report of any kind, not
        // just no settings write.
        picker.onChoose(*picker.selected);
        EXPECT_TRUE(changes.empty()) << c.label;
        picker.onChoose(c.other);
        EXPECT_TRUE(c.chosen(store.settings())) << c.label;
        EXPECT_EQ(settingsWrites(), 1u) << c.label;
        EXPECT_EQ(control(c.label).selected, c.other) << c.label;
    }
}

TEST_F(TaskbarPageTest, ADimmedControlKeepsItsValue) {
    struct Case {
        const char* name;
        const char* dimmed;
        // Puts the settings in the state that greys the control; undim must write exactly the
        // value that held before, or the comparison with the earlier settings fails.
        std::function<void(TaskbarSettings&)> dim;
        std::function<void(TaskbarSettings&)> undim;
    } cases[] = {
        {"auto-hide", "Keep zoomed windows clear of the taskbar", [](TaskbarSettings& s) { s.autoHide = true; },
         [](TaskbarSettings& s) { s.autoHide = false; }},
        {"click to minimize off", "Hide single-window apps instead of minimizing (no animation)",
         [](TaskbarSettings& s) { s.clickActiveMinimizes = false; },
         [](TaskbarSettings& s) { s.clickActiveMinimizes = true; }},
        {"recent files off", "Recent files to show: 8", [](TaskbarSettings& s) { s.jumpListRecentFiles = false; },
         [](TaskbarSettings& s) { s.jumpListRecentFiles = true; }},
        {"main display only", "Buttons on each taskbar", [](TaskbarSettings& s) { s.displayMode = DisplayMode::mainOnly; },
         [](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; }},
    };
    open();
    // Gives the dependent settings definite values, so that a page which cleared them on dimming
    // would be noticed. All displays has to be set here because the last case's undim returns to
    // it.
    change([](TaskbarSettings& s) {
        s.keepWindowsClear = true;
        s.hideInsteadOfMinimize = true;
        s.multiDisplayWindows = MultiDisplayWindows::allWindows;
        s.displayMode = DisplayMode::allDisplays;
    });
    for (const auto& c : cases) {
        const TaskbarSettings before = store.settings();
        change(c.dim);
        // The stepper's label carries its count, so finding "Recent files to show: 8" while it is
        // dimmed already shows that the 8 was kept.
        const auto dimmed = control(c.dimmed);
        EXPECT_FALSE(dimmed.enabled) << c.name;
        change(c.undim);
        EXPECT_EQ(store.settings(), before) << c.name;
        EXPECT_TRUE(control(c.dimmed).enabled) << c.name;
    }
    EXPECT_TRUE(control("Hide single-window apps instead of minimizing (no animation)").on);
    EXPECT_EQ(control("Buttons on each taskbar").selected, 1u);
}

TEST_F(TaskbarPageTest, TheStepperCountsThreeToFifteenAndItsLabelFollows) {
    open();
    auto stepper = control("Recent files to show: 8");
    EXPECT_EQ(stepper.kind, SettingsControl::Kind::stepper);
    EXPECT_EQ(stepper.minimum, 3);
    EXPECT_EQ(stepper.maximum, 15);
    changes.clear();
    // The handler takes the new value, not a difference: from 8, passing 9 stores 9.
    stepper.onStep(9);
    EXPECT_EQ(store.settings().jumpListLength, 9);
    EXPECT_EQ(settingsWrites(), 1u);
    EXPECT_TRUE(shows("Recent files to show: 9"));

    // Past either end nothing changes.
    change([](TaskbarSettings& s) { s.jumpListLength = 15; });
    // The label has to be looked up with the current count, here 15; 16 is one past the maximum.
    control("Recent files to show: 15").onStep(16);
    change([](TaskbarSettings& s) { s.jumpListLength = 3; });
    control("Recent files to show: 3").onStep(2);
    EXPECT_EQ(store.settings().jumpListLength, 3);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TaskbarPageTest, ClearingRecentFilesWithNothingRecentStillDatesAndSavesTheLists) {
    open();
    const std::string file = *mac.files.applicationSupportDirectory() + "/Tamsel/jumplists.json";
    // Makes sure that the file read later was written by this test.
    ASSERT_FALSE(mac.files.exists(file));
    // With the recent files list switched off, the clear button must still do its work.
    change([](TaskbarSettings& s) { s.jumpListRecentFiles = false; });
    jumpLists->changeData([](JumpListData& data) { data.pin("/Users/u/Notes.txt", "com.apple.TextEdit"); });
    // The clock moves on 60 seconds before the press and stands still after it, so only a date
    // taken at the press equals the current simulated time. One taken when the page opened would
    // be 60 seconds early.
    mac.loop.advance(60);
    control("Clear Recent Files").onPress();
    // Read without advancing the loop, so the lists have to be on disk by the time onPress
    // returns.
    const auto saved = mac.files.read(file);
    ASSERT_TRUE(saved);
    const auto json = Json::parse(*saved);
    EXPECT_EQ(json.at("allClearedAt").get<std::string>(), mac.loop.now().iso8601());
    // Pinned files stay.
    EXPECT_EQ(json.at("pinned").at("com.apple.TextEdit").size(), 1u);
}

TEST_F(TaskbarPageTest, MoveAllIconsBehindTheChevronOnlyWhileIconsArePinned) {
    open();
    // The button is left out altogether, not dimmed, while no icon is pinned.
    EXPECT_FALSE(shows("Move all icons behind ^"));
    change([](TaskbarSettings& s) { s.trayPinnedExtras = {"com.example.vpn"}; });
    control("Move all icons behind ^").onPress();
    // Pressing empties the whole list in a single settings write, and the button is gone from the
    // next content.
    EXPECT_TRUE(store.settings().trayPinnedExtras.empty());
    EXPECT_EQ(settingsWrites(), 1u);
    EXPECT_FALSE(shows("Move all icons behind ^"));
}

TEST_F(TaskbarPageTest, FromMacOS15TheSystemTilesAndTheSnapToggleIsDimmed) {
    mac.processInfo.version = {15, 0, 0};
    open();
    const auto shown = content();
    // Only enabled changes: the toggle goes on showing the stored value, so the user's choice is
    // not lost where the system does the tiling.
    EXPECT_FALSE(shown.control("Snap windows dragged to a screen edge")->enabled);
    EXPECT_TRUE(shown.control("Snap windows dragged to a screen edge")->on);
    EXPECT_EQ(*shown.card("Snap windows")->footer,
              "This Mac tiles windows dragged to a screen edge itself: System Settings ▸ Desktop & Dock ▸ Drag "
              "windows to screen edges to tile.");
}

TEST_F(TaskbarPageTest, TheWeatherAsksBeforeSwitchingOnAndNeverBeforeSwitchingOff) {
    open();
    // The reply is an index into the alert's buttons, 0 for "Turn On" and 1 for "Cancel". It must
    // be set before the toggle, which shows the alert and gets its answer within the call.
    mac.alerts.answer(1);  // Cancel
    control("Show the weather").onToggle(true);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    const auto& alert = mac.alerts.shown[0];
    EXPECT_EQ(alert.messageText, "Show the weather on the taskbar?");
    EXPECT_EQ(alert.informativeText, "Tamsel asks Apple Weather for the weather at the place you choose, about every "
                                     "30 minutes. Nothing else is sent.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Turn On", "Cancel"}));
    // Cancelling leaves the store untouched, so the toggle reads off again in new content.
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(control("Show the weather").on);

    mac.alerts.answer(0);
    control("Show the weather").onToggle(true);
    EXPECT_TRUE(store.settings().weatherEnabled);
    EXPECT_EQ(settingsWrites(), 1u);

    // Off writes at once; an alert now would fail the test.
    control("Show the weather").onToggle(false);
    EXPECT_FALSE(store.settings().weatherEnabled);
    // One alert was cancelled and one accepted; switching off added none.
    EXPECT_EQ(mac.alerts.shown.size(), 2u);
}

TEST_F(TaskbarPageTest, WithTheWeatherOffItsControlsAreDimmedAndItsFailureHidden) {
    open();
    // On without a place: the weather fails with its message.
    change([](TaskbarSettings& s) { s.weatherEnabled = true; });
    // Fetching is asked for directly, and settling the Mac lets the attempt run to its failure
    // before the status is read.
    weather->fetch();
    test::settle(mac);
    ASSERT_EQ(weather->status().kind, TaskbarWeatherStatus::Kind::failed);
    // Copied out because the same text is looked up again after the weather is off.
    const std::string failure = weather->status().message;
    auto shown = content();
    // Refers into shown, so it may be used only until shown is assigned new content below.
    const auto& last = shown.card("Weather")->content.back();
    EXPECT_EQ(last.label, failure);
    EXPECT_EQ(last.color, SettingsColor::orange);
    EXPECT_TRUE(shown.control("Place")->enabled);
    EXPECT_TRUE(cityRow(shown)->enabled);

    change([](TaskbarSettings& s) { s.weatherEnabled = false; });
    shown = content();
    EXPECT_FALSE(shown.control("Place")->enabled);
    EXPECT_FALSE(cityRow(shown)->enabled);
    EXPECT_FALSE(shown.control("Temperature")->enabled);
    // A null pointer here: the message is not on the page at all, unlike the other weather
    // controls, which stay and are dimmed.
    EXPECT_FALSE(shown.control(failure));
}

TEST_F(TaskbarPageTest, FindNeedsTextAndABlankReturnFindsNothing) {
    open();
    // Looks the button up anew on each call, because its enabled state is fixed when the content
    // is built.
    auto find = [&] { return control("Find"); };
    // U+3000 is the ideographic space, typed with East Asian input methods; it has to count as
    // blank just like a space or a tab.
    for (const char* blank : {"", "   ", " \t\u3000"}) {
        type(blank);
        EXPECT_FALSE(find().enabled) << '"' << blank << '"';
    }
    type(" Seoul ");
    EXPECT_TRUE(find().enabled);
    type(" \t ");
    control("City, e.g. Seoul").onSubmit();  // Return starts it anyway
    // Even a blank search is under way first and reports only once the loop has run, ending in the
    // same note as an unknown city.
    EXPECT_TRUE(page->searchingCity);
    test::settle(mac);
    EXPECT_FALSE(page->searchingCity);
    EXPECT_EQ(control("No city found with that name.").color, SettingsColor::orange);
    // A failed search writes nothing to the store.
    EXPECT_TRUE(changes.empty());
}

TEST_F(TaskbarPageTest, AFoundCityIsStoredAndALaterFailureKeepsIt) {
    // Sets what the simulated geocoder returns for a query: a list of places, each with a name and
    // a coordinate. A query without an entry finds nothing.
    mac.location.places["Seoul"] = {{std::string("Seoul"), std::nullopt, platform::Coordinate{37.566, 126.978}}};
    mac.location.geocodeDelay = 1;
    open();
    type("Seoul");
    control("Find").onPress();
    EXPECT_FALSE(control("Find").enabled);  // while it searches
    mac.loop.advance(1);
    // Guards the dereference in the next line, since the place stays empty until a search
    // succeeds.
    ASSERT_TRUE(store.settings().weatherPlace);
    EXPECT_EQ(store.settings().weatherPlace->name, "Seoul");
    EXPECT_EQ(settingsWrites(), 1u);
    // Success empties the field, whereas the failed search below leaves "Busan" in it.
    EXPECT_EQ(page->cityQuery, "");
    EXPECT_EQ(cityRow(content())->children.back().label, "Seoul");

    // An error from the geocoder leads to the same note as a name without a match, and must not
    // touch the stored place.
    mac.location.geocodeError = "offline";
    type("Busan");
    control("Find").onPress();
    mac.loop.advance(1);
    EXPECT_TRUE(shows("No city found with that name."));
    EXPECT_EQ(page->cityQuery, "Busan");
    EXPECT_EQ(store.settings().weatherPlace->name, "Seoul");
    EXPECT_EQ(cityRow(content())->children.back().label, "Seoul");

    // The current location hides the row and the note; the city choice brings the name back.
    control("Place").onChoose(1);
    // Null, because the row is left out while the current location is used. The place itself stays
    // in the store, which is how choosing index 0 can show "Seoul" again.
    EXPECT_FALSE(cityRow(content()));
    EXPECT_FALSE(shows("No city found with that name."));
    control("Place").onChoose(0);
    EXPECT_EQ(cityRow(content())->children.back().label, "Seoul");
}

TEST_F(TaskbarPageTest, OfTwoOverlappingSearchesOnlyTheLaterStores) {
    mac.location.places["Seoul"] = {{std::string("Seoul"), std::nullopt, platform::Coordinate{37.566, 126.978}}};
    mac.location.places["Busan"] = {{std::string("Busan"), std::nullopt, platform::Coordinate{35.18, 129.08}}};
    open();
    // Each search keeps the delay that was set when it started. Both begin at 0: Busan answers at
    // 0.5 seconds and Seoul, the older one, at 2.
    mac.location.geocodeDelay = 2;
    type("Seoul");
    page->findCity();
    mac.location.geocodeDelay = 0.5;
    type("Busan");
    page->findCity();
    mac.loop.advance(0.5);
    EXPECT_EQ(store.settings().weatherPlace->name, "Busan");
    // The clock is now at 2.5 seconds, so Seoul's answer has arrived and been dropped; the single
    // write is Busan's.
    mac.loop.advance(2);
    EXPECT_EQ(store.settings().weatherPlace->name, "Busan");
    EXPECT_EQ(settingsWrites(), 1u);

    // An older search that finds nothing puts no note under a newer one still running.
    mac.location.geocodeDelay = 1;
    // Atlantis has no entry and answers after 1 second, while the Seoul search started after it
    // needs 2.
    type("Atlantis");
    page->findCity();
    mac.location.geocodeDelay = 2;
    type("Seoul");
    page->findCity();
    mac.loop.advance(1);
    EXPECT_TRUE(page->searchingCity);
    EXPECT_FALSE(page->cityNotFound);

    // A search outlives its page and stores unless a newer one started on the next visit.
    open();
    // Seoul had 1 second left when the page was replaced. Its answer still reaches the store,
    // though the page that asked is gone.
    mac.loop.advance(1);
    EXPECT_EQ(store.settings().weatherPlace->name, "Seoul");
    // Busan would answer after 2 seconds, but the new page starts a search for Atlantis that ends
    // after 0.1. By 3 seconds both are done: the older Busan is dropped even though the newer
    // search found nothing, so Seoul stays and the note appears. The order of searches therefore
    // has to be kept across pages.
    mac.location.geocodeDelay = 2;
    type("Busan");
    page->findCity();
    open();
    mac.location.geocodeDelay = 0.1;
    type("Atlantis");
    page->findCity();
    mac.loop.advance(3);
    EXPECT_EQ(store.settings().weatherPlace->name, "Seoul");
    EXPECT_TRUE(page->cityNotFound);
}

TEST_F(TaskbarPageTest, PinRowsMoveAndUnpinAndTheirArrowsStopAtTheEnds) {
    store.setPinned({taskbarPageFinder, taskbarPageSafari, taskbarPageNotes});
    open();
    auto pinRows = [&] {
        // The rows are copied because the content they come from ends with the lambda. Filtering
        // by kind leaves out the reset button.
        std::vector<SettingsControl> rows;
        const auto shown = content();
        for (const auto& control : shown.card("Pinned apps")->content)
            if (control.kind == SettingsControl::Kind::row) rows.push_back(control);
        return rows;
    };
    // icon, name, gap, up, down, unpin
    auto rows = pinRows();
    ASSERT_EQ(rows.size(), 3u);
    // An app with a path gets the icon of its file; Notes, without one, gets the "app.dashed"
    // symbol.
    EXPECT_EQ(rows[0].children[0].image, mac.platform().icons->iconForFile(taskbarPageFinder.path));
    EXPECT_EQ(rows[2].children[0].image.name, "app.dashed");
    EXPECT_EQ(rows[1].children[1].label, "Safari");
    // Up is off in the first row and down in the last, so a move can't leave the list.
    EXPECT_FALSE(rows[0].children[3].enabled);
    EXPECT_TRUE(rows[0].children[4].enabled);
    EXPECT_TRUE(rows[2].children[3].enabled);
    EXPECT_FALSE(rows[2].children[4].enabled);
    EXPECT_EQ(rows[1].children[5].toolTip, "Unpin from taskbar");

    // Finder, Safari, Notes becomes Finder, Notes, Safari.
    rows[1].children[4].onPress();  // second-to-last down
    EXPECT_EQ(test::idsOf(store.pinned()), (std::vector<std::string>{taskbarPageFinder.bundleID, taskbarPageNotes.bundleID,
                                                                     taskbarPageSafari.bundleID}));
    // Rows are read anew because the earlier copies show the old order. The second is now Notes,
    // and moving it up gives Notes, Finder, Safari.
    pinRows()[1].children[3].onPress();  // second up
    EXPECT_EQ(test::idsOf(store.pinned()), (std::vector<std::string>{taskbarPageNotes.bundleID, taskbarPageFinder.bundleID,
                                                                     taskbarPageSafari.bundleID}));

    store.setPinned({taskbarPageFinder});
    rows = pinRows();
    ASSERT_EQ(rows.size(), 1u);
    // A single row is first and last at once, so both arrows are off.
    EXPECT_FALSE(rows[0].children[3].enabled);
    EXPECT_FALSE(rows[0].children[4].enabled);
    rows[0].children[5].onPress();
    EXPECT_TRUE(store.pinned().empty());
    // Copied, since the content it is taken from is a temporary that ends with this statement.
    const auto card = *content().card("Pinned apps");
    ASSERT_EQ(card.content.size(), 1u);
    EXPECT_EQ(card.content[0].label, "Reset to Default Apps");
}

TEST_F(TaskbarPageTest, ResetGivesFinderAndTheBrowserAndSavesNothingWhenAlreadyThere) {
    // Starts from a list without the defaults, so that the first reset has something to change.
    store.setPinned({taskbarPageNotes});
    open();
    changes.clear();
    control("Reset to Default Apps").onPress();
    // Finder comes first, then the default browser, which the fixture set to Safari.
    EXPECT_EQ(test::idsOf(store.pinned()), (std::vector<std::string>{taskbarPageFinder.bundleID, taskbarPageSafari.bundleID}));
    EXPECT_EQ(changes, (std::vector<SettingsStore::Change::Kind>{SettingsStore::Change::Kind::pinned}));
    // Removes the saved list behind the store's back. If the second reset saved, even an equal
    // list, the key would be there again.
    mac.defaults.standard().remove(SettingsStore::pinnedKey);
    changes.clear();
    control("Reset to Default Apps").onPress();
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(mac.defaults.standard().object(SettingsStore::pinnedKey));
}

}  // namespace
}  // namespace tamsel
