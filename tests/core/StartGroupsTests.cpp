/*
 * Exercises the operations on an ordered list of groups of pinned applications, from naming and
 * moving to the stored JSON form. An operation takes the list and returns a new one, so a test can
 * compare the result with the list it passed in, and a call that has nothing to act on must give
 * back an equal list. The helpers build groups with predictable ids, paths and names, and layout
 * reduces a result to short strings. Decoding returns the groups together with a flag that tells
 * whether something was lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StartGroups.h"

using namespace tamsel;

namespace {

// Puts n into the last byte, where the ids lambda below reads it back. The cast keeps only the low
// eight bits, so numbers must stay within 0 to 255 to be distinct: 300 would give the same id as
// 44.
Uuid uuid(int n) {
    Uuid u;
    u.bytes[15] = static_cast<uint8_t>(n);
    return u;
}

// app("a") has the bundle identifier com.example.a; the tests that pass an identifier to moveApp
// or removeApp spell out the same prefix.
PinnedApp app(const std::string& id) { return {"com.example." + id, "/Applications/" + id + ".app", id}; }

// The group starts expanded: the closing false is isCollapsed.
StartGroup group(int n, std::vector<std::string> apps = {}, std::string name = "") {
    StartGroup g{uuid(n), std::move(name), {}, false};
    for (const auto& a : apps) g.apps.push_back(app(a));
    return g;
}

// Each group as its applications' short names: {"a b", "c"}.
std::vector<std::string> layout(const std::vector<StartGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) {
        std::string apps;
        // The space is added only once a name stands before it, so an empty group shows as "" and
        // still keeps its place in the result.
        for (const auto& a : g.apps) apps += (apps.empty() ? "" : " ") + a.name;
        out.push_back(apps);
    }
    return out;
}

// Numbers start at 0, so manyApps(36, "x") ends with x35.
std::vector<std::string> manyApps(int count, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

TEST(StartGroups, UniqueName) {
    struct Case { std::vector<std::string> names; const char* expected; };
    // A free name is taken as it is; otherwise the lowest free number from 2 up is appended. Gaps
    // are filled, so "Group" and "Group 3" lead to "Group 2".
    const Case cases[] = {
        {{}, "Group"},
        {{"Group"}, "Group 2"},
        {{"Group", "Group 2"}, "Group 3"},
        {{"Group 2"}, "Group"},
        {{"Group", "Group 3"}, "Group 2"},
        {{"group"}, "Group"},  // exact comparison
    };
    for (const auto& c : cases) {
        std::vector<StartGroup> groups;
        for (const auto& name : c.names) groups.push_back(group(static_cast<int>(groups.size()), {}, name));
        EXPECT_EQ(StartGroups::uniqueName("Group", groups), c.expected);
    }
}

TEST(StartGroups, AddGroupTakesItsAppsFromOtherGroupsAndKeepsTheCaps) {
    const std::vector<StartGroup> groups = {group(1, {"a", "b"}), group(2, {"c"})};
    // b is in group 1 and is named twice in the new group. It leaves group 1, and of the two
    // mentions the later one counts, which gives "d b" and not "b d".
    const auto added = StartGroups::addGroup(group(3, {"b", "d", "b"}, "New"), groups);
    EXPECT_EQ(layout(added), (std::vector<std::string>{"a", "c", "d b"}));
    EXPECT_EQ(added.back().name, "New");

    // Of the 40 applications offered, the first 36 stay, x0 to x35; the rest are dropped and the
    // group is still added.
    const auto big = StartGroups::addGroup(group(3, manyApps(40, "x")), groups);
    EXPECT_EQ(big.back().apps.size(), StartGroups::maxAppsPerGroup);
    EXPECT_EQ(big.back().apps.back().name, "x35");

    std::vector<StartGroup> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(group(i, {"a" + std::to_string(i)}));
    // With twelve groups the list is full. The refusal must come before a0 is taken out of its old
    // group, or the lists would differ.
    EXPECT_EQ(StartGroups::addGroup(group(20, {"a0"}), twelve), twelve);
}

TEST(StartGroups, AddApp) {
    // Group 3 holds 36 applications, the most a group may have, so it serves as the full group.
    const std::vector<StartGroup> groups = {group(1, {"a", "b", "c"}), group(2, {"d"}), group(3, manyApps(36, "x"))};
    // index is the wanted place in the target group. No value appends, and one out of range is
    // held to the nearest end: 99 goes last, -5 goes first.
    struct Case { const char* what; const char* app; int group; std::optional<int> index; std::vector<std::string> layout; };
    const Case cases[] = {
        {"appends", "e", 2, std::nullopt, {"a b c", "d e", ""}},
        {"moves from another group", "b", 2, std::nullopt, {"a c", "d b", ""}},
        {"reorders in place", "c", 1, 0, {"c a b", "d", ""}},
        {"index beyond the end appends", "e", 1, 99, {"a b c e", "d", ""}},
        {"negative index inserts first", "e", 1, -5, {"e a b c", "d", ""}},
        {"unknown group", "e", 9, std::nullopt, {"a b c", "d", ""}},
        {"full group refuses a newcomer, which stays put", "a", 3, 0, {"a b c", "d", ""}},
    };
    for (const auto& c : cases) {
        const auto result = StartGroups::addApp(app(c.app), uuid(c.group), groups, c.index);
        auto shown = layout(result);
        shown[2] = "";  // the full group is checked below
        EXPECT_EQ(shown, c.layout) << c.what;
        // Checked in every case, so a refused newcomer may not push out an application that was
        // already there.
        EXPECT_EQ(result[2].apps.size(), 36u) << c.what;
    }
    // A full group still reorders what it holds.
    const auto reordered = StartGroups::addApp(app("x35"), uuid(3), groups, 0);
    // x35 is already a member, so the move adds nothing to the count and the cap does not block
    // it.
    EXPECT_EQ(reordered[2].apps.front().name, "x35");
    EXPECT_EQ(reordered[2].apps.size(), 36u);
    // The application's fields come along unchanged.
    const PinnedApp renamed{"com.example.d", "/Other/D.app", "Dee"};
    // The fixture holds d in group 2 under another path and name. What lands in group 1 is the
    // value passed in, not the stored entry.
    EXPECT_EQ(StartGroups::addApp(renamed, uuid(1), groups)[0].apps.back(), renamed);
}

TEST(StartGroups, MovesStopAtTheEnds) {
    const std::vector<StartGroup> groups = {group(1, {"a", "b", "c"}), group(2, {"d"}), group(3)};
    struct Case { const char* bundle; int offset; const char* order; };
    // The new place is the old one plus the offset, held within the list: a at 0 moved by 99 stops
    // at 2, which gives "b c a". The unknown z leaves the order alone.
    const Case appMoves[] = {
        {"a", -1, "a b c"}, {"c", 1, "a b c"}, {"a", 1, "b a c"}, {"b", -1, "b a c"}, {"a", 99, "b c a"},
        {"c", -99, "c a b"}, {"z", 1, "a b c"},
    };
    for (const auto& c : appMoves)
        EXPECT_EQ(layout(StartGroups::moveApp("com.example." + std::string(c.bundle), uuid(1), c.offset, groups))[0],
                  c.order)
            << c.bundle << " " << c.offset;
    EXPECT_EQ(StartGroups::moveApp("com.example.a", uuid(9), 1, groups), groups);

    auto ids = [](const std::vector<StartGroup>& gs) {
        std::vector<int> out;
        for (const auto& g : gs) out.push_back(g.id.bytes[15]);
        return out;
    };
    struct GroupCase { int id; int offset; std::vector<int> order; };
    // The extreme offsets must act like any other that is too large: group 1 goes last and group 3
    // goes first, with no wrap-around on the way.
    const GroupCase groupMoves[] = {
        {1, -1, {1, 2, 3}}, {3, 1, {1, 2, 3}}, {1, 1, {2, 1, 3}}, {3, -1, {1, 3, 2}},
        {1, INT32_MAX, {2, 3, 1}}, {3, INT32_MIN, {3, 1, 2}}, {9, 1, {1, 2, 3}},
    };
    for (const auto& c : groupMoves)
        EXPECT_EQ(ids(StartGroups::moveGroup(uuid(c.id), c.offset, groups)), c.order) << c.id << " " << c.offset;
}

TEST(StartGroups, RenameTrimsAndCutsToFortyCharacters) {
    const std::vector<StartGroup> groups = {group(1, {}, "Old"), group(2, {}, "Other")};
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "e\xCC\x81";  // decomposed é: two code points, one character
    struct Case { std::string name; std::string expected; };
    // A name of nothing but white space counts as empty and keeps the old one. Each é takes three
    // bytes in UTF-8, so forty characters are 120 of the 150 bytes; a cut after forty code points
    // would leave only 60.
    const Case cases[] = {
        {"  Work \n", "Work"},
        {" \t\n ", "Old"},
        {"", "Old"},
        {fifty, fifty.substr(0, 40 * 3)},
        {std::string(50, 'w'), std::string(40, 'w')},
    };
    for (const auto& c : cases) {
        const auto renamed = StartGroups::renameGroup(uuid(1), c.name, groups);
        EXPECT_EQ(renamed[0].name, c.expected) << c.name;
        EXPECT_EQ(renamed[1].name, "Other");
    }
    EXPECT_EQ(StartGroups::renameGroup(uuid(9), "Work", groups), groups);
}

TEST(StartGroups, RemoveCollapseDeleteAndRefresh) {
    const std::vector<StartGroup> groups = {group(1, {"a", "b"}), group(2, {"c"})};
    EXPECT_EQ(layout(StartGroups::removeApp("com.example.a", uuid(1), groups)), (std::vector<std::string>{"b", "c"}));
    // a belongs to group 1, so removing it from group 2 changes nothing: the search stays within
    // the group that was named.
    EXPECT_EQ(StartGroups::removeApp("com.example.a", uuid(2), groups), groups);

    const auto collapsed = StartGroups::setCollapsed(uuid(2), true, groups);
    EXPECT_FALSE(collapsed[0].isCollapsed);
    EXPECT_TRUE(collapsed[1].isCollapsed);
    EXPECT_EQ(StartGroups::setCollapsed(uuid(9), true, groups), groups);

    EXPECT_EQ(layout(StartGroups::deleteGroup(uuid(1), groups)), (std::vector<std::string>{"c"}));
    EXPECT_EQ(StartGroups::deleteGroup(uuid(9), groups), groups);

    // Only c is running. Its pinned entry is found by bundle identifier and takes over the new
    // path and name, while group 1, with nothing running, must stay as it was.
    const std::vector<RunningApp> running = {{42, "com.example.c", "Cee 2", "/Other/Cee 2.app", false, false}};
    const auto refreshed = StartGroups::refreshApps(running, groups);
    EXPECT_EQ(refreshed[1].apps[0], (PinnedApp{"com.example.c", "/Other/Cee 2.app", "Cee 2"}));
    EXPECT_EQ(refreshed[0], groups[0]);
}

TEST(StartGroups, StoredFormRoundTrips) {
    StartGroup g = group(1, {"a"}, "Work");
    g.id = *Uuid::parse("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9");
    g.isCollapsed = true;
    const std::vector<StartGroup> groups = {g, group(2)};
    const std::string stored = StartGroups::encode(groups);
    // Cuts out the first group: "},{" first occurs between the two groups, and the added 1 keeps
    // the closing brace. This needs g to hold a single application, since a second one would put
    // the same characters inside its apps.
    EXPECT_EQ(stored.substr(0, stored.find("},{") + 1),
              R"([{"id":"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9","name":"Work",)"
              R"("apps":[{"bundleID":"com.example.a","path":"/Applications/a.app","name":"a"}],"isCollapsed":true})");
    const auto decoded = StartGroups::decode(stored);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.groups, groups);
}

TEST(StartGroups, DecodeKeepsTheReadableGroups) {
    // The second entry has no id and the third has one that does not parse, so both are dropped
    // and complete turns false. The first has only an id, in lower case, and gets default values;
    // the fourth survives despite its extra key.
    const auto decoded = StartGroups::decode(R"([
        {"id": "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"},
        {"name": "No id", "apps": []},
        {"id": "not-a-uuid", "name": "Bad id"},
        {"id": "00000000-0000-0000-0000-000000000002", "name": "Kept", "isCollapsed": true, "extra": 1}
    ])");
    EXPECT_FALSE(decoded.complete);
    ASSERT_EQ(decoded.groups.size(), 2u);
    EXPECT_EQ(decoded.groups[0], (StartGroup{*Uuid::parse("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"), "", {}, false}));
    EXPECT_EQ(decoded.groups[1].name, "Kept");
    EXPECT_TRUE(decoded.groups[1].isCollapsed);

    // Optional keys of the wrong form read as empty, and the loss is reported.
    struct Case { const char* stored; bool complete; };
    // A missing key is no loss, so an id alone reads as complete. A key with the wrong type is
    // one, and so is an application entry without path and name.
    const Case cases[] = {
        {R"([{"id": "00000000-0000-0000-0000-000000000001"}])", true},
        {R"([{"id": "00000000-0000-0000-0000-000000000001", "name": 7}])", false},
        {R"([{"id": "00000000-0000-0000-0000-000000000001", "isCollapsed": 1}])", false},
        {R"([{"id": "00000000-0000-0000-0000-000000000001", "apps": [{"bundleID": "x"}]}])", false},
        {"{}", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        const auto result = StartGroups::decode(c.stored);
        EXPECT_EQ(result.complete, c.complete) << c.stored;
        // Whatever groups come back must hold the default values, so a malformed value is never
        // half taken over.
        for (const auto& g : result.groups) {
            EXPECT_EQ(g.name, "");
            EXPECT_TRUE(g.apps.empty());
            EXPECT_FALSE(g.isCollapsed);
        }
    }
}
