#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/TaskbarItem.h"

using namespace tamsel;

namespace {

WindowRecord window(std::string id, std::string title) {
    WindowRecord w;
    w.id = std::move(id);
    w.title = std::move(title);
    return w;
}

}  // namespace

TEST(TaskbarItem, CopiesShareTheirWindowsUntilOneChanges) {
    TaskbarItem item;
    item.windows = {window("w1", "One"), window("w2", "Two")};
    TaskbarItem copy = item;
    EXPECT_TRUE(copy.windows.sharesWith(item.windows));

    // Changing the copy's windows leaves the original's alone, through every way of changing.
    copy.windows.edit()[0].title = "Changed";
    EXPECT_FALSE(copy.windows.sharesWith(item.windows));
    EXPECT_EQ(item.windows[0].title, "One");
    EXPECT_NE(copy, item);

    TaskbarItem pushed = item;
    pushed.windows.push_back(window("w3", "Three"));
    EXPECT_EQ(item.windows.size(), 2u);
    EXPECT_EQ(pushed.windows.size(), 3u);

    // Equal windows in lists of their own compare equal; an empty list equals no list.
    TaskbarItem rebuilt = item;
    rebuilt.windows = std::vector<WindowRecord>(item.windows.begin(), item.windows.end());
    EXPECT_FALSE(rebuilt.windows.sharesWith(item.windows));
    EXPECT_EQ(rebuilt, item);
    TaskbarItem none;
    none.windows = std::vector<WindowRecord>{};
    EXPECT_EQ(none, TaskbarItem{});
    EXPECT_TRUE(none.windows.empty());
}

namespace {

std::vector<WindowRecord> generation(size_t count, const std::string& title) {
    std::vector<WindowRecord> list;
    for (size_t i = 0; i < count; ++i) list.push_back(window("w" + std::to_string(i), title + std::to_string(i)));
    return list;
}

std::vector<const WindowRecord*> pointers(const std::vector<WindowRecord>& list) {
    std::vector<const WindowRecord*> out;
    for (const WindowRecord& w : list) out.push_back(&w);
    return out;
}

}  // namespace

// A list followed by another, which is followed in turn, may give its storage to the third only
// once nothing holds it: every list still held keeps its windows.
TEST(TaskbarItem, FollowingListsNeverChangeOneStillHeld) {
    struct Case {
        const char* what;
        size_t first, second, third;
        bool firstHeld;
    } cases[] = {
        {"same length, first let go", 3, 3, 3, false},
        {"same length, first held", 3, 3, 3, true},
        {"growing", 1, 3, 5, false},
        {"shrinking, first held", 5, 3, 1, true},
        {"shrinking", 5, 3, 1, false},
        {"through none", 3, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = generation(c.first, "A"), b = generation(c.second, "B"), d = generation(c.third, "D");
        std::optional<WindowList> first = WindowList(a);
        const WindowRecord* firstStorage = first->empty() ? nullptr : &first->front();
        const std::optional<WindowList> held = c.firstHeld ? first : std::nullopt;
        const WindowList second = first->followedBy(pointers(b));
        first.reset();
        const WindowList third = second.followedBy(pointers(d));
        EXPECT_EQ(third.get(), d);
        EXPECT_EQ(second.get(), b);
        if (held) {
            EXPECT_EQ(held->get(), a);
        }
        // Let go, its storage is what the third list is made in.
        if (!c.firstHeld && c.first == c.third && c.second > 0) {
            EXPECT_EQ(&third.front(), firstStorage);
        }
    }

    // One list followed twice: neither follower may take what the other still holds.
    WindowList root(generation(2, "A"));
    const WindowList left = root.followedBy(pointers(generation(2, "L")));
    const WindowList right = root.followedBy(pointers(generation(2, "R")));
    root = {};
    const WindowList next = left.followedBy(pointers(generation(2, "N")));
    EXPECT_EQ(right.get(), generation(2, "R"));
    EXPECT_EQ(left.get(), generation(2, "L"));
    EXPECT_EQ(next.get(), generation(2, "N"));
}

// Revisions spare comparing and copying only windows known equal: the same nonzero revision.
// Any other window is compared and copied whole.
TEST(TaskbarItem, ListsTrustOnlyEqualRevisions) {
    const auto on = [](WindowRecord w, const char* display, const char* title) {
        w.displayID = display;
        w.title = title;
        return w;
    };
    const WindowRecord base = window("w1", "One");
    struct Case {
        const char* what;
        uint64_t heldRevision, givenRevision;
        WindowRecord held, given;
        bool holds;
    } cases[] = {
        {"same revision and display", 7, 7, on(base, "A", "One"), on(base, "A", "One"), true},
        {"other revision, other display", 7, 8, on(base, "A", "One"), on(base, "B", "One"), false},
        {"other revision, equal record", 7, 8, on(base, "A", "One"), on(base, "A", "One"), true},
        {"other revision, other title", 7, 8, on(base, "A", "One"), on(base, "A", "Two"), false},
        {"unknown revisions", 0, 0, on(base, "A", "One"), on(base, "A", "Two"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<const WindowRecord*> held{&c.held}, given{&c.given};
        const std::vector<uint64_t> heldRevisions{c.heldRevision}, givenRevisions{c.givenRevision};
        const WindowList list = WindowList::of(held, heldRevisions);
        EXPECT_EQ(list.holds(given, givenRevisions), c.holds);
        // Revisions that do not match the windows in number count as none.
        EXPECT_EQ(list.holds(given, std::vector<uint64_t>{c.givenRevision, 1}), c.held == c.given);

        // A list followed twice lends its storage to the third, which holds the given windows
        // whatever the first one held there.
        std::optional<WindowList> first = WindowList::of(held, heldRevisions);
        const WindowRecord* storage = &first->front();
        const WindowRecord other = on(base, "C", "Three");
        const WindowList second = first->followedBy(std::vector<const WindowRecord*>{&other}, std::vector<uint64_t>{9});
        first.reset();
        const WindowList third = second.followedBy(given, givenRevisions);
        EXPECT_EQ(&third.front(), storage);
        EXPECT_EQ(third.get(), std::vector<WindowRecord>{c.given});
        EXPECT_EQ(second.get(), std::vector<WindowRecord>{other});
    }
}
