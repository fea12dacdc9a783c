/*
 * Builds the taskbar settings as cards of controls from the store's current values and turns what
 * the user does with them into writes to the store, the pins or the jump lists. Data runs in a
 * circle: a handler changes the store, the store's signal makes the page emit `changed`, and the
 * next content() shows the new values. The weather's status feeds the same signal. The city search
 * is the long way round: findCity() hands a callback to the weather service, and the answer may
 * come after a newer search has started or the page is gone, so it is checked against both before
 * it touches anything.
 */
#include "app/settings/TaskbarPage.h"

#include <algorithm>
#include <span>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "platform/AlertPresenter.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

namespace {

// The range of recent files a jump list shows.
constexpr int64_t taskbarJumpListMinimum = 3;
constexpr int64_t taskbarJumpListMaximum = 15;

// A picker over the cases of a settings field, in their order, each with its text.
template <class Value, class Title>
SettingsControl taskbarPicker(std::string label, std::span<const Value> cases, Value current, Title title,
                              std::function<void(Value)> choose, double width = 0) {
    // `cases` is kept as a span, not copied, and the handler below reads it when the user chooses.
    // The array behind it must therefore outlive the control, as the constexpr arrays in this file
    // do.
    SettingsControl control;
    control.kind = SettingsControl::Kind::menuPicker;
    control.label = std::move(label);
    control.width = width;
    // An option's index is its case's index, and onChoose relies on that to turn the choice back
    // into a value. If `current` is not among the cases, `selected` keeps its default.
    for (size_t i = 0; i < cases.size(); ++i) {
        control.options.push_back(pickerOptionText(cases[i], title));
        if (cases[i] == current) control.selected = i;
    }
    // The index is checked because the handler runs later, with a number from the control: with
    // two cases, index 2 is ignored and nothing is written.
    control.onChoose = [cases, choose = std::move(choose)](size_t index) {
        if (index < cases.size()) choose(cases[index]);
    };
    return control;
}

// The order here is the order in the menu: index 0 is the centre and index 1 is leading, which the
// page titles "Left". Reordering changes the menu but not the stored values, since the handlers
// pass the value and not the index.
constexpr TaskbarAlignment taskbarAlignments[] = {TaskbarAlignment::center, TaskbarAlignment::leading};
constexpr bool taskbarPlaceChoices[] = {false, true};

}  // namespace

// `icons_` is made from the member `services_`, because the parameter has been moved from by then.
// This works since the header declares `services_` before `icons_`, and members are initialized in
// that order.
TaskbarPage::TaskbarPage(Services services) : services_(std::move(services)), icons_(*services_.platform.icons) {
    // Both handlers capture `this`, so their connections are held in members that go away with the
    // page. The handlers carry no data: whoever listens to `changed` has to call content() again
    // to see the new values.
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
    weatherObserver_ = services_.weather.observeStatus([this] { changed.emit(); });
}

// Changes the settings through this page's store and emits nothing itself; the redraw comes from
// the store's published signal, connected in the constructor. It needs a living page, which is why
// the city search's answer does not use it.
void TaskbarPage::write(const std::function<void(TaskbarSettings&)>& change) {
    changeSettings(services_.store, change);
}

// The bound is inclusive: 14.6.0 gives false, 15.0.0 gives true. content() uses the answer to pick
// the Snap card's text and to dim its toggle.
bool TaskbarPage::systemTilesWindows() const {
    return services_.platform.processInfo->operatingSystemVersion() >= platform::OperatingSystemVersion{15, 0, 0};
}

// Two blanks trim to nothing and give false, as does "Seoul" while a search is running. The result
// depends on `searchingCity` as well as on the text, so code that changes either has to see to the
// redraw of "Find".
bool TaskbarPage::canFindCity() const { return !searchingCity && !Text::trimmingSpaces(cityQuery).empty(); }

// The clearing comes before save(), so that what is saved is the cleared state. Saving first would
// leave the cleared files in the saved lists until a later save.
void TaskbarPage::clearRecentFiles() {
    services_.jumpLists.clearRecent(std::nullopt, services_.platform.clock->now());
    services_.jumpLists.save();
}

