/*
 * Checks how TaskbarSettings travels to and from JSON, how a theme changes it and when two values
 * count as equal. The round trip tests write a value with toJson, encode it to text, decode that
 * text and expect fromJson to give back an equal value, with the key order checked on the way. The
 * reader tests start from hand-written text instead and compare the result with the defaults plus
 * a small edit. Almost all of these checks rest on the equality operator, so the last test pins
 * down how strict it is.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Json.h"
#include "core/TaskbarSettings.h"

using namespace tamsel;

namespace {

// The exact order in which toJson must emit its keys when every optional value is set. A key added
// to the writer has to be added here at the same position, or both round trip tests fail.
const std::vector<std::string> writerKeys = {
    "showTaskbar", "theme", "edge", "alignment", "size", "grouping", "showLabels", "autoHide",
    "clickActiveMinimizes", "searchStyle", "showClock", "showDesktopButton", "showTamselMixer",
    "currentSpaceOnly", "displayMode", "multiDisplayWindows", "keepWindowsClear", "hoverPreview",
    "previewThumbnails", "reduceMotion", "excludedBundleIDs", "privateBundleIDs", "jumpListRecentFiles",
    "jumpListLength", "restoreWindowsOnReconnect", "showInputSource", "showQuickSettings",
    "separateQuickLaunch", "webSearchEngine", "startKey", "locked", "hideInsteadOfMinimize",
    "hideWindowlessApps", "hideTaskbarForApps", "pinToDesktops", "weatherEnabled", "weatherPlace",
    "weatherUsesCurrentLocation", "temperatureUnit", "windowMenuOnTitleBar", "windowMenuExcludedApps",
    "dockMenuItems", "trayMenuBarIcons", "trayPinnedExtras", "showResourceMeter", "windowSwitcher",
    "windowSwitcherCommandTab", "edgeSnap"};

// Collects the keys in iteration order, so comparing the result with writerKeys checks the order
// as well as the names.
std::vector<std::string> keysOf(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Decodes and reads in one step. A failure at either stage is recorded with the text and defaults
// are returned, so the calling test runs on; a case that expects plain defaults still fails,
// because the failed expectation has already been recorded.
TaskbarSettings read(const std::string& text) {
    const auto json = DefaultsJson::decode(text);
    EXPECT_TRUE(json) << text;
    const auto settings = json ? TaskbarSettings::fromJson(*json) : std::nullopt;
    EXPECT_TRUE(settings) << text;
    return settings.value_or(TaskbarSettings{});
}

// Every field away from its default, so that a round trip proves each key is written and read.
TaskbarSettings everythingChanged() {
    TaskbarSettings s;
    s.showTaskbar = false;
    s.theme = TaskbarTheme::windowsXP;
    s.edge = TaskbarEdge::left;
    s.alignment = TaskbarAlignment::leading;
    s.size = TaskbarSize::small;
    s.grouping = GroupingMode::groupWhenFull;
    s.showLabels = true;
    s.autoHide = true;
    s.clickActiveMinimizes = false;
    s.searchStyle = SearchStyle::iconAndLabel;
    s.showClock = false;
    s.showDesktopButton = false;
    // This member is stored under the key showTamselMixer, not under its own name.
    s.showAudioShortcut = false;
    s.showInputSource = false;
    s.separateQuickLaunch = true;
    s.webSearchEngine = WebSearchEngine::duckDuckGo;
    s.startKey = StartKey::rightOption;
    s.locked = true;
    s.hideInsteadOfMinimize = true;
    s.hideWindowlessApps = true;
    s.hideTaskbarForApps = {"com.vm"};
    s.pinToDesktops = false;
    s.weatherEnabled = true;
    s.weatherPlace = WeatherPlace{"Seoul", 37.5665, 126.978};
    s.weatherUsesCurrentLocation = true;
    s.temperatureUnit = TemperatureUnit::fahrenheit;
    s.windowMenuOnTitleBar = false;
    s.windowMenuExcludedApps = {"com.a", "com.b"};
    s.dockMenuItems = false;
    s.trayMenuBarIcons = false;
    s.trayPinnedExtras = {"extra.1"};
    s.showQuickSettings = false;
    s.showResourceMeter = true;
    s.windowSwitcher = false;
    s.windowSwitcherCommandTab = true;
    s.edgeSnap = false;
    s.currentSpaceOnly = false;
    s.displayMode = DisplayMode::allDisplays;
    s.multiDisplayWindows = MultiDisplayWindows::allWindows;
    s.restoreWindowsOnReconnect = false;
    s.keepWindowsClear = false;
    s.hoverPreview = false;
    s.previewThumbnails = false;
    s.reduceMotion = true;
    s.excludedBundleIDs = {"com.x"};
    s.jumpListRecentFiles = false;
    // A negative length shows that neither the writer nor the reader clamps the value.
    s.jumpListLength = -3;
    // The default list has entries, so here the empty list is the change. It must be written as an
    // empty list and must not be read back as the default.
    s.privateBundleIDs = {};
    return s;
}

}  // namespace

TEST(TaskbarSettings, DefaultsRoundTripInWriterOrder) {
    const TaskbarSettings defaults;
    const OrderedJson json = defaults.toJson();
    std::vector<std::string> expected = writerKeys;
    // The search engine and the weather place are unset by default, and the writer leaves out
    // unset values instead of writing null. That takes the 48 keys of writerKeys down to the 46
    // expected below.
    std::erase(expected, "webSearchEngine");
    std::erase(expected, "weatherPlace");
    EXPECT_EQ(keysOf(json), expected);
    EXPECT_EQ(json.size(), 46u);
    EXPECT_EQ(read(DefaultsJson::encode(json)), defaults);

    EXPECT_EQ(json["hideTaskbarForApps"].size(), 13u);
    EXPECT_EQ(json["privateBundleIDs"].size(), 8u);
    EXPECT_EQ(json["hideTaskbarForApps"], TaskbarSettings::defaultHideTaskbarForApps());
    EXPECT_EQ(json["jumpListLength"], 8);
    EXPECT_EQ(json["searchStyle"], "box");
    // The reader still accepts showSearch as a fallback for searchStyle, but the writer does not
    // emit it.
    EXPECT_FALSE(json.contains("showSearch"));
    EXPECT_FALSE(json.contains("showAudioShortcut"));
}

TEST(TaskbarSettings, EveryFieldRoundTripsInBothJsonFlavours) {
    const TaskbarSettings changed = everythingChanged();
    // One differing field is enough to pass this, so a new field has to be given a non-default
    // value in everythingChanged by hand for the round trip to prove anything about it.
    ASSERT_NE(changed, TaskbarSettings{});
    const OrderedJson json = changed.toJson();
    EXPECT_EQ(keysOf(json), writerKeys);
    EXPECT_EQ(read(DefaultsJson::encode(json)), changed);
    // The same value goes through the second encoder, after a conversion from OrderedJson to Json.
    EXPECT_EQ(TaskbarSettings::fromJson(*CollectionJson::decode(CollectionJson::encode(Json(json)))), changed);
}

TEST(TaskbarSettings, TolerantReaderKeyByKey) {
    using Change = std::function<void(TaskbarSettings&)>;
    // An edit that does nothing means the input must be ignored and the default kept. Types are
    // strict: for jumpListLength, 12 and 12.0 both give 12, while 12.5 and "12" are dropped. A
    // list with one entry that is not a string is dropped whole, so "com.a" and "com.b" do not
    // survive beside the 3.
    struct Case {
        const char* json;
        Change expected;  // applied to the defaults
    } cases[] = {
        {"{}", [](TaskbarSettings&) {}},
        {R"({"unknown":1,"showClock":null})", [](TaskbarSettings&) {}},
        // The reader does not apply the theme's layout; only the search fallback follows it.
        {R"({"theme":"windowsXP"})",
         [](auto& s) {
             s.theme = TaskbarTheme::windowsXP;
             // With neither searchStyle nor showSearch present, the theme decides, and this one
             // hides the search.
             s.searchStyle = SearchStyle::hidden;
         }},
        {R"({"theme":"windows7","showSearch":true})",
         [](auto& s) {
             s.theme = TaskbarTheme::windows7;
             // A boolean showSearch outranks the theme, which would hide the search by itself.
             s.searchStyle = SearchStyle::box;
         }},
        {R"({"searchStyle":"icon","showSearch":false})", [](auto& s) { s.searchStyle = SearchStyle::icon; }},
        {R"({"searchStyle":"Box","showSearch":false})", [](auto& s) { s.searchStyle = SearchStyle::hidden; }},
        {R"({"theme":"windows7","showSearch":1})",
         [](auto& s) {
             s.theme = TaskbarTheme::windows7;
             // The number 1 is not a boolean, so showSearch counts as absent and the theme
             // decides.
             s.searchStyle = SearchStyle::hidden;
         }},
        {R"({"theme":"WindowsXP"})", [](TaskbarSettings&) {}},
        {R"({"showTamselMixer":false})", [](auto& s) { s.showAudioShortcut = false; }},
        {R"({"showAudioShortcut":false})", [](TaskbarSettings&) {}},
        {R"({"edge":2})", [](TaskbarSettings&) {}},
        {R"({"jumpListLength":12})", [](auto& s) { s.jumpListLength = 12; }},
        {R"({"jumpListLength":12.0})", [](auto& s) { s.jumpListLength = 12; }},
        {R"({"jumpListLength":-40})", [](auto& s) { s.jumpListLength = -40; }},
        {R"({"jumpListLength":"12"})", [](TaskbarSettings&) {}},
        {R"({"jumpListLength":12.5})", [](TaskbarSettings&) {}},
        {R"({"showClock":0,"autoHide":"true"})", [](TaskbarSettings&) {}},
        {R"({"excludedBundleIDs":["com.a",3,"com.b"]})", [](TaskbarSettings&) {}},
        {R"({"excludedBundleIDs":"com.a"})", [](TaskbarSettings&) {}},
        {R"({"hideTaskbarForApps":[]})", [](auto& s) { s.hideTaskbarForApps.clear(); }},
        {R"({"webSearchEngine":null})", [](TaskbarSettings&) {}},
        {R"({"webSearchEngine":"yahoo"})", [](TaskbarSettings&) {}},
        {R"({"webSearchEngine":"naver"})", [](auto& s) { s.webSearchEngine = WebSearchEngine::naver; }},
        {R"({"weatherPlace":{"name":"Seoul"}})", [](TaskbarSettings&) {}},
        {R"({"weatherPlace":{"name":"Oslo","latitude":59.9,"longitude":10,"country":"NO"}})",
         [](auto& s) { s.weatherPlace = WeatherPlace{"Oslo", 59.9, 10}; }},
        {R"({"temperatureUnit":"kelvin"})", [](TaskbarSettings&) {}},
        // One bad key never spoils its neighbours.
        {R"({"edge":"Left","size":"small","locked":"yes","startKey":"rightCommand"})",
         [](auto& s) {
             // Names match by exact case, so "Left" is rejected, and "yes" is no boolean; edge and
             // locked keep their defaults.
             s.size = TaskbarSize::small;
             s.startKey = StartKey::rightCommand;
         }},
    };
    for (const auto& c : cases) {
        TaskbarSettings expected;
        c.expected(expected);
        EXPECT_EQ(read(c.json), expected) << c.json;
    }
}

TEST(TaskbarSettings, OnlyAnObjectCanBeRead) {
    // The decoded value is dereferenced unchecked, so each text here must be valid JSON. The
    // refusal under test comes from fromJson, not from the decoder.
    for (const char* text : {"[]", R"("settings")", "12", "null", "true"})
        EXPECT_FALSE(TaskbarSettings::fromJson(*DefaultsJson::decode(text))) << text;
}

TEST(TaskbarSettings, ApplyThemeSetsOnlyTheLayoutFields) {
    TaskbarSettings s;
    // Edge and clock are moved off their defaults first, so that a theme resetting them would show
    // up.
    s.edge = TaskbarEdge::left;
    s.showClock = false;
    s.applyTheme(TaskbarTheme::windowsXP);
    TaskbarSettings expected;
    expected.edge = TaskbarEdge::left;
    expected.showClock = false;
    expected.theme = TaskbarTheme::windowsXP;
    expected.alignment = TaskbarAlignment::leading;
    expected.size = TaskbarSize::large;
    expected.grouping = GroupingMode::neverGroup;
    expected.showLabels = true;
    expected.searchStyle = SearchStyle::hidden;
    EXPECT_EQ(s, expected);
    EXPECT_FALSE(s.showsSearch());

    // Applied on top of the previous theme, so the labels and the hidden search it left behind
    // must be overwritten.
    s.applyTheme(TaskbarTheme::windows10);
    EXPECT_EQ(s.alignment, TaskbarAlignment::leading);
    EXPECT_EQ(s.size, TaskbarSize::medium);
    EXPECT_EQ(s.grouping, GroupingMode::groupByApp);
    EXPECT_FALSE(s.showLabels);
    EXPECT_EQ(s.searchStyle, SearchStyle::box);

    s.applyTheme(TaskbarTheme::windows11);
    // The defaults already carry this theme's layout, so only the two fields set by hand differ
    // from a fresh value.
    TaskbarSettings modern;
    modern.edge = TaskbarEdge::left;
    modern.showClock = false;
    EXPECT_EQ(s, modern);
}

TEST(TaskbarSettings, EqualityIsOrderSensitive) {
    TaskbarSettings a, b;
    a.excludedBundleIDs = {"com.a", "com.b"};
    b.excludedBundleIDs = {"com.b", "com.a"};
    EXPECT_NE(a, b);
    // Makes the lists equal again, so that the weather place alone can cause the next difference.
    b.excludedBundleIDs = a.excludedBundleIDs;
    EXPECT_EQ(a, b);
    a.weatherPlace = WeatherPlace{"X", 1, 2};
    // Coordinates are compared exactly, without a tolerance.
    b.weatherPlace = WeatherPlace{"X", 1, 2.0000001};
    EXPECT_NE(a, b);
}
