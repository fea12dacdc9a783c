/*
 * Checks how stored rules are matched to windows, which rule wins, which display it targets, and
 * when a window has to be moved at all. It also covers the tracker that tells new windows from
 * ones seen in earlier passes, and the JSON form of the rules. The rule functions work on plain
 * values passed in, whereas the tracker keeps state from pass to pass, so its calls must be read
 * in order.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/NewWindowTracker.h"
#include "core/WindowRule.h"
#include "core/WindowRules.h"
#include "tests/support/Values.h"

using namespace tamsel;
using Choice = WindowRule::DisplayChoice;

namespace {

using test::area;
using test::some;

// The tag goes into the last byte of the id, so that a test can tell which of several similar
// rules was chosen.
WindowRule ruleFor(const std::string& bundleID, const std::string& titleContains = "", uint8_t tag = 0) {
    WindowRule rule;
    rule.id.bytes[15] = tag;
    rule.bundleID = bundleID;
    rule.appName = bundleID;
    rule.titleContains = titleContains;
    rule.frame = {0, 0, 0.5, 1};
    return rule;
}

WindowRecord record(int32_t pid, const std::string& id) {
    WindowRecord r;
    r.processID = pid;
    r.id = id;
    return r;
}

std::vector<std::string> idsOf(const std::vector<WindowRecord>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records) ids.push_back(r.id);
    return ids;
}

// The decoded value is dereferenced unchecked, so the text must be valid JSON. An empty result
// then means that the rule list itself was refused.
std::optional<std::vector<WindowRule>> readRules(const std::string& text) {
    return WindowRule::listFromJson(*CollectionJson::decode(text));
}

}  // namespace

// The title filter is trimmed and then searched for without regard to case or accents, so "resume"
// finds "Résumé.pdf". The bundle identifier must be equal to the last character, case and spaces
// included. A filter that isn't blank cannot match a window without a title.
TEST(WindowRule, Matching) {
    auto disabled = ruleFor("com.mail");
    disabled.isEnabled = false;
    struct Case {
        WindowRule rule;
        const char* bundleID;
        const char* title;
        bool matches;
    } cases[] = {
        {ruleFor("com.preview", "resume"), "com.preview", "Résumé.pdf", true},
        {ruleFor("com.mail", "MAIL"), "com.mail", "Mail", true},
        {ruleFor("com.mail", "  Inbox\t"), "com.mail", "Inbox - Mail", true},
        {ruleFor("com.mail", "Inbox"), "com.mail", "Sent", false},
        {ruleFor("com.mail", "Inbox"), "com.mail", nullptr, false},
        {ruleFor("com.mail", "   "), "com.mail", nullptr, true},  // blank filter: the whole app
        {ruleFor("com.mail"), "com.mail", "", true},
        {ruleFor("com.mail"), "com.Mail", "Inbox", false},
        {ruleFor("com.mail"), " com.mail", "Inbox", false},
        {disabled, "com.mail", "Inbox", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.matches(c.bundleID, some(c.title)), c.matches)
            << "[" << c.rule.titleContains << "] " << c.bundleID << " / " << (c.title ? c.title : "(none)");
}

// Selection has two levels: the first enabled rule whose title filter matches, and failing that
// the first app-wide one. List order decides only within a level, which is why tag 2 beats tag 1
// for "Inbox - Mail" and also beats the equally fitting tag 4.
TEST(WindowRules, TitleRulesWinWhereverTheyStand) {
    const std::vector<WindowRule> rules{ruleFor("com.mail", "", 1), ruleFor("com.mail", "Inbox", 2),
                                        ruleFor("com.mail", " \t ", 3), ruleFor("com.mail", "inbox", 4),
                                        ruleFor("com.notes", "", 5)};
    struct Case {
        const char* bundleID;
        const char* title;
        std::optional<uint8_t> tag;
    } cases[] = {
        {"com.mail", "Inbox - Mail", 2},  // the first title rule, though an app-wide rule comes first
        {"com.mail", "Settings", 1},      // a blank filter is no title rule: the first app-wide rule
        {"com.mail", nullptr, 1},
        {"com.notes", "Inbox", 5},
        {"com.other", "Inbox", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rule = WindowRules::rule(c.bundleID, some(c.title), rules);
        EXPECT_EQ(rule ? std::optional<uint8_t>(rule->id.bytes[15]) : std::nullopt, c.tag)
            << c.bundleID << " / " << (c.title ? c.title : "(none)");
    }

    // A disabled title rule is passed over as if absent, so the app-wide rule behind it gets its
    // turn.
    auto disabledTitleRule = ruleFor("com.mail", "Inbox", 6);
    disabledTitleRule.isEnabled = false;
    EXPECT_EQ(WindowRules::rule("com.mail", "Inbox", {disabledTitleRule}), std::nullopt);
    EXPECT_EQ(WindowRules::rule("com.mail", "Inbox", {disabledTitleRule, rules[0]}), rules[0]);
}

TEST(WindowRules, AppWideRuleUsesTheTrimmedTest) {
    auto disabled = ruleFor("com.mail", " ", 2);
    disabled.isEnabled = false;
    const std::vector<WindowRule> rules{ruleFor("com.mail", "Inbox", 1), disabled, ruleFor("com.mail", "", 3)};
    // The disabled rule with tag 2 is returned, so this lookup does not consider whether a rule is
    // enabled; a caller that cares must check. Its filter of one space counts as blank, which
    // makes it app-wide.
    EXPECT_EQ(WindowRules::appWideRule("com.mail", rules)->id.bytes[15], 2);
    EXPECT_EQ(WindowRules::appWideRule("com.notes", rules), std::nullopt);
    EXPECT_EQ(WindowRules::appWideRule("com.mail", {ruleFor("com.mail", "Inbox")}), std::nullopt);
}

// A specific display is sought by id, then by name if just one display has that name. Otherwise
// the choice falls to the main display, and to the first in the list if none is marked main. With
// two displays called "Studio" the name cannot decide, so a lost id leads to "M". An empty list
// gives no display.
TEST(WindowRules, TargetDisplay) {
    const auto a = area("A", "Studio", false);
    const auto m = area("M", "Built-in", true);
    const auto b = area("B", "Studio", false);
    const auto rule = [](Choice choice, std::optional<DisplayHint> hint) {
        auto r = ruleFor("app");
        r.displayChoice = choice;
        r.display = hint;
        return r;
    };
    struct Case {
        const char* name;
        WindowRule rule;
        std::optional<std::string> current;
        std::vector<DisplayArea> displays;
        std::optional<std::string> expected;
    } cases[] = {
        {"specific by id", rule(Choice::specific, DisplayHint{"B", "Renamed", false}), "A", {a, m, b}, "B"},
        {"specific, gone, shared name: main", rule(Choice::specific, DisplayHint{"X", "Studio", false}), "A", {a, b, m}, "M"},
        {"specific, gone, unique name", rule(Choice::specific, DisplayHint{"X", "Built-in", false}), "A", {a, m}, "M"},
        {"specific without a hint: main", rule(Choice::specific, std::nullopt), "A", {a, m}, "M"},
        {"specific without a hint, no main: first", rule(Choice::specific, std::nullopt), "B", {a, b}, "A"},
        {"main", rule(Choice::main, DisplayHint{"A", "Studio", false}), "A", {a, m, b}, "M"},
        {"main, none marked: first", rule(Choice::main, std::nullopt), "B", {a, b}, "A"},
        {"current", rule(Choice::current, std::nullopt), "B", {a, m, b}, "B"},
        {"current unknown: main", rule(Choice::current, std::nullopt), "X", {a, m, b}, "M"},
        {"current absent: main", rule(Choice::current, std::nullopt), std::nullopt, {a, m, b}, "M"},
        {"no displays", rule(Choice::current, std::nullopt), "A", {}, std::nullopt},
        {"no displays, specific", rule(Choice::specific, DisplayHint{"A", "Studio", false}), "A", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = WindowRules::targetDisplay(c.rule, c.current, c.displays);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.name;
    }
}

// Position and size are compared value by value, and a difference of exactly 4 is still accepted.
// {96, 46, 796, 604} is off by 4 in each value and stays, although its right edge is 8 away. An
// unknown current frame means a move.
TEST(WindowRules, NeedsMoveOnlyBeyondTheTolerance) {
    const Rect target{100, 50, 800, 600};
    struct Case {
        std::optional<Rect> current;
        bool needsMove;
    } cases[] = {
        {std::nullopt, true},
        {target, false},
        {Rect{104, 50, 800, 600}, false},
        {Rect{104.5, 50, 800, 600}, true},
        {Rect{96, 46, 796, 604}, false},
        {Rect{100, 45.5, 800, 600}, true},
        {Rect{100, 50, 804.5, 600}, true},
        {Rect{100, 50, 800, 595.5}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowRules::needsMove(c.current, target, 4), c.needsMove)
            << (c.current ? c.current->origin.x : -1) << "," << (c.current ? c.current->origin.y : -1);
}

TEST(NewWindowTracker, FirstPassIsTheBaseline) {
    NewWindowTracker tracker;
    const std::vector<WindowRecord> open{record(10, "10:1"), record(10, "10:2"), record(20, "20:1")};
    // The first pass records what is open and reports nothing, so windows that were there before
    // tracking began are not taken for new ones.
    EXPECT_TRUE(tracker.newWindows(open, {10, 20}).empty());
    EXPECT_TRUE(tracker.hasBaseline);

    auto more = open;
    // Inserted in the middle to show that windows are recognised by id, not by position or count.
    more.insert(more.begin() + 1, record(20, "20:2"));
    EXPECT_EQ(idsOf(tracker.newWindows(more, {10, 20})), std::vector<std::string>{"20:2"});
    EXPECT_TRUE(tracker.newWindows(more, {10, 20}).empty());

    // A window that closed and reappears in a running process is not new again; the windows
    // of a process that ended are forgotten.
    EXPECT_TRUE(tracker.newWindows({record(10, "10:1")}, {10}).empty());
    // The second argument lists the running processes; leaving out 20 drops what was remembered
    // for it, while 10 keeps "10:2" although that window was not in the pass.
    EXPECT_FALSE(tracker.seen.contains(20));
    // Results follow the order of the pass, where "20:2" stands before "20:1".
    EXPECT_EQ(idsOf(tracker.newWindows(more, {10, 20})), (std::vector<std::string>{"20:2", "20:1"}));
}

TEST(WindowRule, StoredFormDefaultsPerKeyButNeedsIdBundleAndFrame) {
    auto rule = ruleFor("com.mail", "Inbox", 7);
    rule.displayChoice = Choice::specific;
    rule.display = DisplayHint{"UUID-1", "Studio", false};
    rule.applyOnDisplayChange = true;
    // The round trip goes through encoded text, so it also covers what encoding and decoding do to
    // the values.
    const auto back = WindowRule::listFromJson(*CollectionJson::decode(CollectionJson::encode(WindowRule::listToJson({rule}))));
    EXPECT_EQ(back, std::vector<WindowRule>{rule});
    EXPECT_FALSE(ruleFor("app").toJson().contains("display"));
    EXPECT_EQ(ruleFor("app").toJson()["displayChoice"], "current");

    // The object is left open on purpose, so that each use can append further members before
    // closing it.
    const std::string head = R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","bundleID":"com.mail","frame":{"x":0,"y":0,"width":1,"height":1})";
    const auto minimal = readRules("[" + head + "}]");
    ASSERT_TRUE(minimal);
    const WindowRule& r = minimal->at(0);
    EXPECT_TRUE(r.isEnabled);
    EXPECT_EQ(r.appName, "com.mail");
    EXPECT_EQ(r.titleContains, "");
    EXPECT_EQ(r.displayChoice, Choice::current);
    EXPECT_EQ(r.display, std::nullopt);
    EXPECT_TRUE(r.applyToNewWindows);
    EXPECT_FALSE(r.applyOnDisplayChange);

    // An optional member with an unknown value or the wrong type falls back to its default instead
    // of failing the rule. The numeric appName becomes the bundle identifier, and a display hint
    // holding nothing but an id is dropped whole.
    const auto tolerant = readRules("[" + head +
                                    R"(,"displayChoice":"left","isEnabled":"yes","appName":3,"display":{"id":"d"},"applyOnDisplayChange":null}])");
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(tolerant->at(0), minimal->at(0));

    // The required members are strict, and one bad entry refuses the whole list: the first text
    // starts with a valid rule and is still rejected because the second has no frame.
    for (const std::string& bad : {
             "[" + head + "}," + R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950f","bundleID":"b"}])",
             std::string(R"([{"id":"nope","bundleID":"b","frame":{"x":0,"y":0,"width":1,"height":1}}])"),
             std::string(R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","bundleID":null,"frame":{"x":0,"y":0,"width":1,"height":1}}])"),
             std::string(R"({"rules":[]})"),
         })
        EXPECT_EQ(readRules(bad), std::nullopt) << bad;
}