// Once the list is empty, content() leaves out the button that calls this, as it adds it for a
// non-empty list alone.
void TaskbarPage::moveAllIconsBehindChevron() {
    write([](TaskbarSettings& s) { s.trayPinnedExtras.clear(); });
}

// The order of the condition matters: for `enabled` false the alert is never reached, so switching
// off asks nothing. Callers that write weatherEnabled directly would skip the consent.
void TaskbarPage::setWeatherEnabled(bool enabled) {
    if (enabled && !confirmWeather()) {
        // Nothing is written: the toggle shows the stored value again.
        changed.emit();
        return;
    }
    write([enabled](TaskbarSettings& s) { s.weatherEnabled = enabled; });
}

// The result is the index of the button pressed, so "Turn On" must stay first in `buttons`: 0
// means consent, and 1, "Cancel", does not. The call waits until the alert is answered.
bool TaskbarPage::confirmWeather() {
    platform::Alert alert;
    alert.style = platform::AlertStyle::informational;
    alert.messageText = tr("Show the weather on the taskbar?");
    alert.informativeText = tr("Tamsel asks Apple Weather for the weather at the place you choose, about every 30 "
                               "minutes. Nothing else is sent.");
    alert.buttons = {tr("Turn On"), tr("Cancel")};
    return services_.platform.alerts->runModal(alert).button == 0;
}

// Compares the state of "Find" before and after the change, so most keystrokes cause no redraw:
// going from "" to "S" emits, from "S" to "Se" does not, and deleting back to "" emits again.
// During a search both sides are false and nothing is emitted.
void TaskbarPage::setCityQuery(std::string text) {
    const bool couldFind = canFindCity();
    cityQuery = std::move(text);
    // The field shows what is typed by itself; only "Find" may need redrawing.
    if (canFindCity() != couldFind) changed.emit();
}

void TaskbarPage::findCity() {
    // Both flags are set before findPlace() is called, so even an answer given during that call
    // finds them ready and its own changes to them are not overwritten afterwards.
    searchingCity = true;
    cityNotFound = false;
    // Only the latest search applies its answer, also one started on an earlier visit.
    const uint64_t number = ++services_.weather.citySearches->latest;
    // The answer may come when the page is gone, so the callback holds weak pointers that tell it
    // what still exists. The store is captured as a plain pointer because reaching it through
    // `this` would need a living page.
    std::weak_ptr<TaskbarWeatherSeam::CitySearches> searches = services_.weather.citySearches;
    std::weak_ptr<int> alive = alive_;
    SettingsStore* store = &services_.store;
    services_.weather.findPlace(cityQuery, [this, number, searches, alive, store](std::optional<WeatherPlace> place) {
        // The weather goes before the store, so a live counter means a live store.
        const auto counter = searches.lock();
        // Say searches 1 and 2 are started and 1 answers last: `latest` is 2, so answer 1 is
        // dropped. It returns before resetting `searchingCity`, because the newer search is the
        // one that ends the waiting state.
        if (!counter || counter->latest != number) return;
        // The page holds the sole owning pointer to this marker, so it expires when the page is
        // destroyed. Every use of a member below must stay behind this check; `this` itself gives
        // no sign of being stale.
        const bool pageShown = !alive.expired();
        if (pageShown) searchingCity = false;
        if (place) {
            // The place is stored even if the user has left the page during the search. It goes
            // through the captured store and not through write(), which would need `this`. The
            // optional is moved from here, so `place` is not to be read after this.
            changeSettings(*store, [&place](TaskbarSettings& s) { s.weatherPlace = std::move(place); });
            if (pageShown) cityQuery.clear();
        } else if (pageShown) {
            cityNotFound = true;
        }
        // Needed besides the store's signal: a city that was not found writes nothing to the
        // store, and after a success the query is cleared only once the settings have been
        // changed.
        if (pageShown) changed.emit();
    });
    // Shows the start of the search: "Find" is dimmed through canFindCity() and an earlier "No
    // city found" line goes away.
    changed.emit();
}

// `position` is the row's index when content() built it, so a row at 2 asks for 1. There is no
// range check here; content() disables the up button at index 0 and the down button on the last
// row.
void TaskbarPage::movePinnedUp(const PinnedApp& pin, int position) {
    services_.store.movePinned(pin.bundleID, position - 1);
}

