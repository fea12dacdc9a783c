/*
 * Checks how lists of pinned applications and recent identifiers are edited, and how the records
 * for pins, running applications and windows compare, hash and convert to JSON. The list calls
 * return the resulting list, which the tests compare with the expected one. Where only order
 * matters a result is reduced to its identifiers; where path or name matters, whole records are
 * compared.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/Json.h"
#include "core/PinnedApp.h"
#include "core/PinnedApps.h"
#include "core/RecentList.h"
#include "core/RunningApp.h"
#include "core/WindowRecord.h"

using namespace tamsel;

namespace {

PinnedApp pinOf(const std::string& id) { return {id, "/Applications/" + id + ".app", id}; }

std::vector<PinnedApp> pinsOf(std::initializer_list<const char*> ids) {
    std::vector<PinnedApp> pins;
    for (const char* id : ids) pins.push_back(pinOf(id));
    return pins;
}

std::vector<std::string> idsOf(const std::vector<PinnedApp>& pins) {
    std::vector<std::string> ids;
    for (const auto& p : pins) ids.push_back(p.bundleID);
    return ids;
}

using Ids = std::vector<std::string>;

}  // namespace

// An absent position appends; others are clamped to the list, so -3 inserts at 0 and 5 on an empty
// list inserts at 0 too.
TEST(PinnedApps, PinClampsPositionAndRefusesDuplicates) {
    struct Case {
        std::vector<PinnedApp> list;
        std::optional<int> at;
        Ids expected;
    } cases[] = {
        {{}, 5, {"new"}},
        {pinsOf({"a", "b"}), -3, {"new", "a", "b"}},
        {pinsOf({"a", "b"}), std::nullopt, {"a", "b", "new"}},
        {pinsOf({"a", "b"}), 1, {"a", "new", "b"}},
        {pinsOf({"a", "b"}), 2, {"a", "b", "new"}},
    };
    for (const auto& c : cases) EXPECT_EQ(idsOf(PinnedApps::pin(pinOf("new"), c.list, c.at)), c.expected);

    // An identifier already pinned under another path and name keeps the old entry.
    const auto list = pinsOf({"a", "b"});
    EXPECT_EQ(PinnedApps::pin({"b", "/Other/B.app", "Other"}, list, 0), list);
}

TEST(PinnedApps, UnpinRemovesEveryCopy) {
    const std::vector<PinnedApp> shared = {pinOf("a"), pinOf("b"), {"a", "/x", "x"}, pinOf("c")};
    // Matching uses the identifier alone, so the copy with path /x goes too.
    EXPECT_EQ(idsOf(PinnedApps::unpin("a", shared)), (Ids{"b", "c"}));
    EXPECT_EQ(PinnedApps::unpin("zzz", shared), shared);
    EXPECT_TRUE(PinnedApps::unpin("a", {}).empty());
    // Identity is case-sensitive.
    EXPECT_EQ(PinnedApps::unpin("A", shared), shared);
}

// The target indexes the list after the pin is taken out: for a to 1, removal leaves b, c and
// inserting at 1 gives b, a, c. It is clamped to that shorter list, so 7 acts as 2 and -1 as 0.
TEST(PinnedApps, MoveCountsPositionsWithoutTheMovedPin) {
    struct Case {
        const char* id;
        int to;
        Ids expected;
    } cases[] = {
        {"a", 1, {"b", "a", "c"}},  {"a", 2, {"b", "c", "a"}}, {"a", 7, {"b", "c", "a"}},
        {"a", -1, {"a", "b", "c"}}, {"c", 0, {"c", "a", "b"}}, {"zzz", 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(PinnedApps::move(c.id, c.to, pinsOf({"a", "b", "c"}))), c.expected) << c.id << " to " << c.to;

    // Only the first pin of a shared identifier moves.
    const std::vector<PinnedApp> twice = {pinOf("a"), pinOf("b"), {"a", "/second", "second"}};
    const auto moved = PinnedApps::move("a", 2, twice);
    EXPECT_EQ(moved, (std::vector<PinnedApp>{pinOf("b"), {"a", "/second", "second"}, pinOf("a")}));
}

// The first process with the pin's bundle identifier decides. If it has no path, the pin keeps its
// old path and name, and the second process is not consulted.
TEST(PinnedApps, RefreshedTakesTheFirstRunningProcess) {
    const std::vector<PinnedApp> pins = {{"com.a", "/old/A.app", "Old A"}, {"com.b", "/B.app", "B"}};
    struct Case {
        const char* what;
        std::vector<RunningApp> running;
        std::vector<PinnedApp> expected;
    } cases[] = {
        {"not running", {{1, "com.other", "Other", "/Other.app", false, false}}, pins},
        {"new path and name",
         {{1, "com.a", "New A", "/new/A.app", false, false}},
         {{"com.a", "/new/A.app", "New A"}, pins[1]}},
        {"first process has no bundle path",
         {{1, "com.a", "A1", std::nullopt, false, false}, {2, "com.a", "A2", "/A2.app", false, false}},
         pins},
        {"process without bundle id",
         {{1, std::nullopt, "com.a", "/x.app", false, false}},
         pins},
    };
    for (const auto& c : cases) EXPECT_EQ(PinnedApps::refreshed(pins, c.running), c.expected) << c.what;
}

// The added entry goes to the front, its older copies are dropped, and only then is the list cut
// to the limit. Cutting a, b, a, c, a to 3 before dropping the copies would lose c.
TEST(RecentList, Adding) {
    const Ids list = {"b", "a", "c", "a"};
    EXPECT_EQ(RecentList::adding("a", list, 3), (Ids{"a", "b", "c"}));
    EXPECT_EQ(RecentList::adding("a", list, 12), (Ids{"a", "b", "c"}));
    EXPECT_EQ(RecentList::adding("d", list, 3), (Ids{"d", "b", "a"}));
    EXPECT_TRUE(RecentList::adding("a", list, 0).empty());
    EXPECT_TRUE(RecentList::adding("a", list, -2).empty());
    EXPECT_EQ(RecentList::adding("a", {}, 12), (Ids{"a"}));
}

TEST(Records, AppKeyAndEquality) {
    // The key is the bundle identifier when one is present, and pid: with the process id
    // otherwise.
    EXPECT_EQ((RunningApp{501, std::nullopt, "x", std::nullopt, false, false}.appKey()), "pid:501");
    EXPECT_EQ((RunningApp{501, "com.apple.finder", "Finder", std::nullopt, false, false}.appKey()), "com.apple.finder");
    // An empty bundle identifier is still an identifier.
    EXPECT_EQ((RunningApp{7, "", "x", std::nullopt, false, false}.appKey()), "");

    const RunningApp app{1, "com.a", "A", "/A.app", true, false};
    RunningApp other = app;
    other.bundlePath.reset();
    EXPECT_NE(app, other);

    const WindowRecord window{"w1", 1, "Title", Rect{0, 0, 100, 50}, false, true, "d1", true, "/doc.txt"};
    WindowRecord noFrame = window;
    noFrame.frame.reset();
    EXPECT_NE(window, noFrame);
    EXPECT_EQ(window, (WindowRecord{"w1", 1, "Title", Rect{0, 0, 100, 50}, false, true, "d1", true, "/doc.txt"}));
    WindowRecord moved = window;
    moved.frame->origin.x = 1;
    EXPECT_NE(window, moved);
    WindowRecord noDocument = window;
    noDocument.documentPath.reset();
    EXPECT_NE(window, noDocument);
}

TEST(PinnedApp, JsonFormAndHashing) {
    const PinnedApp app{"com.a", "/Applications/A.app", "A"};
    // The text is compared literally, so the order of the keys is part of what is checked.
    EXPECT_EQ(DefaultsJson::encode(app.toJson()), R"({"bundleID":"com.a","path":"/Applications/A.app","name":"A"})");
    EXPECT_EQ(PinnedApp::fromJson(app.toJson()), app);
    EXPECT_EQ(PinnedApp::fromJson(Json(app.toJson())), app);

    // The repeated app collapses and the one with another path stays, giving 2; that needs equal
    // pins to hash alike and the path to count in equality.
    std::unordered_set<PinnedApp> set = {app, app, {"com.a", "/other", "A"}};
    EXPECT_EQ(set.size(), 2u);
}

// One bad element, with a missing, null or wrongly typed field, voids the entire list rather than
// being skipped. Unknown keys are ignored, and an empty array gives a present but empty list, not
// an absent one.
TEST(PinnedApp, ListDecodingFailsAsAWhole) {
    const std::string good = R"({"bundleID":"com.a","path":"/A.app","name":"A"})";
    struct Case {
        std::string json;
        std::optional<Ids> expected;
    } cases[] = {
        {"[]", Ids{}},
        {"[" + good + R"(,{"bundleID":"com.b","path":"/B.app","name":"B","extra":[1]}])", Ids{"com.a", "com.b"}},
        {"[" + good + R"(,{"bundleID":"com.b","name":"B"}])", std::nullopt},
        {"[" + good + R"(,{"bundleID":"com.b","path":null,"name":"B"}])", std::nullopt},
        {"[" + good + R"(,{"bundleID":"com.b","path":"/B.app","name":3}])", std::nullopt},
        {"[" + good + ",\"com.b\"]", std::nullopt},
        {good, std::nullopt},
    };
    for (const auto& c : cases) {
        // The table's texts are all well-formed JSON, so the decoders' results can be dereferenced
        // and an absent list comes from listFromJson itself.
        const auto ordered = PinnedApp::listFromJson(*DefaultsJson::decode(c.json));
        const auto sorted = PinnedApp::listFromJson(*CollectionJson::decode(c.json));
        EXPECT_EQ(ordered.has_value(), c.expected.has_value()) << c.json;
        EXPECT_EQ(sorted.has_value(), c.expected.has_value()) << c.json;
        if (ordered && c.expected) {
            EXPECT_EQ(idsOf(*ordered), *c.expected);
        }
    }
    const std::vector<PinnedApp> list = {pinOf("x"), pinOf("y")};
    EXPECT_EQ(PinnedApp::listFromJson(PinnedApp::listToJson(list)), list);
}
