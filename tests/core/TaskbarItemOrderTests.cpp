#include <gtest/gtest.h>

#include <algorithm>

#include "core/OrderTracker.h"
#include "core/TaskbarItem.h"

using namespace tamsel;

namespace {

// Keys sorted by their ranks, as the item-list builder sorts.
std::vector<std::string> order(OrderTracker& tracker, std::vector<std::string> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const auto& a, const auto& b) { return tracker.rank(a) < tracker.rank(b); });
    return keys;
}

OrderTracker abc() {
    OrderTracker t;
    t.rank("a");
    t.rank("b");
    t.rank("c");
    return t;
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(OrderTracker, RanksInOrderOfFirstUse) {
    OrderTracker t;
    EXPECT_EQ(t.rank("app:a"), 1.0);
    EXPECT_EQ(t.rank("app:b"), 2.0);
    EXPECT_EQ(t.rank("win:1"), 3.0);
    EXPECT_EQ(t.rank("app:a"), 1.0);
    EXPECT_EQ(t.next(), 3.0);
    EXPECT_EQ(t.count(), 3u);
}

TEST(OrderTracker, WorkedExample) {
    OrderTracker t = abc();
    t.move("c", "b");
    EXPECT_EQ(t.ranks().at("c"), 1.5);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"a", "c", "b"}));
    t.move("a", "c");
    EXPECT_EQ(t.ranks().at("a"), 1.25);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"a", "c", "b"}));
    EXPECT_EQ(t.next(), 3.0);
}

TEST(OrderTracker, Moves) {
    struct Case {
        const char* what;
        const char* key;
        std::optional<std::string_view> target;
        double rank;
        double next;
        Keys order;
    } cases[] = {
        {"no target", "a", std::nullopt, 4.0, 4.0, {"b", "c", "a"}},
        {"unranked target", "a", "zzz", 4.0, 4.0, {"b", "c", "a"}},
        {"before the first", "c", "a", 0.5, 3.0, {"c", "a", "b"}},
        {"before its follower", "a", "b", 1.5, 3.0, {"a", "b", "c"}},
        {"before itself", "b", "b", 1.5, 3.0, {"a", "b", "c"}},
        {"first before itself", "a", "a", 0.5, 3.0, {"a", "b", "c"}},
        {"new key", "d", "b", 1.5, 3.0, {"a", "d", "b", "c"}},
    };
    for (const auto& c : cases) {
        OrderTracker t = abc();
        t.move(c.key, c.target);
        EXPECT_EQ(t.ranks().at(c.key), c.rank) << c.what;
        EXPECT_EQ(t.next(), c.next) << c.what;
        Keys keys = {"a", "b", "c"};
        if (std::string_view(c.key) == "d") keys.push_back("d");
        EXPECT_EQ(order(t, keys), c.order) << c.what;
    }

    OrderTracker empty;
    empty.move("x", "y");
    EXPECT_EQ(empty.ranks().at("x"), 1.0);
    EXPECT_EQ(empty.next(), 1.0);

    // Repeated moves into one gap halve it without renumbering anything else.
    OrderTracker t = abc();
    t.move("c", "b");
    t.move("a", "b");
    EXPECT_EQ(t.ranks().at("a"), 1.75);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"c", "a", "b"}));
}

TEST(OrderTracker, PruneKeepsHandingOutLaterRanks) {
    OrderTracker t = abc();
    t.prune({"b", "zzz"});
    EXPECT_EQ(t.count(), 1u);
    EXPECT_EQ(t.ranks().at("b"), 2.0);
    t.prune({});
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.rank("a"), 4.0);
}

TEST(TaskbarItem, IdsAndEquality) {
    EXPECT_EQ(TaskbarItem::appItemID("com.a"), "app:com.a");
    EXPECT_EQ(TaskbarItem::appItemID("pid:42"), "app:pid:42");
    EXPECT_EQ(TaskbarItem::windowItemID("w7"), "win:w7");
    EXPECT_EQ(TaskbarItem::launcherItemID("com.a"), "ql:com.a");

    const WindowRecord w1{"w1", 1, "One", std::nullopt, false, false, std::nullopt, true, std::nullopt};
    const WindowRecord w2{"w2", 1, "Two", std::nullopt, false, false, std::nullopt, true, std::nullopt};
    const TaskbarItem item{"app:com.a", TaskbarItem::Kind::app, "com.a", "com.a", 1, "A", "/A.app", "A",
                           {w1, w2}, true, true, false};
    TaskbarItem active = item;
    active.isActive = true;
    EXPECT_NE(item, active);
    TaskbarItem swapped = item;
    std::swap(swapped.windows[0], swapped.windows[1]);
    EXPECT_NE(item, swapped);
    TaskbarItem noProcess = item;
    noProcess.processID.reset();
    EXPECT_NE(item, noProcess);
    EXPECT_EQ(item, (TaskbarItem{"app:com.a", TaskbarItem::Kind::app, "com.a", "com.a", 1, "A", "/A.app", "A",
                                 {w1, w2}, true, true, false}));
}
