/*
 * Checks how a profile is picked automatically, from the smallest rule to the whole decision. A
 * minute range is one condition of a trigger, a trigger is matched against a context of displays,
 * power, running applications and time, and the switcher takes the first matching profile or the
 * fallback. ProfileAutoSwitch then compares that choice with the one before it and says whether to
 * apply it. It alone keeps state between calls, so the order of calls matters there. Contexts are
 * filled by hand, so clock and hardware play no part.
 */
#include <gtest/gtest.h>

#include "core/ProfileAutoSwitch.h"
#include "core/ProfileSwitcher.h"

using namespace tamsel;

namespace {

// Different tags give different ids, because the tag is the byte that is varied.
Uuid uuid(uint8_t tag) {
    Uuid id;
    id.bytes[15] = tag;
    return id;
}

const Uuid A = uuid(1);
const Uuid B = uuid(2);
// No test here puts this id in a profile list; it serves as a fallback that the list lacks.
const Uuid C = uuid(3);

// Sets just what the choice depends on. Name, settings and pins keep their defaults.
TaskbarProfile profile(Uuid id, bool autoSwitch, ProfileTrigger trigger) {
    TaskbarProfile p;
    p.id = id;
    p.autoSwitch = autoSwitch;
    p.trigger = std::move(trigger);
    return p;
}

ProfileTrigger onPower(PowerCondition power) {
    ProfileTrigger t;
    t.power = power;
    return t;
}

// Displays get the ids D0, D1 and so on, one shared name, and the flag set on the first. Leaving
// out onBattery means the power source is unknown, which is not the same as false.
ProfileContext context(int displays, std::optional<bool> onBattery = std::nullopt) {
    ProfileContext c;
    for (int i = 0; i < displays; ++i) c.displays.push_back({std::string("D").append(std::to_string(i)), "Display", i == 0});
    c.onBattery = onBattery;
    return c;
}

}  // namespace

// The start belongs to the range and the end does not: 540 is inside 540–1020, 1020 is outside.
// When the start is later than the end, a minute fits if it is at or after the start or before the
// end, so 1320–360 takes in 1380 and 359 but not 360. Equal ends mean the whole day.
TEST(MinuteRange, ContainsWrapsPastMidnight) {
    struct Case {
        int start, end, minute;
        bool contains;
    } cases[] = {
        {1320, 360, 1380, true}, {1320, 360, 359, true}, {1320, 360, 360, false}, {1320, 360, 720, false},
        {1320, 360, 1320, true}, {540, 1020, 540, true}, {540, 1020, 1020, false}, {540, 1020, 539, false},
        {600, 600, 0, true},     {600, 600, 599, true},  {600, 600, 1439, true},
        // Numbers from the file outside the day are compared as they are.
        {-10, 30, -5, true},     {0, 2000, 1500, true},
    };
    for (const auto& c : cases) {
        // The fields are set one by one because the constructor with two numbers clamps them to
        // the day, and -10 or 2000 would never reach contains.
        MinuteRange range;
        range.start = c.start;
        range.end = c.end;
        EXPECT_EQ(range.contains(c.minute), c.contains) << c.start << "-" << c.end << " @" << c.minute;
    }
}

