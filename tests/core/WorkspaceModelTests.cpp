/*
 * Checks the path of a saved workspace: reading and writing snapshots, pairing saved placements
 * with open windows, finding a display for each, and summing up the result. Pairing rests on a
 * title score, so the score table comes first and the matching cases build on it. The stored form
 * is tested in both directions, with the stress on what makes a list unreadable.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/WorkspaceMatcher.h"
#include "core/WorkspaceRestoreReport.h"
#include "core/WorkspaceSnapshot.h"
#include "tests/support/Values.h"

using namespace tamsel;
using WorkspaceMatcher::Candidate;
using WorkspaceMatcher::Match;

namespace {

using test::area;
using test::some;

// The application name repeats the bundle identifier, and path and display stay absent, so a test
// sets just the members it is about.
WindowPlacement placement(const std::string& bundleID, const char* title) {
    return {bundleID, std::nullopt, bundleID, some(title), std::nullopt, {0, 0, 0.5, 1}, false};
}

// Text that is not valid JSON is reported as a failure here, so that an empty result in the tests
// below comes from the snapshot reader and not from a typing slip.
std::optional<std::vector<WorkspaceSnapshot>> readList(const std::string& text) {
    const auto json = CollectionJson::decode(text);
    EXPECT_TRUE(json) << text;
    return json ? WorkspaceSnapshot::listFromJson(*json) : std::nullopt;
}

}  // namespace

// Equality after trimming and ignoring case scores 3, a title that continues the other scores 2 in
// either direction, and a shared first word of at least three characters scores 1. "Notes\n" gets
// 2 and not 3, because the line break stays and makes it the longer title. Missing or blank titles
// score 0, even against each other.
TEST(WorkspaceMatcher, TitleScores) {
    struct Case {
        const char* saved;
        const char* window;
        int score;
    } cases[] = {
        {"Quarterly Report \u2014 Final", "  quarterly report \u2014 final ", 3},
        {"Inbox", "Inbox (3)", 2},
        {"Inbox (3)", "inbox", 2},
        {"Notes - Monday", "Notes \u2014 Tuesday", 1},
        {"Up - one", "Up - two", 0},        // a first word of two characters
        {"---", "Notes", 0},                // no first word
        {"Été - a", "été \u2014 b", 1},     // three characters, lowercased beyond ASCII
        {"Notes\n", "Notes", 2},            // line breaks are not trimmed
        {"\t\u00A0Notes ", "notes", 3},     // tab and other space separators are
        {nullptr, "Notes", 0},
        {"Notes", nullptr, 0},
        {"   ", "   ", 0},
        {"Notes", "\t", 0},
        {"Mail", "Calendar", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkspaceMatcher::titleScore(some(c.saved), some(c.window)), c.score)
            << (c.saved ? c.saved : "(none)") << " / " << (c.window ? c.window : "(none)");
}

// The pair with the highest score is taken first, and ties go to the earlier placement, then to
// the earlier window. A score of 0 still pairs within the same application, so an untitled
// placement gets a window. In the "Notes" and "Mail" case, Mail takes w1 with a score of 3 and
// Notes is left with w2 at 0, yet the result is sorted by placement index.
TEST(WorkspaceMatcher, MatchingIsGreedyByScoreThenOrder) {
    struct Case {
        const char* name;
        std::vector<WindowPlacement> placements;
        std::vector<Candidate> candidates;
        // Each match holds the index of a placement and the id of the window given to it.
        std::vector<Match> expected;
    } cases[] = {
        {"untitled placements and windows still pair within the application",
         {placement("app", nullptr), placement("other", "Doc")},
         {{"w1", "other", std::nullopt}, {"w2", "app", some("Doc")}},
         {{0, "w2"}, {1, "w1"}}},
        {"the better title wins the only window",
         {placement("app", "Draft"), placement("app", "Report")},
         {{"w1", "app", some("Report")}},
         {{1, "w1"}}},
        {"equal scores: the earlier placement wins",
         {placement("app", "A"), placement("app", "B")},
         {{"w1", "app", some("C")}},
         {{0, "w1"}}},
        {"equal scores: the earlier window is taken",
         {placement("app", "A")},
         {{"w1", "app", some("X")}, {"w2", "app", some("Y")}},
         {{0, "w1"}}},
        {"bundle identifiers differing in case never pair",
         {placement("com.app", "A")},
         {{"w1", "com.App", some("A")}},
         {}},
        {"listed by placement although the later one was paired first",
         {placement("app", "Notes"), placement("app", "Mail")},
         {{"w1", "app", some("Mail")}, {"w2", "app", some("Calendar")}},
         {{0, "w2"}, {1, "w1"}}},
        {"extra windows stay unpaired",
         {placement("app", "A")},
         {{"w1", "app", some("B")}, {"w2", "app", some("A")}, {"w3", "app", some("A")}},
         {{0, "w2"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkspaceMatcher::match(c.placements, c.candidates), c.expected) << c.name;
}

// The id decides first, whatever the name says, then a name borne by exactly one display, then the
// main display, then the first in the list. The hint's own main flag does not steer the choice:
// the last case sets it and still gets "C", the first area listed.
TEST(WorkspaceMatcher, DisplayResolution) {
    const auto left = area("A", "Studio", false);
    const auto main = area("M", "Built-in", true);
    const auto right = area("B", "Studio", false);
    const auto dell = area("C", "Dell", false);
    struct Case {
        const char* name;
        std::optional<DisplayHint> hint;
        std::vector<DisplayArea> areas;
        std::optional<std::string> expected;
    } cases[] = {
        {"no hint: main", std::nullopt, {left, main}, "M"},
        {"no hint, no main: first", std::nullopt, {left, dell}, "A"},
        {"no hint, no areas", std::nullopt, {}, std::nullopt},
        {"hint, no areas", DisplayHint{"A", "Studio", true}, {}, std::nullopt},
        {"by id even when renamed", DisplayHint{"B", "Old name", false}, {left, main, right}, "B"},
        {"gone id, unique name", DisplayHint{"X", "Dell", false}, {main, dell}, "C"},
        {"gone id, shared name: main", DisplayHint{"X", "Studio", false}, {left, right, main}, "M"},
        {"gone id, unknown name, no main: first", DisplayHint{"X", "Y", true}, {dell, left}, "C"},
    };
    for (const auto& c : cases) {
        const auto found = WorkspaceMatcher::display(c.hint, c.areas);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.name;
    }
}

// Zero placed is a failure even when there was nothing to place, so 0 of 0 must not pass as
// success merely because both counts are equal.
TEST(WorkspaceRestoreReport, OutcomeFromPlacedAndTotal) {
    using O = WorkspaceRestoreReport::Outcome;
    struct Case {
        int placed, total;
        O outcome;
    } cases[] = {{3, 3, O::success}, {0, 0, O::failed}, {1, 3, O::partial}, {0, 3, O::failed}};
    for (const auto& c : cases) {
        const WorkspaceRestoreReport report{c.placed, c.total, {"Mail"}, 2};
        EXPECT_EQ(report.outcome(), c.outcome) << c.placed << "/" << c.total;
    }
    EXPECT_EQ(fromString<O>("partial"), O::partial);
    // Parsing is case-sensitive and gives no value for unknown text.
    EXPECT_EQ(fromString<O>("Success"), std::nullopt);
}

// Applications are told apart by bundle identifier. The first window of each supplies name and
// path, so "Later name" from the third window is ignored.
TEST(WorkspaceSnapshot, AppsInOrderOfFirstAppearance) {
    WorkspaceSnapshot s;
    s.windows = {placement("b", "1"), placement("a", "2"), placement("b", "3")};
    s.windows[0].appName = "Bee";
    s.windows[0].appPath = "/Applications/Bee.app";
    s.windows[2].appName = "Later name";
    EXPECT_EQ(s.apps(), (std::vector<WorkspaceSnapshot::App>{{"b", "Bee", "/Applications/Bee.app"},
                                                             {"a", "a", std::nullopt}}));
}

TEST(WorkspaceSnapshot, StoredFormRoundTripsAndOmitsAbsentMembers) {
    WorkspaceSnapshot s{Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e").value(), "Morning",
                        Date::fromUnix(1740816000), {placement("com.mail", nullptr), placement("com.notes", "Todo")}};
    s.windows[1].appPath = "/Applications/Notes.app";
    s.windows[1].display = DisplayHint{"UUID-1", "Studio", true};
    s.windows[1].minimized = true;

    const Json json = WorkspaceSnapshot::listToJson({s});
    // Identifiers are written in upper case although this one was parsed from lower case; both
    // spellings must read back as the same id for the final comparison to hold.
    EXPECT_EQ(json[0]["id"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(json[0]["createdAt"], "2025-03-01T08:00:00Z");
    // An absent optional member is left out of the object, not written as null.
    EXPECT_FALSE(json[0]["windows"][0].contains("titleHint"));
    EXPECT_FALSE(json[0]["windows"][0].contains("appPath"));
    EXPECT_FALSE(json[0]["windows"][0].contains("display"));
    const auto back = WorkspaceSnapshot::listFromJson(*CollectionJson::decode(CollectionJson::encode(json)));
    EXPECT_EQ(back, std::vector<WorkspaceSnapshot>{s});
}

// One faulty placement makes the whole list unreadable, so a caller gets either all snapshots or
// none. Unlike the window rules, an optional member of the wrong type is an error here too.
TEST(WorkspaceSnapshot, DecodingIsStrictAndFailsTheWholeList) {
    // Ends inside the open "windows" array, so that the caller can add placements and close the
    // brackets.
    const std::string good = R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"W","createdAt":"2025-03-01T08:00:00Z","windows":[)";
    const std::string frame = R"("frame":{"x":0,"y":0,"width":1,"height":1})";
    // The first snapshot is valid and empty, and the tested members go into the second. A refused
    // list therefore shows that a good entry does not survive a bad one beside it.
    const auto list = [&](const std::string& placementMembers) {
        return "[" + good + "]}," + good + "{" + placementMembers + "}]}]";
    };
    const std::string required = R"("bundleID":"b","appName":"B","minimized":false,)" + frame;

    // For optional members null means the same as absent, and unknown members such as "extra" are
    // ignored.
    const auto read = readList(list(required + R"(,"titleHint":null,"appPath":null,"display":null,"extra":1)"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].windows.at(0).titleHint, std::nullopt);
    EXPECT_EQ((*read)[1].windows.at(0).display, std::nullopt);

    // Each text differs from an accepted placement in one point, named beside it; the last has a
    // frame without a height.
    for (const std::string& bad : {
             list(R"("bundleID":"b","appName":"B",)" + frame),                  // no "minimized"
             list(R"("bundleID":"b","appName":"B","minimized":0,)" + frame),    // not a flag
             list(required + R"(,"titleHint":7)"),                              // optional, wrong type
             list(required + R"(,"display":{"id":"d","name":"D"})"),            // hint without isMain
             list(R"("bundleID":"b","appName":"B","minimized":false,"frame":{"x":0,"y":0,"width":1})"),
         })
        EXPECT_EQ(readList(bad), std::nullopt) << bad;
    // Here the snapshot itself is at fault: an invalid id, a date with fractional seconds, a date
    // given as a number, a missing name, and an object where a list is expected.
    for (const char* bad : {
             R"([{"id":"not-a-uuid","name":"W","createdAt":"2025-03-01T08:00:00Z","windows":[]}])",
             R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"W","createdAt":"2025-03-01T08:00:00.5Z","windows":[]}])",
             R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"W","createdAt":762508800,"windows":[]}])",
             R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdAt":"2025-03-01T08:00:00Z","windows":[]}])",
             R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})",
         })
        EXPECT_EQ(readList(bad), std::nullopt) << bad;
}
