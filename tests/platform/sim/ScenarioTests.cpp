/*
 * Checks the path from scenario text to a running simulated Mac. Scenario::parse gives a scenario
 * or an error text, and the first test goes through the errors. The later ones build a SimMac from
 * a parsed or built-in scenario and ask its platform services and its desktop what they report.
 * Time there is simulated: delayed answers arrive only when the test advances the Mac's loop, so a
 * callback's result may be read only after that.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/sim/SimMac.h"

using namespace tamsel;

TEST(Scenario, RefusesMalformedFilesWithAMessageThatNamesTheProblem) {
    const std::string display = R"({"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}})";
    // Puts the extra keys after a valid display list, so that only those keys can be the cause of
    // a refusal. The added text has to begin with a comma, because it follows the closing bracket
    // of the list.
    const auto with = [&](const std::string& rest) { return "{\"displays\": [" + display + "]" + rest + "}"; };
    struct Case {
        std::string json;
        std::string message;
    };
    // Columns count from 1. The first text has 14 characters, so its error stands at column 15,
    // just past the end. In the third, 59 characters come before 1e400, which is too large for a
    // double, so the error points at column 60, where the number starts. Several later values lie
    // just outside a range: 4294967296 is one more than a 32-bit display number can hold, and a
    // Dock of 877 exceeds the 876 points left of a 900-point display under its menu bar.
    const Case cases[] = {
        {"{\"displays\": [", "not valid JSON (line 1, column 15)"},
        {"", "empty file"},
        {R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1e400, "height": 900}}]})",
         "not valid JSON (line 1, column 60)"},
        {"[]", "must be an object"},
        {"{}", "missing \"displays\""},
        {"{\"displays\": []}", "displays: at least one display is needed"},
        {R"({"displays": [{"id": 1, "frame": {"x": 10, "y": 0, "width": 1440, "height": 900}}]})",
         "displays[0].frame: the primary display must start at (0, 0)"},
        {"{\"displays\": [" + display + ", " + display + "]}", "displays[1]: display id 1 is used twice"},
        {R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": "wide", "height": 900}}]})",
         "displays[0].frame: \"width\" must be a number"},
        {with(R"(, "colour": "blue")"), "unknown key \"colour\""},
        {with(R"(, "running": [{"pid": 7, "windows": [{"title": "a", "frme": {}}]}])"),
         "running[0].windows[0]: unknown key \"frme\""},
        {with(R"(, "running": [{"pid": 7, "windows": [{"title": "a"}]}])"), "running[0].windows[0]: missing \"frame\""},
        {with(R"(, "running": [{"pid": 7, "menuBarExtras": [{"title": "a"}]}])"),
         "running[0].menuBarExtras[0]: missing \"frame\""},
        {with(R"(, "running": [{"pid": 7}, {"pid": 7}])"), "running[1]: pid 7 is used twice"},
        {with(R"(, "running": [{"pid": 7.5}])"), "running[0]: \"pid\" must be a whole number"},
        {with(R"(, "running": [{"pid": 7, "activation": "sometimes"}])"), "running[0]: \"activation\" must be"},
        {with(R"(, "running": [{"pid": 7, "launchDate": "yesterday"}])"), "\"launchDate\" must be an ISO 8601 date"},
        {with(R"(, "running": [{"pid": 7, "windows": [{"frame": {"x": 0, "y": 0, "width": 10, "height": 10}, "space": 3}]}])"),
         "running[0].windows[0]: \"space\" must be 0 (every Space) or 1 to 1"},
        {with(R"(, "frontmost": 8)"), "\"frontmost\" must be the pid of a running application"},
        {with(R"(, "installed": [{"bundleID": "a", "path": "Applications/A"}])"),
         "installed[0]: \"path\" must be an absolute path ending in .app"},
        {with(R"(, "defaultBrowser": "com.example.none")"), "\"defaultBrowser\" \"com.example.none\" is not installed"},
        {with(R"(, "windowEntries": [{"kCGWindowLayer": null}])"), "windowEntries[0].kCGWindowLayer: null has no place"},
        {with(R"(, "dock": {"orientation": "top"})"), "dock: \"orientation\" must be \"bottom\", \"left\" or \"right\""},
        // Values that only a broken screen could show.
        {R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1e9, "height": 900}}]})",
         "displays[0].frame: \"width\" must lie within ±1000000"},
        {R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 20000, "height": 900}}]})",
         "displays[0].frame: \"width\" of a display must be 200 to 16384"},
        {R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 90}}]})",
         "displays[0].frame: \"height\" of a display must be 200 to 16384"},
        {"{\"displays\": [" + display + R"(, {"id": 2, "frame": {"x": 40000, "y": 0, "width": 800, "height": 600}}]})",
         "displays[1].frame: a display must lie within 32000 points of the origin"},
        {with(R"(, "dock": {"thickness": 877})"),
         "dock: \"thickness\" must be less than the height below the menu bar of the primary display (876)"},
        {with(R"(, "dock": {"orientation": "left", "thickness": 5000})"),
         "dock: \"thickness\" must be less than the width of the primary display (1440)"},
        {with(R"(, "running": [{"pid": 4294967296}])"), "running[0]: \"pid\" must be a process id from 1 to 2147483647"},
        {with(R"(, "running": [{"pid": 0}])"), "running[0]: \"pid\" must be a process id from 1 to 2147483647"},
        {with(R"(, "running": [{"pid": 7, "windows": [{"frame": {"x": 0, "y": 0, "width": 10, "height": 10}, "layer": 3000000000}]}])"),
         "running[0].windows[0]: \"layer\" must be a 32-bit window level"},
        {with(R"(, "pointer": {"x": -1e300, "y": 0})"), "pointer: \"x\" must lie within ±1000000"},
        {R"({"displays": [{"id": 4294967296, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}]})",
         "displays[0]: \"id\" must be a display number from 1 to 4294967295"},
        {with(R"(, "documents": [{"path": "Documents/a.txt"}])"),
         "documents[0]: \"path\" must be a file's absolute path or start with \"~/\""},
        {with(R"(, "documents": [{"path": "~/a.txt"}, {"path": "~/a.txt"}])"), "documents[1]: path \"~/a.txt\" is listed twice"},
        {with(R"(, "documents": [{"path": "~/a.txt", "lastUsed": 5}])"), "documents[0]: \"lastUsed\" must be a text"},
        {with(R"(, "weather": {"forecastBase": "file:///tmp"})"), "weather: \"forecastBase\" must be an http or https address"},
        {with(R"(, "weather": {"location": {"latitude": 91, "longitude": 0}})"), "weather.location: \"latitude\" must be -90 to 90"},
        {with(R"(, "weather": {"location": {"answer": "sometimes"}})"), "weather.location: \"answer\" must be"},
        {with(R"(, "running": [{"pid": 7, "menuBarExtras": [{"glyph": "star", "frame": {"x": 0, "y": 0, "width": 28, "height": 24}}]}])"),
         "running[0].menuBarExtras[0]: \"glyph\" names no glyph of a menu-bar item"},
    };
    for (const auto& c : cases) {
        const auto parsed = sim::Scenario::parse(c.json);
        EXPECT_FALSE(parsed.scenario) << c.json;
        // The expected text may stand anywhere in the error, so a case can leave out the position
        // or the end of the message.
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << "got: " << parsed.error << "\nwanted: " << c.message;
    }
}

// An installed application supplies what a running one with the same bundle identifier leaves out,
// while a value the running one states wins, even a false one: refusesHide is true for the
// installed Editor and false for the running one.
TEST(Scenario, RunningApplicationsTakeWhatTheyLeaveUnsetFromTheInstalledOne) {
    // The file measures y upwards from the bottom of the primary display. The second display's top
    // is at 900 + 1080 = 1980, which is 1080 above the primary one's top at 900, so its y becomes
    // 900 - 1980 = -1080 once y runs downwards from the top.
    const auto parsed = sim::Scenario::parse(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
                   {"id": 2, "frame": {"x": 0, "y": 900, "width": 1920, "height": 1080}}],
      "installed": [{"bundleID": "com.example.Editor", "path": "/Applications/Editor.app", "activation": "never",
                     "refusesHide": true}],
      "running": [{"pid": 9, "bundleID": "com.example.Editor", "refusesHide": false, "mainWindow": null, "dockBadge": "12",
                   "windows": [{"frame": {"x": 0, "y": 30, "width": 100, "height": 100}}]}]})");
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    const auto& s = *parsed.scenario;
    // A display above the primary one: its top-left frame starts above the origin.
    EXPECT_EQ(s.displays[1].frame, Rect(0, -1080, 1920, 1080));
    const auto& app = s.running[0].app;
    EXPECT_EQ(app.name, "Editor");  // the bundle's file name without ".app"
    EXPECT_EQ(app.bundlePath, "/Applications/Editor.app");
    // The running entry gives no activation, so this value can come only from the installed one.
    EXPECT_EQ(app.behaviour.activation, sim::Activation::never);
    EXPECT_FALSE(app.behaviour.refusesHide);
    // A null main window stays unset although the application has a window; the parser must not
    // put that window in its place.
    EXPECT_EQ(s.running[0].mainWindow, std::nullopt);
    EXPECT_EQ(app.dockBadge, "12");
}

// Pins what the built-in scenario offers. Changing its displays, applications, windows or
// documents means changing the numbers and names here too.
TEST(Scenario, TheBuiltInMacLoads) {
    const auto parsed = sim::Scenario::builtin();
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    sim::SimMac mac(*parsed.scenario);
    auto p = mac.platform();

    // Two displays side by side; the Dock and the menu bar take their part of the primary one.
    const auto screens = p.screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1512, 982));
    // These frames have their origin at the bottom left: the Dock lifts y to 70, and the menu bar
    // takes 37 off the top, which leaves 982 - 37 - 70 = 875 points of height.
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 70, 1512, 982 - 37 - 70));
    // The tops of the two displays are level: -458 + 1440 = 982, the height of the primary one.
    EXPECT_EQ(screens[1].frame, Rect(1512, -458, 2560, 1440));
    // No Dock stands here, so y stays the same and only the 24 points of the menu bar are lost.
    EXPECT_EQ(screens[1].visibleFrame, Rect(1512, -458, 2560, 1440 - 24));
    EXPECT_EQ(p.windowServer->displayUUID(2), "9C1F4A2E-5B7D-4E3A-8F61-0D2C7B9E4A15");

    // Regular applications with windows, one hidden, one minimized window, one on another Space.
    EXPECT_EQ(p.workspace->frontmostApplication()->bundleIdentifier(), "com.apple.Safari");
    int regular = 0, hidden = 0;
    for (const auto& app : p.workspace->runningApplications()) {
        // A comparison adds 1 when true and 0 when false, so both sums are counts.
        regular += app->activationPolicy() == platform::ActivationPolicy::regular;
        hidden += app->isHidden();
    }
    // A lower bound, so that more regular applications can join the scenario without breaking the
    // test; the hidden one is counted exactly.
    EXPECT_GE(regular, 8);  // this program and seven others
    EXPECT_EQ(hidden, 1);
    // Mail shows a badge on its Dock tile; Control Center has the menu-bar clock.
    std::map<std::string, std::string> labels;
    // Collects the tiles that carry a label, keyed by path. Comparing the whole map also catches a
    // badge on a tile that should have none.
    for (const auto& tile : mac.desktop.dockTiles())
        if (tile.statusLabel) labels[tile.path.value_or("")] = *tile.statusLabel;
    EXPECT_EQ(labels, (std::map<std::string, std::string>{{"/System/Applications/Mail.app", "3"}}));
    bool clock = false;
    // The list of extras is optional and has to be checked before it is read. Once the clock is
    // found, the flag stays true for the remaining items.
    for (const auto& app : mac.desktop.apps())
        if (app.bundleID == "com.apple.controlcenter" && app.menuBarExtras)
            for (const auto& item : *app.menuBarExtras) clock = clock || item.identifier == "com.apple.menuextra.clock";
    EXPECT_TRUE(clock);
    int minimized = 0, offScreen = 0;
    for (const auto& w : mac.desktop.allWindows()) {
        minimized += w.minimized;
        // Minimized windows are counted here as well, so the two sums overlap.
        offScreen += !mac.desktop.isOnScreen(w);
    }
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(offScreen, 3);  // the minimized one, the hidden application's, the other Space's

    // The applications that first-run pins name are installed, with bundles in the file system.
    for (const char* id : {"com.apple.finder", "com.apple.Safari", "com.google.Chrome", "com.apple.mail", "com.apple.iCal",
                           "com.apple.Notes", "com.apple.Photos", "com.apple.Music", "com.apple.AppStore",
                           "com.apple.systempreferences", "com.apple.calculator", "com.apple.TextEdit", "com.apple.Terminal"}) {
        // Asks two services in turn: the workspace gives the path for an identifier, and the file
        // system must then have a bundle at that path with the same identifier. A path without a
        // bundle behind it fails the second step.
        const auto path = p.workspace->urlForApplication(id);
        ASSERT_TRUE(path) << id;
        const auto bundle = p.files->bundleInfo(*path);
        ASSERT_TRUE(bundle) << id;
        EXPECT_EQ(bundle->identifier(), id);
    }
    // A web address leads to the default browser, a document to an application for its kind.
    // Documents may be given as a file URL with escapes or as a plain path, and a kind that no
    // application opens gives no value rather than a fallback.
    EXPECT_EQ(p.workspace->urlForApplicationToOpen("https://example.com"), "/Applications/Safari.app");
    EXPECT_EQ(p.workspace->urlForApplicationToOpen("file:///Users/tester/To%20Do.txt"), "/System/Applications/TextEdit.app");
    EXPECT_EQ(p.workspace->urlForApplicationToOpen("/Users/tester/report.pdf"), "/System/Applications/Preview.app");
    EXPECT_EQ(p.workspace->urlForApplicationToOpen("/Users/tester/archive.xyz"), std::nullopt);
    EXPECT_TRUE(p.accessibility->isProcessTrusted());
    EXPECT_TRUE(p.screenCapture->preflightAccess());

    // Documents of the home folder: files on disk that Spotlight finds by name, newest first.
    const std::string home = p.files->homeDirectory();
    EXPECT_TRUE(p.files->exists(home + "/Documents/Quarterly Report.pdf"));
    auto query = p.spotlight->makeQuery();
    // The pattern also has to find Résumé.rtf, which contains no plain "e": it matches only
    // because accents are ignored.
    query->setPredicate(platform::MetadataPredicate::likeInsensitive(platform::MetadataAttribute::displayName, "*e*"));
    query->setSearchScopes({platform::MetadataScope::userHome});
    // False asks for descending order, so the latest date comes first.
    query->setSortDescriptors({{platform::MetadataAttribute::lastUsedDate, false}});
    ASSERT_TRUE(query->start());
    // Starting the query does not finish it; gathering runs on the simulated clock, so the results
    // are read after a second has passed there.
    mac.loop.advance(1);
    std::vector<std::string> paths;
    // Reads the path with at, which throws if a result lacks that attribute, so a document without
    // a path fails the test instead of going unnoticed.
    for (size_t i = 0; i < query->resultCount(); ++i)
        paths.push_back(*query->result(i)->attributes.at(platform::MetadataAttribute::path).get<std::string>());
    EXPECT_EQ(paths, (std::vector<std::string>{home + "/notes.md", home + "/Documents/Quarterly Report.pdf",
                                               home + "/Documents/Résumé.rtf"}));
}

// Everything the weather and location services answer here comes from the scenario, with a delay
// of one second for the weather.
TEST(Scenario, TheWeatherBlockScriptsTheWeatherAndTheLocation) {
    const auto parsed = sim::Scenario::parse(R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
        "weather": {"current": {"celsius": 21.4, "symbol": "cloud.sun.fill", "condition": "Partly Cloudy"},
                    "daily": [{"high": 25, "low": 14.6}], "hourly": [{"in": 3600, "celsius": 22}], "delay": 1,
                    "attribution": {"legalPage": "https://example.com/legal"},
                    "location": {"latitude": 37.5, "longitude": 127, "answer": "twice"},
                    "places": [{"text": "Seoul", "locality": "Seoul", "latitude": 37.566, "longitude": 126.978}]}})");
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    // An unset base address has to remain distinguishable from a given one, so the field is
    // optional.
    EXPECT_FALSE(parsed.scenario->weather.forecastBase);
    sim::SimMac mac(*parsed.scenario);
    auto p = mac.platform();

    std::optional<platform::WeatherAnswer> weather;
    p.weather->weather({37.5, 127}, [&](platform::WeatherAnswer a) { weather = std::move(a); });
    // Stops a tenth of a second before the delay ends to show that nothing arrives early; the next
    // 0.1 brings the total to 0.9 + 0.1 = 1 second and the answer with it.
    mac.loop.advance(0.9);
    EXPECT_FALSE(weather);
    mac.loop.advance(0.1);
    ASSERT_TRUE(weather && weather->forecast);
    EXPECT_EQ(weather->forecast->current.condition, "Partly Cloudy");
    ASSERT_EQ(weather->forecast->hourly.size(), 1u);
    // The "in" value counts seconds from the time of the answer, not of the request: had it been
    // counted from the request, the date would be one second earlier than this.
    EXPECT_EQ(weather->forecast->hourly[0].date, mac.loop.now().addingTimeInterval(3600));

    int answers = 0;
    // Adds up the fixes over all callbacks, so the expected 2 does not depend on whether they come
    // in one answer or in two.
    p.location->requestLocation([&](platform::LocationAnswer a) { answers += int(a.fixes.size()); });
    mac.loop.advance(1);
    EXPECT_EQ(answers, 2);
    std::optional<platform::GeocodeAnswer> found;
    p.location->geocode("Seoul", [&](platform::GeocodeAnswer a) { found = std::move(a); });
    // This scenario sets no geocoding delay, so running the loop until it has nothing left to do
    // is enough to get the answer.
    mac.loop.runUntilIdle();
    ASSERT_TRUE(found && found->placemarks.size() == 1u);
    EXPECT_EQ(found->placemarks[0].locality, "Seoul");
}

TEST(Scenario, TheGeocoderCanBeSlowOrFail) {
    // Wraps a weather block in a file with one valid display, since a scenario without displays is
    // refused before the block could matter.
    auto parse = [](const std::string& weather) {
        return sim::Scenario::parse(R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
            "weather": )" + weather + "}");
    };
    const auto slow = parse(R"({"geocodeDelay": 2, "places": [{"text": "Seoul", "latitude": 37.5, "longitude": 127}]})");
    ASSERT_TRUE(slow.scenario) << slow.error;
    sim::SimMac mac(*slow.scenario);
    std::optional<platform::GeocodeAnswer> found;
    mac.platform().location->geocode("Seoul", [&](platform::GeocodeAnswer a) { found = std::move(a); });
    // The same check from both sides as for the weather: at 1.9 of 2 seconds there is no answer,
    // and at 2 there is.
    mac.loop.advance(1.9);
    EXPECT_FALSE(found);
    mac.loop.advance(0.1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->placemarks.size(), 1u);

    // No Mac is built for this scenario: the test checks that the parser keeps the error text, not
    // how the geocoder delivers it.
    const auto failing = parse(R"({"geocodeError": "network down"})");
    ASSERT_TRUE(failing.scenario) << failing.error;
    EXPECT_EQ(failing.scenario->weather.geocodeError, "network down");
    // A negative delay is refused while parsing, so no service has to deal with an answer due in
    // the past.
    EXPECT_NE(parse(R"({"geocodeDelay": -1})").error.find("\"geocodeDelay\" must not be negative"), std::string::npos);
}