// Each condition that is set must hold, and a trigger with none never matches. A display is looked
// up by id first, so a changed name does no harm; if the id is gone, its name counts only when
// exactly one connected display bears it. Unknown power is taken as adapter. With no displays,
// neither single nor multiple holds.
TEST(ProfileTrigger, Matching) {
    const auto trigger = [](auto setUp) {
        ProfileTrigger t;
        setUp(t);
        return t;
    };
    ProfileContext studio;
    studio.displays = {{"M", "Built-in", true}, {"S1", "Studio", false}};
    ProfileContext twoStudios = studio;
    twoStudios.displays.push_back({"S2", "Studio", false});
    ProfileContext busy;
    busy.runningBundleIDs = {"com.apple.Keynote"};
    // 23:00, which lies inside the range 1320–360 and outside 540–1020 used in the last two cases.
    busy.minuteOfDay = 1380;

    struct Case {
        const char* name;
        ProfileTrigger trigger;
        ProfileContext context;
        bool matches;
    } cases[] = {
        {"empty never matches", {}, studio, false},
        {"the application's name alone is empty", trigger([](auto& t) { t.runningAppName = "Keynote"; }), busy, false},
        {"single, one display", trigger([](auto& t) { t.displayCount = DisplayCountCondition::single; }), context(1), true},
        {"single, two displays", trigger([](auto& t) { t.displayCount = DisplayCountCondition::single; }), studio, false},
        {"multiple, two displays", trigger([](auto& t) { t.displayCount = DisplayCountCondition::multiple; }), studio, true},
        {"single, no displays", trigger([](auto& t) { t.displayCount = DisplayCountCondition::single; }), context(0), false},
        {"multiple, no displays", trigger([](auto& t) { t.displayCount = DisplayCountCondition::multiple; }), context(0), false},
        {"display by id, renamed", trigger([](auto& t) { t.display = DisplayHint{"S1", "Old", false}; }), studio, true},
        {"display gone, unique name", trigger([](auto& t) { t.display = DisplayHint{"X", "Studio", true}; }), studio, true},
        {"display gone, shared name", trigger([](auto& t) { t.display = DisplayHint{"X", "Studio", false}; }), twoStudios, false},
        {"display gone, unknown name", trigger([](auto& t) { t.display = DisplayHint{"X", "Dell", false}; }), studio, false},
        {"adapter, power unknown", onPower(PowerCondition::adapter), context(1), true},
        {"battery, power unknown", onPower(PowerCondition::battery), context(1), false},
        {"battery, on battery", onPower(PowerCondition::battery), context(1, true), true},
        {"battery, on adapter", onPower(PowerCondition::battery), context(1, false), false},
        {"adapter, on battery", onPower(PowerCondition::adapter), context(1, true), false},
        {"adapter, on adapter", onPower(PowerCondition::adapter), context(1, false), true},
        {"running app", trigger([](auto& t) { t.runningApp = "com.apple.Keynote"; }), busy, true},
        {"running app, other case", trigger([](auto& t) { t.runningApp = "com.apple.keynote"; }), busy, false},
        {"hours and app both hold",
         trigger([](auto& t) {
             t.runningApp = "com.apple.Keynote";
             t.hours = MinuteRange(1320, 360);
         }),
         busy, true},
        {"one condition of several fails",
         trigger([](auto& t) {
             t.runningApp = "com.apple.Keynote";
             t.hours = MinuteRange(540, 1020);
         }),
         busy, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.trigger.matches(c.context), c.matches) << c.name;
}

// Position in the list decides, not which profile is active. The fallback is used when nothing
// matches, even with its automatic switch off, but it must be in the list; otherwise there is no
// choice at all.
TEST(ProfileSwitcher, FirstAutomaticMatchThenFallback) {
    const auto battery = onPower(PowerCondition::battery);
    const auto adapter = onPower(PowerCondition::adapter);
    struct Case {
        const char* name;
        std::vector<TaskbarProfile> profiles;
        std::optional<Uuid> fallback;
        std::optional<Uuid> active;
        std::optional<Uuid> expected;
    } cases[] = {
        {"two match: the earlier one, whichever is active",
         {profile(A, true, adapter), profile(B, true, adapter)}, std::nullopt, B, A},
        {"automatic off is skipped", {profile(A, false, adapter), profile(B, true, adapter)}, std::nullopt, std::nullopt, B},
        {"empty trigger is never chosen", {profile(A, true, {}), profile(B, true, battery)}, std::nullopt, std::nullopt,
         std::nullopt},
        {"the fallback, automatic or not", {profile(A, true, battery), profile(B, false, adapter)}, B, std::nullopt, B},
        {"a fallback not in the list", {profile(A, true, battery)}, C, A, std::nullopt},
        {"no profiles", {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ProfileConfig config;
        config.profiles = c.profiles;
        config.fallbackID = c.fallback;
        config.activeID = c.active;
        // One display on the power adapter, so in each case the adapter trigger holds and the
        // battery trigger fails.
        EXPECT_EQ(ProfileSwitcher::choice(config, context(1, false)), c.expected) << c.name;
    }
}

// The switch and a non-empty trigger must meet in the same profile. In the second case A has the
// switch and B has the condition, which is not enough. An application name without its identifier
// still counts as empty.
TEST(ProfileConfig, HasAutomaticProfile) {
    ProfileTrigger nameOnly;
    nameOnly.runningAppName = "Keynote";
    const auto adapter = onPower(PowerCondition::adapter);
    struct Case {
        std::vector<TaskbarProfile> profiles;
        bool expected;
    } cases[] = {
        {{}, false},
        {{profile(A, true, {}), profile(B, false, adapter)}, false},
        {{profile(A, true, nameOnly)}, false},
        {{profile(A, false, adapter), profile(B, true, adapter)}, true},
    };
    for (const auto& c : cases) {
        ProfileConfig config;
        config.profiles = c.profiles;
        EXPECT_EQ(config.hasAutomaticProfile(), c.expected) << c.profiles.size();
    }
}

// The outer optional tells whether a decision was made at all, the inner one whether that decision
// found a profile. A choice is returned when it differs from the last one, even if it is already
// active; the very first choice is returned only if it is not active. The new choice is remembered
// in each case, including when nothing is returned.
TEST(ProfileAutoSwitch, StateTable) {
    using Last = std::optional<std::optional<Uuid>>;
    const Last never;
    // Wrapping an empty inner optional makes a filled outer one. Plain std::nullopt here would
    // mean the same as never.
    const Last decidedNone = std::optional<Uuid>();
    const Last decidedA = std::optional<Uuid>(A);
    struct Case {
        Last before;
        std::optional<Uuid> choice;
        std::optional<Uuid> active;
        std::optional<Uuid> result;
        Last after;
    } cases[] = {
        {never, std::nullopt, A, std::nullopt, decidedNone},
        {never, A, A, std::nullopt, decidedA},
        {never, A, B, A, decidedA},
        {never, A, std::nullopt, A, decidedA},
        {decidedNone, std::nullopt, A, std::nullopt, decidedNone},
        {decidedNone, A, A, A, decidedA},
        {decidedA, A, B, std::nullopt, decidedA},
        {decidedA, B, B, B, Last(std::optional<Uuid>(B))},
        {decidedA, std::nullopt, A, std::nullopt, decidedNone},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ProfileAutoSwitch memory{c.before};
        EXPECT_EQ(memory.decide(c.choice, c.active), c.result) << "row " << i;
        EXPECT_EQ(memory.lastChoice, c.after) << "row " << i;
    }
}

TEST(ProfileAutoSwitch, Sequences) {
    ProfileAutoSwitch memory;
    // The choice is already active: nothing, and nothing again while it stays the choice.
    EXPECT_EQ(memory.decide(A, A), std::nullopt);
    EXPECT_EQ(memory.decide(A, B), std::nullopt);  // the user applied B by hand meanwhile
    // B differs from the remembered A, so it is returned.
    EXPECT_EQ(memory.decide(B, A), B);
    // No choice, then the same choice again: applied again.
    EXPECT_EQ(memory.decide(std::nullopt, B), std::nullopt);
    // The decision without a profile replaced B in memory, so B counts as a change although it is
    // active.
    EXPECT_EQ(memory.decide(B, B), B);

    // Back to the state before any decision. The same call that returned B just above now returns
    // nothing, because a first choice that is already active needs no action.
    memory.reset();
    EXPECT_EQ(memory.lastChoice, std::nullopt);
    EXPECT_EQ(memory.decide(B, B), std::nullopt);
}
