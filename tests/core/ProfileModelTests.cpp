/*
 * Checks how profiles are stored as JSON and read back, and how they are described in text. What
 * varies by level is the reach of a bad value: in the settings it costs one field, in a trigger
 * the whole trigger, and a profile without a readable id costs the whole list. Round trips confirm
 * that writing and reading agree. Some tests switch the shared language to Korean and must set it
 * back to English, because other tests compare English text.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Localization.h"
#include "core/ProfileConfig.h"

using namespace tamsel;

namespace {

// Reading ids ignores letter case: the JSON below often spells these two in lower case and still
// has to compare equal.
const Uuid idA = Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E").value();
const Uuid idB = Uuid::parse("7C9E6679-7425-40DE-944B-E07FC1F90AE7").value();

ProfileSettings settingsFrom(const char* text) { return ProfileSettings::fromJson(Json::parse(text)); }

// Unlike the settings, which fall back to defaults, a configuration can fail as a whole and then
// comes back empty.
std::optional<ProfileConfig> configFrom(const std::string& text) { return ProfileConfig::fromJson(Json::parse(text)); }

}  // namespace

// The search style is settled in steps. A valid "searchStyle" wins, then the older-style boolean
// "showSearch" picks box or hidden, and with neither the theme decides: hidden for windows7 and
// windowsXP, box for windows11. An unknown spelling such as "Icon" counts as missing, so that case
// ends at windows11 with the box.
TEST(ProfileSettings, ReadsEachKeyOnItsOwn) {
    struct Case {
        const char* json;
        TaskbarTheme theme;
        SearchStyle search;
    } cases[] = {
        {R"({"theme":"windows7"})", TaskbarTheme::windows7, SearchStyle::hidden},
        {R"({"theme":"windowsXP"})", TaskbarTheme::windowsXP, SearchStyle::hidden},
        {R"({"theme":"windows10","showSearch":false})", TaskbarTheme::windows10, SearchStyle::hidden},
        {R"({"theme":"windows7","showSearch":true})", TaskbarTheme::windows7, SearchStyle::box},
        {R"({"searchStyle":"icon","showSearch":false})", TaskbarTheme::windows11, SearchStyle::icon},
        {R"({"theme":"Windows7","searchStyle":"Icon"})", TaskbarTheme::windows11, SearchStyle::box},
        {R"({})", TaskbarTheme::windows11, SearchStyle::box},
    };
    for (const auto& c : cases) {
        // Starts from the defaults, so the comparison also proves that reading these keys changes
        // no other field.
        ProfileSettings expected;
        expected.theme = c.theme;
        expected.searchStyle = c.search;
        EXPECT_EQ(settingsFrom(c.json), expected) << c.json;
    }

    // The audio shortcut lives under "showTamselMixer" only.
    EXPECT_FALSE(settingsFrom(R"({"showTamselMixer":false})").showAudioShortcut);
    // This key is named like the field but is not the stored one, so it is ignored and the default
    // stays true.
    EXPECT_TRUE(settingsFrom(R"({"showAudioShortcut":false})").showAudioShortcut);

    // A bad value costs only its field.
    const auto s = settingsFrom(R"({"edge":"middle","size":"small","autoHide":1,"showClock":false})");
    EXPECT_EQ(s.edge, TaskbarEdge::bottom);
    EXPECT_EQ(s.size, TaskbarSize::small);
    // The number 1 is not taken for true; the field keeps its default.
    EXPECT_FALSE(s.autoHide);
    EXPECT_FALSE(s.showClock);
    EXPECT_EQ(ProfileSettings::fromJson(Json::array()), ProfileSettings{});
}

// The fourteen assignments match the fourteen stored keys. A new field needs a key here and a
// place in toJson, fromJson and apply, or the round trips below stop covering it.
TEST(ProfileSettings, WritesFourteenKeysAndCarriesOnlyTheirFields) {
    ProfileSettings s;
    s.theme = TaskbarTheme::windowsXP;
    s.edge = TaskbarEdge::left;
    s.alignment = TaskbarAlignment::leading;
    s.size = TaskbarSize::small;
    s.grouping = GroupingMode::neverGroup;
    s.showLabels = true;
    s.autoHide = true;
    s.searchStyle = SearchStyle::iconAndLabel;
    s.showClock = false;
    s.showDesktopButton = false;
    s.showAudioShortcut = false;
    s.showResourceMeter = true;
    s.displayMode = DisplayMode::allDisplays;
    s.multiDisplayWindows = MultiDisplayWindows::allWindows;

    const Json json = s.toJson();
    std::vector<std::string> keys;
    // The names are collected in the order the JSON yields them and compared with an alphabetical
    // list, so the test relies on members being sorted by key.
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"alignment", "autoHide", "displayMode", "edge", "grouping",
                                              "multiDisplayWindows", "searchStyle", "showClock", "showDesktopButton",
                                              "showLabels", "showResourceMeter", "showTamselMixer", "size", "theme"}));
    EXPECT_EQ(ProfileSettings::fromJson(json), s);

    // Applying writes the fourteen fields and nothing else.
    TaskbarSettings before;
    // These four settings are not part of a profile and must survive applying one.
    before.showTaskbar = false;
    before.startKey = StartKey::rightCommand;
    before.weatherEnabled = true;
    before.excludedBundleIDs = {"com.x"};
    TaskbarSettings after = before;
    s.apply(after);
    EXPECT_EQ(ProfileSettings(after), s);
    // Puts the earlier profile fields back. The result can equal before only if neither call to
    // apply touched a setting outside the profile.
    ProfileSettings(before).apply(after);
    EXPECT_EQ(after, before);
}

// Theme, edge and size are always named, while hiding and the display mode appear only when they
// differ from the default. Labels are switched on here and still go unmentioned.
TEST(ProfileSettings, Summary) {
    EXPECT_EQ(ProfileSettings{}.summary(), "Modern \u00B7 Bottom \u00B7 Large");
    ProfileSettings s;
    s.theme = TaskbarTheme::windowsXP;
    s.edge = TaskbarEdge::top;
    s.size = TaskbarSize::small;
    s.autoHide = true;
    s.displayMode = DisplayMode::allDisplays;
    s.showLabels = true;
    EXPECT_EQ(s.summary(), "Classic \u00B7 Top \u00B7 Small \u00B7 auto-hide \u00B7 every display");
    // The language is shared by the whole process and read when the summary is built, so the same
    // object gives new text. EXPECT lets the test go on after a failure, so English is restored;
    // an ASSERT in between could leave Korean set.
    Localization::shared().use("ko");
    EXPECT_EQ(s.summary(), "클래식 \u00B7 위쪽 \u00B7 작게 \u00B7 자동 숨기기 \u00B7 모든 디스플레이");
    Localization::shared().use("en");
}

// The application's name is just a label for its identifier, so alone it leaves the trigger empty.
// The parts appear in a fixed order, whatever the order of assignment.
TEST(ProfileTrigger, EmptinessAndSummary) {
    ProfileTrigger nameOnly;
    nameOnly.runningAppName = "Keynote";
    EXPECT_TRUE(nameOnly.isEmpty());
    EXPECT_EQ(nameOnly.summary(), "");
    EXPECT_EQ(ProfileTrigger{}.summary(), "");

    ProfileTrigger t;
    t.displayCount = DisplayCountCondition::multiple;
    t.display = DisplayHint{"UUID-1", "Studio Display", false};
    t.power = PowerCondition::adapter;
    t.runningApp = "com.apple.iWork.Keynote";
    t.hours = MinuteRange(1320, 360);
    EXPECT_FALSE(t.isEmpty());
    EXPECT_EQ(t.summary(),
              "several displays, Studio Display connected, on power adapter, com.apple.iWork.Keynote running, "
              "22:00\u201306:00");
    // With a name present, the summary shows it in place of the identifier.
    t.runningAppName = "Keynote";
    t.displayCount = DisplayCountCondition::single;
    t.power = PowerCondition::battery;
    // Minutes become padded clock times: 545 is 9 × 60 + 5, shown as 09:05, and 1439 is the last
    // minute of the day, 23:59.
    t.hours = MinuteRange(545, 1439);
    EXPECT_EQ(t.summary(), "one display, Studio Display connected, on battery, Keynote running, 09:05\u201323:59");
    Localization::shared().use("ko");
    EXPECT_EQ(t.summary(), "디스플레이 한 대, Studio Display 연결됨, 배터리 사용 중, Keynote 실행 중, 09:05\u201323:59");
    Localization::shared().use("en");
}

// Clamping belongs to the constructor with two numbers. Reading from JSON keeps the numbers as
// stored, so writing them back does not change them.
TEST(MinuteRange, ConstructionClampsButStoredNumbersStay) {
    EXPECT_EQ(MinuteRange(-5, 2000), (MinuteRange{0, 1439}));
    EXPECT_EQ(MinuteRange(0, 1439).end, 1439);
    // A whole number written as 2000.0 is accepted, while a real fraction such as 60.5 makes the
    // trigger unreadable in the next test.
    const auto t = ProfileTrigger::fromJson(Json::parse(R"({"hours":{"start":-5,"end":2000.0}})"));
    ASSERT_TRUE(t && t->hours);
    EXPECT_EQ(t->hours->start, -5);
    EXPECT_EQ(t->hours->end, 2000);
}

// A trigger that lost one condition would match more often than intended, and here a single bad
// member yields no trigger at all. A null member counts as absent and unknown keys are ignored.
// Absent conditions are not written, so an empty trigger becomes an empty object.
TEST(ProfileTrigger, StoredFormFailsWholeOnAnyBadMember) {
    ProfileTrigger full;
    full.displayCount = DisplayCountCondition::single;
    full.display = DisplayHint{"UUID-1", "Studio", true};
    full.power = PowerCondition::battery;
    full.runningApp = "com.app";
    full.runningAppName = "App";
    full.hours = MinuteRange(600, 600);
    EXPECT_EQ(ProfileTrigger::fromJson(full.toJson()), full);
    EXPECT_EQ(ProfileTrigger{}.toJson(), Json::object());
    EXPECT_EQ(ProfileTrigger::fromJson(Json::parse(R"({"power":null,"extra":1})")), ProfileTrigger{});

    for (const char* bad : {
             R"({"power":"mains"})",
             R"({"displayCount":"two"})",
             R"({"displayCount":2})",
             R"({"hours":{"start":60}})",
             R"({"hours":{"start":60,"end":"120"}})",
             R"({"hours":{"start":60.5,"end":120}})",
             R"({"hours":[60,120]})",
             R"({"display":{"id":"UUID-1","name":"Studio"}})",
             R"({"runningApp":7})",
             R"({"runningApp":"com.app","runningAppName":false})",
             R"([])",
         })
        EXPECT_EQ(ProfileTrigger::fromJson(Json::parse(bad)), std::nullopt) << bad;
}

// Blanks at both ends are cut, the non-breaking space included. If nothing is left, the word for a
// profile in the current language is shown; the stored name itself is not changed.
TEST(TaskbarProfile, DisplayName) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"   ", "Profile"}, {"", "Profile"}, {"  Work \t", "Work"}, {"Home", "Home"}, {"\u00A0Trip\u00A0", "Trip"}};
    for (const auto& c : cases) {
        TaskbarProfile p;
        p.name = c.name;
        EXPECT_EQ(p.displayName(), c.shown) << c.name;
    }
    Localization::shared().use("ko");
    EXPECT_EQ(TaskbarProfile{}.displayName(), "프로필");
    Localization::shared().use("en");
}

// The id is the one member a profile can't do without; the rest falls back on its own. Absent pins
// and an empty pin list are kept apart through writing and reading.
TEST(TaskbarProfile, StoredFormFallsBackPerKey) {
    TaskbarProfile p;
    p.id = idA;
    p.name = "Presenting";
    p.settings.edge = TaskbarEdge::top;
    p.pinned = std::vector<PinnedApp>{{"com.app", "/Applications/App.app", "App"}};
    p.workspaceID = idB;
    p.autoSwitch = true;
    p.trigger.power = PowerCondition::adapter;
    const Json json = p.toJson();
    // Ids are written in upper case, whatever case they were read in.
    EXPECT_EQ(json["id"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    // Passes through the encoded form too, so this checks what is stored and not just the JSON
    // object in memory.
    EXPECT_EQ(TaskbarProfile::fromJson(*CollectionJson::decode(CollectionJson::encode(json))), p);

    // Without pins and workspace: read as absent, and not written back.
    const auto bare = TaskbarProfile::fromJson(Json::parse(R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->pinned, std::nullopt);
    EXPECT_EQ(bare->workspaceID, std::nullopt);
    EXPECT_EQ(bare->name, "");
    EXPECT_FALSE(bare->autoSwitch);
    EXPECT_EQ(bare->settings, ProfileSettings{});
    EXPECT_FALSE(bare->toJson().contains("pinned"));
    EXPECT_FALSE(bare->toJson().contains("workspaceID"));
    EXPECT_EQ(bare->toJson()["trigger"], Json::object());

    // An empty pin list is a list: applying the profile leaves no pins.
    TaskbarProfile noPins = *bare;
    noPins.pinned = std::vector<PinnedApp>{};
    EXPECT_EQ(noPins.toJson()["pinned"], Json::array());
    EXPECT_EQ(TaskbarProfile::fromJson(noPins.toJson())->pinned, std::vector<PinnedApp>{});

    // A bad trigger costs only the trigger; other bad members only themselves.
    const auto messy = TaskbarProfile::fromJson(Json::parse(R"({
        "id": "0f8fad5b-d9cb-469f-a165-70867728950e", "name": "Night", "autoSwitch": true,
        "trigger": {"power": "solar", "hours": {"start": 1320, "end": 360}},
        "settings": {"edge": "left", "theme": 11}, "pinned": [{"bundleID": "a"}], "workspaceID": "nope"})"));
    // The valid hours are lost together with the unknown power value. The automatic switch stays
    // on, but an empty trigger never matches, so the profile won't be chosen by it. One incomplete
    // pin costs the whole pin list.
    ASSERT_TRUE(messy);
    EXPECT_EQ(messy->name, "Night");
    EXPECT_TRUE(messy->autoSwitch);
    EXPECT_TRUE(messy->trigger.isEmpty());
    EXPECT_EQ(messy->settings.edge, TaskbarEdge::left);
    EXPECT_EQ(messy->settings.theme, TaskbarTheme::windows11);
    EXPECT_EQ(messy->pinned, std::nullopt);
    EXPECT_EQ(messy->workspaceID, std::nullopt);

    for (const char* bad : {R"({"name":"x"})", R"({"id":"x"})", R"({"id":7})", R"("0f8fad5b-d9cb-469f-a165-70867728950e")"})
        EXPECT_EQ(TaskbarProfile::fromJson(Json::parse(bad)), std::nullopt) << bad;
}

// The flag reports that stored profiles could not be read, which an empty list alone would not
// show. The two ids are read separately and kept, so after a loss they can name profiles that are
// no longer in the list.
TEST(ProfileConfig, OneProfileWithoutIdCostsAllProfiles) {
    const std::string ids = R"("fallbackID":"7c9e6679-7425-40de-944b-e07fc1f90ae7","activeID":"0F8FAD5B-D9CB-469F-A165-70867728950E")";
    // Starts as true so that the first check proves the call writes false itself.
    bool dropped = true;
    const auto good = ProfileConfig::fromJson(Json::parse(R"({"profiles":[{"id":"0f8fad5b-d9cb-469f-a165-70867728950e"},{"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7","name":"B"}],)" + ids + "}"), dropped);
    ASSERT_TRUE(good);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(good->profiles.size(), 2u);
    EXPECT_EQ(good->fallbackID, idB);
    EXPECT_EQ(good->activeID, idA);

    const auto bad = ProfileConfig::fromJson(Json::parse(R"({"profiles":[{"id":"0f8fad5b-d9cb-469f-a165-70867728950e"},{"name":"no id"},{"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7"}],)" + ids + "}"), dropped);
    ASSERT_TRUE(bad);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(bad->profiles.empty());
    EXPECT_EQ(bad->fallbackID, idB);
    EXPECT_EQ(bad->activeID, idA);

    // A list of the wrong type or with an unreadable entry sets the flag. Null counts as no list,
    // and bad ids just become absent; neither sets it.
    struct Case {
        const char* json;
        bool dropped;
    } cases[] = {
        {R"({"profiles":[3]})", true},
        {R"({"profiles":{}})", true},
        {R"({"activeID":"nope","fallbackID":5})", false},
        {R"({"profiles":null})", false},
    };
    for (const auto& c : cases) {
        // The flag carries over from one case to the next, so the last two cases also prove that
        // it is cleared on each call.
        const auto config = ProfileConfig::fromJson(Json::parse(c.json), dropped);
        EXPECT_EQ(config, ProfileConfig{}) << c.json;
        EXPECT_EQ(dropped, c.dropped) << c.json;
    }
    EXPECT_EQ(configFrom("[]"), std::nullopt);
}

// Duplicate ids survive storage, and a lookup returns the first in the list. An unset fallback is
// left out of the JSON, while the profile list is written even when empty.
TEST(ProfileConfig, RoundTripAndLookup) {
    ProfileConfig config;
    TaskbarProfile first;
    first.id = idA;
    first.name = "First";
    TaskbarProfile twin = first;
    twin.name = "Twin";
    config.profiles = {first, twin};
    config.activeID = idA;
    const Json json = config.toJson();
    EXPECT_FALSE(json.contains("fallbackID"));
    EXPECT_EQ(ProfileConfig::fromJson(*CollectionJson::decode(CollectionJson::encode(json))), config);
    EXPECT_EQ(ProfileConfig{}.toJson(), (Json{{"profiles", Json::array()}}));

    EXPECT_EQ(config.profile(idA)->name, "First");
    EXPECT_EQ(config.profile(idB), std::nullopt);
    // A lookup accepts an absent id, so the optional active or fallback id can be passed without a
    // check.
    EXPECT_EQ(config.profile(std::nullopt), std::nullopt);
}
