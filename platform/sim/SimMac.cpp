/*
 * Connects the parts of the simulated machine to each other and turns a scenario into their state.
 * Every constructor runs `setUp` before anything is loaded, which installs callbacks that hold
 * `this` and act on the desktop, the defaults and the loop. The Dock and the menu bar exist twice,
 * as stored preferences and as what the desktop shows. Loading sets both sides; afterwards a Dock
 * relaunch or a distributed notification carries a changed preference over to the desktop.
 */
#include "platform/sim/SimMac.h"

#include <algorithm>

#include "core/ReleaseInfo.h"

namespace tamsel::sim {

SimMac::SimMac() { setUp(); }

// `files` gets its root in the initialiser because members declared after it are built from it:
// `spotlight` takes its home directory.
SimMac::SimMac(std::filesystem::path filesRoot) : files(SimFileSystem::defaultHome, std::move(filesRoot)) { setUp(); }

void SimMac::setUp() {
    // The desktop takes the program's pid, identifier, name and path from `processInfo`, so both
    // describe the same program. A bundle without a name is shown as "Tamsel".
    const auto bundle = processInfo.mainBundle();
    desktop.setProgram(processInfo.pid, bundle.identifier().value_or(""), bundle.string("CFBundleName").value_or("Tamsel"),
                       bundle.path);
    SimDisplay display;
    display.id = 1;
    display.uuid = "5A1C0E3B-7C2D-4B8E-9F10-2E6D4C8A1B01";
    display.name = "Built-in Display";
    display.frame = Rect(0, 0, 1440, 900);
    desktop.reset({display});
    // A call to a hung application blocks its caller for the time-out: the clock moves on.
    accessibility.setWaiter([this](double seconds) { loop.block(seconds); });
    sleeper.setWaiter([this](double seconds) { loop.block(seconds); });
    processes.tools["/usr/bin/killall"] = [this](const std::vector<std::string>& arguments) {
        // Other process names are ignored, and a killall that finds no Dock pid returns before
        // scheduling, so it adds no second relaunch.
        if (std::find(arguments.begin(), arguments.end(), "Dock") == arguments.end() || !desktop.dockPID()) return;
        desktop.quitDock();
        // The preferences are read inside the callback, when the new Dock starts. A value written
        // during the half second after the killall therefore still counts.
        loop.postAfter(dockRelaunchDelay,
                       [this] { desktop.startDock(dockPreferences(), dockAutohideDelayPreference()); });
    };
    distributedNotifications.setSystemReceiver([this](const platform::Notification& notification) {
        if (notification.name != platform::NotificationName::menuBarHidingChanged) return;
        // A preference that was never stored counts as false, a menu bar that stays visible.
        const auto hides = defaults.simDomain(platform::DefaultsDomain::global).boolValue(menuBarHidingKey).value;
        // Sets the desktop only on a real difference. After `setMenuBarAutohides` the two already
        // agree, so its change is not applied again with the default number of notifications.
        if (hides.value_or(false) != desktop.menuBarAutohides()) desktop.setMenuBarAutohides(hides.value_or(false));
    });
}

void SimMac::storeDockPreferences(const DockPrefs& dock, std::optional<double> autohideDelay,
                                  const platform::PropertyValue::Array& persistentApps) {
    auto& domain = defaults.simDomain(platform::DefaultsDomain::dock);
    domain.store("autohide", dock.autohide);
    domain.store("orientation", std::string(dock.orientation == DockOrientation::left    ? "left"
                                            : dock.orientation == DockOrientation::right ? "right"
                                                                                         : "bottom"));
    // A scenario without a delay removes the key, so that a delay from an earlier load cannot
    // reach the next Dock that starts.
    if (autohideDelay) domain.store("autohide-delay", *autohideDelay);
    else domain.unstore("autohide-delay");
    // Cleared on every load, so a value the program wrote before does not carry over into the new
    // scenario.
    domain.unstore("mineffect");
    domain.store("persistent-apps", persistentApps);
}

// Starts from the Dock the desktop has now and replaces only the two settings read here; its other
// fields pass through unchanged.
DockPrefs SimMac::dockPreferences() {
    const auto& domain = defaults.simDomain(platform::DefaultsDomain::dock);
    DockPrefs dock = desktop.dock();
    dock.autohide = domain.boolValue("autohide").value.value_or(false);
    const auto orientation = domain.string("orientation").value;
    // A missing or unknown orientation falls to the bottom: "left" gives left, while no value or
    // "top" gives bottom.
    dock.orientation = orientation == "left"    ? DockOrientation::left
                       : orientation == "right" ? DockOrientation::right
                                                : DockOrientation::bottom;
    return dock;
}

std::optional<double> SimMac::dockAutohideDelayPreference() {
    return defaults.simDomain(platform::DefaultsDomain::dock).doubleValue("autohide-delay").value;
}

// Delegating finishes `setUp` first, so the callbacks are in place and the scenario replaces the
// default single display.
SimMac::SimMac(const Scenario& scenario) : SimMac() { load(scenario); }

void SimMac::record(bool on) {
    notifications.record(on);
    workspaceNotifications.record(on);
    distributedNotifications.record(on);
    accessibility.record(on);
    events.record(on);
    icons.recording = on;
    systemLog.recording = on;
    workspace.record(on);
    processes.recording = on;
    appleEvents.recording = on;
    kernel.record(on);
    screenCapture.record(on);
}

// The order follows what refers to what: the desktop is reset first, applications are installed
// before any run, and the frontmost one is chosen once they are running.
void SimMac::load(const Scenario& scenario) {
    desktop.reset(scenario.displays, scenario.dock, scenario.menuBarAutohides, scenario.spaces, scenario.activeSpace);
    desktop.setDockAutohideDelay(scenario.dockAutohideDelay);
    // The stored preferences get the same Dock as the desktop, so a later killall brings back this
    // Dock and not one from earlier values.
    storeDockPreferences(scenario.dock, scenario.dockAutohideDelay, scenario.dockPersistentApps);
    for (const auto& app : scenario.installed) {
        desktop.install(app);
        // The bundle's dictionary is built from the same entry the desktop installs, so both
        // report one identifier and name. An application without document types gets an empty
        // array, not a missing key.
        platform::BundleInfo bundle;
        bundle.path = app.path;
        platform::PropertyValue::Array types;
        for (const auto& t : app.documentTypes) {
            platform::PropertyValue::Array contentTypes(t.contentTypes.begin(), t.contentTypes.end());
            platform::PropertyValue::Array extensions(t.extensions.begin(), t.extensions.end());
            types.emplace_back(platform::PropertyValue::Dictionary{{"CFBundleTypeName", t.name},
                                                                   {"CFBundleTypeRole", t.role},
                                                                   {"LSItemContentTypes", contentTypes},
                                                                   {"CFBundleTypeExtensions", extensions}});
        }
        bundle.info = {{"CFBundleIdentifier", app.bundleID},
                       {"CFBundleName", app.name},
                       {"CFBundleShortVersionString", app.version},
                       {"CFBundleVersion", app.build},
                       {"CFBundleDocumentTypes", types}};
        files.addBundle(bundle);
    }
    desktop.setDefaultBrowser(scenario.defaultBrowser);
    for (const auto& r : scenario.running) desktop.addRunning(r.app, r.windows, r.mainWindow);
    if (scenario.frontmost) desktop.startFrontmost(*scenario.frontmost);
    // Comes after the applications are running, because a table entry with the pid of one of them
    // describes that application's process.
    kernel.load(scenario.processes, scenario.machine);
    // Walks the entries backwards: A, B, C are injected as C, B, A, so the scenario's first entry
    // goes in last.
    for (auto it = scenario.windowEntries.rbegin(); it != scenario.windowEntries.rend(); ++it)
        desktop.injectWindowEntry(*it);
    desktop.setWindowNamesWithheld(scenario.windowNamesWithheld);
    for (const auto& document : scenario.documents) {
        const std::string path = files.standardizedPath(document.path);
        // Cuts at the last slash: "/a/b.txt" gives "/a". A file directly under the root gives an
        // empty folder, for which nothing is created.
        const std::string folder = path.substr(0, path.rfind('/'));
        if (!folder.empty()) files.createDirectory(folder);
        // Only a missing document is created, and empty. One that already exists, as under a kept
        // `filesRoot`, keeps its contents and is still indexed below.
        if (!files.exists(path)) files.writeAtomically(path, "");
        spotlight.addDocument(path, document.contentTypes, document.lastUsed);
    }
    accessibility.setTrusted(scenario.accessibilityTrusted);
    screenCapture.setAllowed(scenario.screenCaptureAllowed);
    events.setPointer(scenario.pointer);
    // The preference follows the scenario; a Mac where it was never turned on has no value.
    auto& global = defaults.simDomain(platform::DefaultsDomain::global);
    // The second condition matters on a repeated load: if an earlier scenario stored true and this
    // one says false, the old value has to be overwritten.
    if (scenario.menuBarAutohides || global.object(menuBarHidingKey)) global.store(menuBarHidingKey, scenario.menuBarAutohides);

    inputSources.sources = scenario.inputSources.sources;
    inputSources.current = scenario.inputSources.current;
    inputSources.listUnavailable = scenario.inputSources.listUnavailable;
    // Devices are added before the default output is set, since that choice may name one of them.
    for (const auto& d : scenario.audio.devices) audio.addDevice(d.id, d.device);
    audio.setDefaultOutput(scenario.audio.defaultOutput);
    network.setPath(scenario.network.path);
    network.setRSSI(scenario.network.rssi);
    power.available = scenario.power.available;
    power.sources = scenario.power.sources;
    power.providing = scenario.power.providing;
    weather.script = scenario.weather.script;
    // These are plain fields that `SimLocation` reads when asked, so setting them answers nothing.
    // A request already waiting keeps the answer and fix it captured.
    location.last = scenario.weather.lastFix;
    location.fix = scenario.weather.fix;
    location.answer = scenario.weather.answer;
    location.delay = scenario.weather.answerDelay;
    location.places = scenario.weather.places;
    location.geocodeDelay = scenario.weather.geocodeDelay;
    location.geocodeError = scenario.weather.geocodeError;
    if (scenario.releaseFeed) http.answers[releaseFeedURL()] = *scenario.releaseFeed;
    // The weather service's marks are its own pictures, wherever its attribution says they are.
    if (const auto& attribution = scenario.weather.script.attribution) {
        // Each mark is optional, so an attribution with only a light one adds a single answer,
        // keyed by its own address.
        if (attribution->markLight) http.answers[*attribution->markLight] = {200, SimWeather::markPicture(false)};
        if (attribution->markDark) http.answers[*attribution->markDark] = {200, SimWeather::markPicture(true)};
    }
}

// The order matters: the receiver installed in `setUp` reads the stored preference and compares it
// with the desktop, so both must hold the new value before the post.
void SimMac::setMenuBarAutohides(bool autohides, int notifications) {
    defaults.simDomain(platform::DefaultsDomain::global).store(menuBarHidingKey, autohides);
    desktop.setMenuBarAutohides(autohides, notifications);
    distributedNotifications.post({platform::NotificationName::menuBarHidingChanged, "", {}});
}

void SimMac::setColorScheme(platform::ColorScheme scheme) {
    // Set before the post, so an observer that reads the appearance on the notification finds the
    // new scheme.
    appearance.scheme = scheme;
    distributedNotifications.post({platform::NotificationName::interfaceThemeChanged, "", {}});
}

// Fills a table of pointers to this object's own members, so whoever uses the result must not
// outlive this `SimMac`. Repeated calls hand out the same parts.
platform::Platform SimMac::platform() {
    platform::Platform p;
    // One loop serves as both clock and main loop, so the time the program reads and the timers it
    // sets advance together.
    p.clock = &loop;
    p.mainLoop = &loop;
    p.queues = &queues;
    p.notifications = &notifications;
    p.workspaceNotifications = &workspaceNotifications;
    p.distributedNotifications = &distributedNotifications;
    p.defaults = &defaults;
    p.files = &files;
    p.application = &application;
    p.processInfo = &processInfo;
    p.processes = &processes;
    p.appleEvents = &appleEvents;
    p.loginItems = &loginItems;
    p.systemLog = &systemLog;
    p.beeper = &beeper;
    p.allocator = &allocator;
    p.icons = &icons;
    p.identifiers = &identifiers;
    p.sleeper = &sleeper;
    p.appearance = &appearance;
    p.pasteboard = &pasteboard;
    p.alerts = &alerts;
    p.panels = &panels;
    p.menus = &menus;
    p.workspace = &workspace;
    p.accessibility = &accessibility;
    p.windowServer = &windowServer;
    p.screens = &screens;
    p.events = &events;
    p.hotKeys = &hotKeys;
    p.statusBar = &statusBar;
    p.screenCapture = &screenCapture;
    p.kernel = &kernel;
    p.spotlight = &spotlight;
    p.uniformTypes = &uniformTypes;
    p.inputSources = &inputSources;
    p.audio = &audio;
    p.network = &network;
    p.power = &power;
    p.weather = &weather;
    p.location = &location;
    p.http = &http;
    return p;
}

}  // namespace tamsel::sim