void TaskbarPage::movePinnedDown(const PinnedApp& pin, int position) {
    services_.store.movePinned(pin.bundleID, position + 1);
}

void TaskbarPage::unpinRow(const PinnedApp& pin) { services_.store.unpin(pin.bundleID); }

// Replaces the whole list, so pins the user added and the order they chose are lost, without a
// question first.
void TaskbarPage::resetPinnedApps() { services_.store.setPinned(StoredDefaults::defaultTaskbarPins(services_.platform)); }

// Builds everything anew at each call and changes no setting. The handlers capture `this` and must
// not be called after the page is gone. They do not capture `s`: it serves for reading the values
// now, while `t` in the handlers is the settings object being changed later.
SettingsPageContent TaskbarPage::content() {
    using namespace SettingsControls;
    const TaskbarSettings& s = services_.store.settings();
    SettingsPageContent page;

    SettingsCard taskbar{tr("Taskbar"),
                         tr("Turn it off to keep your Mac as it is: the Dock and menu bar go back to how they were. "
                            "Window shortcuts, the window menu, layouts, workspaces, window rules and profiles keep "
                            "working, and a Tamsel icon in the menu bar opens them."),
                         {}};
    // The pattern of the toggles below: the outer handler gets the new state, and the inner one
    // copies it into a single field. Because the current value is read from `s` and written to
    // `t`, both must name the same field when a toggle is added.
    taskbar.content.push_back(toggle(tr("Use the taskbar"), s.showTaskbar,
                                     [this](bool on) { write([on](TaskbarSettings& t) { t.showTaskbar = on; }); }));
    page.cards.push_back(std::move(taskbar));

    SettingsCard position{tr("Position and size"), std::nullopt, {}};
    position.content.push_back(taskbarPicker<TaskbarEdge>(
        tr("Position on screen"), allCases<TaskbarEdge>(), s.edge, [](TaskbarEdge e) { return title(e); },
        [this](TaskbarEdge e) { write([e](TaskbarSettings& t) { t.edge = e; }); }));
    // Uses the file's own array instead of allCases, which fixes which alignments are offered and
    // in what order. The title function calls anything but center "Left".
    position.content.push_back(taskbarPicker<TaskbarAlignment>(
        tr("Alignment"), taskbarAlignments, s.alignment,
        [](TaskbarAlignment a) { return a == TaskbarAlignment::center ? tr("Center") : tr("Left"); },
        [this](TaskbarAlignment a) { write([a](TaskbarSettings& t) { t.alignment = a; }); }));
    position.content.push_back(taskbarPicker<TaskbarSize>(
        tr("Size"), allCases<TaskbarSize>(), s.size, [](TaskbarSize v) { return title(v); },
        [this](TaskbarSize v) { write([v](TaskbarSettings& t) { t.size = v; }); }));
    position.content.push_back(toggle(tr("Automatically hide the taskbar"), s.autoHide,
                                      [this](bool on) { write([on](TaskbarSettings& t) { t.autoHide = on; }); }));
    position.content.push_back(toggle(
        tr("Keep the taskbar out of full-screen apps"), s.pinToDesktops,
        [this](bool on) { write([on](TaskbarSettings& t) { t.pinToDesktops = on; }); }, true,
        tr("The taskbar stays on the desktop in front and moves along when you switch desktops, but never onto a "
           "full-screen app such as a remote desktop, also not while you swipe. Off: it is fixed on every desktop "
           "at once.")));
    auto keepClear = toggle(
        tr("Keep zoomed windows clear of the taskbar"), s.keepWindowsClear,
        [this](bool on) { write([on](TaskbarSettings& t) { t.keepWindowsClear = on; }); }, true,
        tr("macOS cannot reserve space for a taskbar, so zoomed or tiled windows are shortened to end above it."));
    // Dimmed while the taskbar hides itself. Only the control changes: keepWindowsClear stays as
    // stored and shows again as it was when automatic hiding is switched off.
    keepClear.enabled = !s.autoHide;
    position.content.push_back(std::move(keepClear));
    page.cards.push_back(std::move(position));

    SettingsCard buttons{tr("Buttons"), std::nullopt, {}};
    buttons.content.push_back(taskbarPicker<GroupingMode>(
        tr("Buttons"), allCases<GroupingMode>(), s.grouping, [](GroupingMode g) { return title(g); },
        [this](GroupingMode g) { write([g](TaskbarSettings& t) { t.grouping = g; }); }));
    buttons.content.push_back(toggle(
        tr("Keep pinned apps in a separate Quick Launch area"), s.separateQuickLaunch,
        [this](bool on) { write([on](TaskbarSettings& t) { t.separateQuickLaunch = on; }); }, true,
        tr("Pinned apps stay as small launch icons, apart from the buttons of open apps. Drag an open app's button "
           "onto them to pin it.")));
    buttons.content.push_back(toggle(tr("Show window titles on buttons"), s.showLabels,
                                     [this](bool on) { write([on](TaskbarSettings& t) { t.showLabels = on; }); }));
    buttons.content.push_back(
        toggle(tr("Clicking the active window minimizes it"), s.clickActiveMinimizes,
               [this](bool on) { write([on](TaskbarSettings& t) { t.clickActiveMinimizes = on; }); }));
    auto hideInstead = toggle(
        tr("Hide single-window apps instead of minimizing (no animation)"), s.hideInsteadOfMinimize,
        [this](bool on) { write([on](TaskbarSettings& t) { t.hideInsteadOfMinimize = on; }); }, true,
        tr("When a taskbar click would minimize an app's only window, the app is hidden instead: it goes and comes "
           "back at once. Apps with several windows, the yellow button and ⌘M still minimize."));
    // This setting changes what a minimizing click does, so it has no use here unless clicking the
    // active window minimizes it.
    hideInstead.enabled = s.clickActiveMinimizes;
    buttons.content.push_back(std::move(hideInstead));
    buttons.content.push_back(
        toggle(tr("Show only windows on the current desktop"), s.currentSpaceOnly,
               [this](bool on) { write([on](TaskbarSettings& t) { t.currentSpaceOnly = on; }); }));
    buttons.content.push_back(toggle(
        tr("Hide apps that have no open window"), s.hideWindowlessApps,
        [this](bool on) { write([on](TaskbarSettings& t) { t.hideWindowlessApps = on; }); }, true,
        tr("An app shows on the taskbar while it has a window open. Finder always works this way, because macOS "
           "keeps it running.")));
    buttons.content.push_back(toggle(tr("Show the window list when pointing at a button"), s.hoverPreview,
                                     [this](bool on) { write([on](TaskbarSettings& t) { t.hoverPreview = on; }); }));
    buttons.content.push_back(row({toggle(tr("Show window previews"), s.previewThumbnails, [this](bool on) {
        write([on](TaskbarSettings& t) { t.previewThumbnails = on; });
    })}));
    page.cards.push_back(std::move(buttons));

    SettingsCard jumpLists{
        tr("Jump lists"),
        tr("Recent files come from documents Tamsel sees open in the app's windows and from Spotlight (files the app "
           "opens by default). Not every app reports its documents. Pin or remove a file under Jump list in the "
           "button's menu. Apps never shown in previews get no jump list."),
        {}};
    jumpLists.content.push_back(
        row({toggle(tr("Show recent files in a button's menu"), s.jumpListRecentFiles,
                    [this](bool on) { write([on](TaskbarSettings& t) { t.jumpListRecentFiles = on; }); })}));
    // The number is part of the label text, so the label is right only after content() has been
    // built again; each step relies on the store's signal for that.
    auto length = stepper(trf("Recent files to show: %ld", {static_cast<long long>(s.jumpListLength)}),
                          s.jumpListLength, taskbarJumpListMinimum, taskbarJumpListMaximum, [this](int64_t to) {
                              // Clamped again before the write, so that the stored length stays
                              // within the range whatever the stepper passes: 16 becomes 15 and 2
                              // becomes 3.
                              const int64_t clamped = std::clamp(to, taskbarJumpListMinimum, taskbarJumpListMaximum);
                              write([clamped](TaskbarSettings& t) { t.jumpListLength = clamped; });
                          });
    length.enabled = s.jumpListRecentFiles;
    jumpLists.content.push_back(std::move(length));
    jumpLists.content.push_back(button(tr("Clear Recent Files"), [this] { clearRecentFiles(); }));
    page.cards.push_back(std::move(jumpLists));

    SettingsCard tray{
        tr("Notification area"),
        tr("Icons that your apps put in the menu bar (Dropbox, VPNs, utilities) show in the notification area: behind "
           "^ at first, and next to the clock once you right-click one there and choose Show on the taskbar. Click "
           "one to open its menu. macOS's own items (Control Center, Wi-Fi, Bluetooth, Spotlight…) stay in the menu "
           "bar. Their pictures need Screen Recording (macOS 14 or later); otherwise the app's icon stands in."),
        {}};
    tray.content.push_back(toggle(tr("Show menu bar icons in the notification area"), s.trayMenuBarIcons,
                                  [this](bool on) { write([on](TaskbarSettings& t) { t.trayMenuBarIcons = on; }); }));
    if (!s.trayPinnedExtras.empty())
        tray.content.push_back(button(tr("Move all icons behind ^"), [this] { moveAllIconsBehindChevron(); }));
    page.cards.push_back(std::move(tray));

    SettingsCard windowMenu{
        tr("Window menu"),
        tr("Right-click the title bar of a window for Restore, Move, Size, Minimize, Maximize and Close. Move and "
           "Size work with the arrow keys and the pointer; Enter or a click keeps the change, Esc undoes it. "
           "Right-clicks on tabs and buttons in the title bar still go to the app. Shift+right-click on a taskbar "
           "button, or right-click a window in the window list or preview, opens the same menu."),
        {}};
    windowMenu.content.push_back(
        toggle(tr("Right-click a title bar for the window menu"), s.windowMenuOnTitleBar,
               [this](bool on) { write([on](TaskbarSettings& t) { t.windowMenuOnTitleBar = on; }); }));
    page.cards.push_back(std::move(windowMenu));

    const bool tiles = systemTilesWindows();
    // `+` binds tighter than `?:`, so the sentence about the preview and Start+↓ belongs to the
    // second text alone. Where the system tiles windows itself, the card shows just the pointer to
    // System Settings.
    SettingsCard snap{tr("Snap windows"),
                      tiles ? tr("This Mac tiles windows dragged to a screen edge itself: System Settings ▸ Desktop & "
                                 "Dock ▸ Drag windows to screen edges to tile.")
                            : tr("Drag a window by its title bar to the left or right edge of the screen for half the "
                                 "screen, to the top edge to maximize it.") +
                                  " " + tr("A preview shows the place before you let go; Start+↓ puts the window back."),
                      {}};
    auto snapToggle = toggle(tr("Snap windows dragged to a screen edge"), s.edgeSnap,
                             [this](bool on) { write([on](TaskbarSettings& t) { t.edgeSnap = on; }); });
    // Dimmed where the system does the tiling, with edgeSnap still shown as stored and left
    // unchanged.
    snapToggle.enabled = !tiles;
    snap.content.push_back(std::move(snapToggle));
    page.cards.push_back(std::move(snap));

    SettingsCard weather{tr("Weather"),
                         tr("Shown at the left end of the taskbar with the Modern theme and centred buttons.") + " " +
                             tr("Weather comes from Apple Weather: the chosen place is sent there.") + " " +
                             tr("It works only in a copy of Tamsel signed by its developer, with the system's weather "
                                "service turned on for Tamsel's app identifier."),
                         {}};
    // Goes through setWeatherEnabled() and not write() like the other toggles, because switching
    // on needs the user's consent first.
    weather.content.push_back(
        toggle(tr("Show the weather"), s.weatherEnabled, [this](bool on) { setWeatherEnabled(on); }));
    auto place = taskbarPicker<bool>(
        tr("Place"), taskbarPlaceChoices, s.weatherUsesCurrentLocation,
        [](bool current) { return current ? tr("Current location (asks for Location)") : tr("A city I choose"); },
        [this](bool current) { write([current](TaskbarSettings& t) { t.weatherUsesCurrentLocation = current; }); },
        360);
    place.enabled = s.weatherEnabled;
    weather.content.push_back(std::move(place));
    // The city row and its "not found" line are left out, not dimmed, while the current location
    // is used. A place chosen before stays in the settings and shows again when the user switches
    // back to a city.
    if (!s.weatherUsesCurrentLocation) {
        SettingsControl field;
        field.kind = SettingsControl::Kind::textField;
        field.label = tr("City, e.g. Seoul");
        // The text comes from the page and not from the store: typing alone changes no setting. A
        // rebuild during typing must put back what was typed, so setCityQuery() has to keep
        // `cityQuery` up to date.
        field.text = cityQuery;
        field.width = 200;
        field.onText = [this](const std::string& text) { setCityQuery(text); };
        field.onSubmit = [this] { findCity(); };
        std::vector<SettingsControl> cityParts{std::move(field),
                                               button(tr("Find"), [this] { findCity(); }, canFindCity())};
        // The name of the stored place stands beside the field. After a successful search the
        // typed text is cleared, and this name is what shows the user which place was found.
        if (s.weatherPlace)
            cityParts.push_back(
                text(s.weatherPlace->name, SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel));
        auto city = row(std::move(cityParts));
        city.enabled = s.weatherEnabled;
        weather.content.push_back(std::move(city));
        // The flag stays set while the user types and is reset when the next search starts, so the
        // message can stand beside a query that has already been changed.
        if (cityNotFound)
            weather.content.push_back(
                text(tr("No city found with that name."), SettingsMetrics::footnoteFontSize, SettingsColor::orange));
    }
    SettingsControl unit;
    unit.kind = SettingsControl::Kind::segmentedPicker;
    unit.label = tr("Temperature");
    unit.width = 160;
    // The order must match the two index mappings below: 0 is Celsius, and any other index is
    // taken as Fahrenheit. Swapping the options alone would store the opposite unit.
    unit.options = {{"°C", std::nullopt}, {"°F", std::nullopt}};
    unit.selected = s.temperatureUnit == TemperatureUnit::celsius ? 0 : 1;
    unit.enabled = s.weatherEnabled;
    unit.onChoose = [this](size_t index) {
        const TemperatureUnit chosen = index == 0 ? TemperatureUnit::celsius : TemperatureUnit::fahrenheit;
        write([chosen](TaskbarSettings& t) { t.temperatureUnit = chosen; });
    };
    weather.content.push_back(std::move(unit));
    // The status is read once, so the test and the text use the same answer. A failure without a
    // message adds no line, and neither does one while the weather is switched off. The weather
    // observer makes the line appear or go when the status changes.
    if (const auto status = services_.weather.status();
        s.weatherEnabled && status.kind == TaskbarWeatherStatus::Kind::failed && !status.message.empty())
        weather.content.push_back(text(status.message, SettingsMetrics::footnoteFontSize, SettingsColor::orange));
    page.cards.push_back(std::move(weather));

    SettingsCard shown{tr("Show on the taskbar"), std::nullopt, {}};
    shown.content.push_back(taskbarPicker<SearchStyle>(
        tr("Search"), allCases<SearchStyle>(), s.searchStyle,
        [](SearchStyle style) {
            // There is no default case, so compilers can warn when a style is added without a
            // title. The box case leaves the switch for the return below, which also gives the
            // function a result on every path.
            switch (style) {
                case SearchStyle::hidden: return tr("Hide");
                case SearchStyle::icon: return tr("Search icon only");
                case SearchStyle::iconAndLabel: return tr("Search icon and label");
                case SearchStyle::box: break;
            }
            return tr("Search box");
        },
        [this](SearchStyle style) { write([style](TaskbarSettings& t) { t.searchStyle = style; }); }, 320));
    shown.content.push_back(toggle(tr("Input language (한/A)"), s.showInputSource,
                                   [this](bool on) { write([on](TaskbarSettings& t) { t.showInputSource = on; }); }));
    shown.content.push_back(toggle(
        tr("CPU and memory use"), s.showResourceMeter,
        [this](bool on) { write([on](TaskbarSettings& t) { t.showResourceMeter = on; }); }, true,
        tr("The whole Mac's CPU and memory use, read every two seconds. Click it for the task manager. Without the "
           "taskbar it is shown next to the Tamsel icon in the menu bar.")));
    shown.content.push_back(toggle(tr("Network, sound and battery"), s.showQuickSettings,
                                   [this](bool on) { write([on](TaskbarSettings& t) { t.showQuickSettings = on; }); }));
    shown.content.push_back(
        toggle(tr("Clock"), s.showClock, [this](bool on) { write([on](TaskbarSettings& t) { t.showClock = on; }); }));
    shown.content.push_back(toggle(tr("Show desktop button"), s.showDesktopButton,
                                   [this](bool on) { write([on](TaskbarSettings& t) { t.showDesktopButton = on; }); }));
    shown.content.push_back(toggle(tr("TamselKit audio shortcut (when installed)"), s.showAudioShortcut,
                                   [this](bool on) { write([on](TaskbarSettings& t) { t.showAudioShortcut = on; }); }));
    page.cards.push_back(std::move(shown));

    SettingsCard displays{tr("Multiple displays"),
                          tr("Windows are put back on a display set that has been used before, from where they were "
                             "the last time; titles are not saved, so after Tamsel restarts windows are matched by "
                             "app."),
                          {}};
    displays.content.push_back(taskbarPicker<DisplayMode>(
        tr("Show the taskbar on"), allCases<DisplayMode>(), s.displayMode,
        [](DisplayMode mode) { return mode == DisplayMode::mainOnly ? tr("Main display only") : tr("All displays"); },
        [this](DisplayMode mode) { write([mode](TaskbarSettings& t) { t.displayMode = mode; }); }));
    auto perDisplay = taskbarPicker<MultiDisplayWindows>(
        tr("Buttons on each taskbar"), allCases<MultiDisplayWindows>(), s.multiDisplayWindows,
        [](MultiDisplayWindows which) {
            return which == MultiDisplayWindows::thatDisplay ? tr("Windows on that display") : tr("All windows");
        },
        [this](MultiDisplayWindows which) { write([which](TaskbarSettings& t) { t.multiDisplayWindows = which; }); });
    // With the taskbar on the main display only there are no further taskbars to divide the
    // windows among, so the choice is open just for all displays.
    perDisplay.enabled = s.displayMode == DisplayMode::allDisplays;
    displays.content.push_back(std::move(perDisplay));
    displays.content.push_back(
        toggle(tr("Put windows back when a display is connected again"), s.restoreWindowsOnReconnect,
               [this](bool on) { write([on](TaskbarSettings& t) { t.restoreWindowsOnReconnect = on; }); }));
    page.cards.push_back(std::move(displays));

    SettingsCard pins{tr("Pinned apps"), tr("Drag buttons on the taskbar to reorder them, or drop an app from Finder to pin it."),
                      {}};
    const auto& pinned = services_.store.pinned();
    for (size_t i = 0; i < pinned.size(); ++i) {
        // Copied, because the row's handlers run after this loop and the store's list may have
        // changed by then. `at` is fixed in the same way and is right until the list changes; the
        // redraw that follows gives the rows new positions.
        const PinnedApp pin = pinned[i];
        const int at = static_cast<int>(i);
        SettingsControl icon;
        icon.kind = SettingsControl::Kind::icon;
        // The cache is a member of the page, so it lasts from one content() call to the next,
        // while the rows are made anew each time.
        icon.image = icons_.icon(pin.path);
        SettingsControl gap;
        gap.kind = SettingsControl::Kind::spacer;
        // The row's order is its layout: icon, name, spacer, then the three buttons. With three
        // pins, row 0 has up disabled, row 1 has both arrows and row 2 has down disabled; a single
        // pin has neither arrow, but can still be unpinned.
        auto pinRow = row(
            {std::move(icon), text(pin.name, SettingsMetrics::bodyFontSize, SettingsColor::label), std::move(gap),
             symbolButton("chevron.up", "", [this, pin, at] { movePinnedUp(pin, at); }, at > 0,
                          SettingsColor::secondaryLabel),
             symbolButton("chevron.down", "", [this, pin, at] { movePinnedDown(pin, at); }, i + 1 < pinned.size(),
                          SettingsColor::secondaryLabel),
             symbolButton("minus.circle", tr("Unpin from taskbar"), [this, pin] { unpinRow(pin); }, true,
                          SettingsColor::secondaryLabel)});
        // Rows are known by the pin, so a test or an assistive reader finds the same row after a move.
        pinRow.label = pin.bundleID;
        pins.content.push_back(std::move(pinRow));
    }
    pins.content.push_back(button(tr("Reset to Default Apps"), [this] { resetPinnedApps(); }));
    page.cards.push_back(std::move(pins));
    return page;
}

}  // namespace tamsel
