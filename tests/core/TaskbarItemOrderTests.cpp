/*
 * Checks that OrderTracker gives keys lasting places and that TaskbarItem has the ids and the
 * equality that the rest relies on. A key gets a rank the first time it is asked for, a move puts
 * it between two existing ranks, and pruning forgets keys without handing their numbers out again.
 * The longest test drives two trackers through the same changes, one asked through runs and one
 * key by key, and expects equal ranks throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/OrderTracker.h"
#include "core/TaskbarItem.h"

using namespace tamsel;

namespace {

// Keys sorted by their ranks, as the item-list builder sorts.
std::vector<std::string> order(OrderTracker& tracker, std::vector<std::string> keys) {
    // Asking for a rank gives an unknown key one, so a key not ranked before would get its place
    // from the moment the sort first compares it. The tests rank or move their keys beforehand.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const auto& a, const auto& b) { return tracker.rank(a) < tracker.rank(b); });
    return keys;
}

// The common start: a, b and c at ranks 1, 2 and 3, with 3 as the last number handed out.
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
    // Asking again returns the old rank and uses up no number. As the next line shows, next() is
    // the last number given, not the one to come.
    EXPECT_EQ(t.rank("app:a"), 1.0);
    EXPECT_EQ(t.next(), 3.0);
    EXPECT_EQ(t.count(), 3u);
}

TEST(OrderTracker, WorkedExample) {
    OrderTracker t = abc();
    // A moved key takes the middle between its target and the rank below: (1 + 2) / 2 is 1.5, so
    // neither a nor b needs a new rank.
    t.move("c", "b");
    EXPECT_EQ(t.ranks().at("c"), 1.5);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"a", "c", "b"}));
    // The moved key's own old rank counts as the neighbour below: a stands at 1 and c at 1.5,
    // which gives 1.25 and leaves the order as it was.
    t.move("a", "c");
    EXPECT_EQ(t.ranks().at("a"), 1.25);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"a", "c", "b"}));
    EXPECT_EQ(t.next(), 3.0);
}

TEST(OrderTracker, Moves) {
    // A missing or unranked target sends the key to the end with a fresh number, so next() rises
    // to 4. The moves before a ranked target leave it at 3, even for a key that had no rank
    // before.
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
        // Just one row brings in a fourth key. Sorting it in the other rows would rank it there
        // and add it to their order.
        if (std::string_view(c.key) == "d") keys.push_back("d");
        EXPECT_EQ(order(t, keys), c.order) << c.what;
    }

    OrderTracker empty;
    // The unknown target gets no rank of its own: x takes number 1 and next() stays there.
    empty.move("x", "y");
    EXPECT_EQ(empty.ranks().at("x"), 1.0);
    EXPECT_EQ(empty.next(), 1.0);

    // Repeated moves into one gap halve it without renumbering anything else.
    OrderTracker t = abc();
    // This puts c at 1.5, so the gap below b is now 1.5 to 2 and the following move lands on 1.75.
    t.move("c", "b");
    t.move("a", "b");
    EXPECT_EQ(t.ranks().at("a"), 1.75);
    EXPECT_EQ(order(t, {"a", "b", "c"}), (Keys{"c", "a", "b"}));
}

TEST(OrderTracker, PruneKeepsHandingOutLaterRanks) {
    OrderTracker t = abc();
    // Pruning keeps what is both listed and ranked. The unknown "zzz" adds nothing, so the count
    // is 1 and not 2.
    t.prune({"b", "zzz"});
    EXPECT_EQ(t.count(), 1u);
    EXPECT_EQ(t.ranks().at("b"), 2.0);
    t.prune({});
    EXPECT_EQ(t.count(), 0u);
    // The numbers do not start over even when the tracker is empty, so a key that returns goes
    // behind whatever was ranked before it.
    EXPECT_EQ(t.rank("a"), 4.0);
}

// A run ranks as single lookups do, whatever changed since the run before it. Keys are split
// after their first colon into the prefix and the rest a run is asked with.
TEST(OrderTracker, RunsRankAsSingleLookups) {
    const auto ranked = [](OrderTracker& t, const Keys& keys) {
        std::vector<double> ranks;
        OrderTracker::Run run(t);
        for (const std::string& key : keys) {
            // Position and colon together form the prefix, so "app:pid:1" is asked as "app:" and
            // "pid:1". The second colon stays in the rest.
            const size_t colon = key.find(':') + 1;
            ranks.push_back(run.rank(std::string_view(key).substr(0, colon), std::string_view(key).substr(colon)));
        }
        return ranks;
    };
    using Change = std::function<void(OrderTracker&)>;
    // "app:x" and "win:x" differ in their prefix alone, so a run that compared just the rest would
    // mix them up.
    const Keys six = {"win:a", "win:b", "app:x", "win:x", "app:pid:1", "win:f"};
    const struct Step {
        const char* what;
        Change change;
        Keys keys;
    } steps[] = {
        {"first run", {}, six},
        {"same again", {}, six},
        {"the first ones only", {}, {"win:a", "win:b", "app:x"}},
        {"those and one new at the end", {}, {"win:a", "win:b", "app:x", "win:n"}},
        {"those again", {}, {"win:a", "win:b", "app:x", "win:n"}},
        {"one left out at the start", {}, {"win:b", "app:x", "win:n"}},
        {"one raised to the front", {}, {"win:f", "win:a", "win:b", "app:x", "win:x", "app:pid:1"}},
        {"same rest, other prefix next", {}, {"win:x", "app:x", "win:a", "app:pid:1", "win:b", "win:f"}},
        {"one added in the middle", {}, {"win:a", "win:b", "win:n", "app:x", "win:x", "app:pid:1", "win:f"}},
        {"some gone", [](OrderTracker& t) { t.prune({"win:a", "app:x", "win:f"}); }, {"win:a", "app:x", "win:f"}},
        {"gone ones back", {}, six},
        {"one moved", [](OrderTracker& t) { t.move("win:f", "win:a"); }, six},
        {"one moved to the end", [](OrderTracker& t) { t.move("win:a", "win:gone"); }, six},
        {"all gone", [](OrderTracker& t) { t.keepOnly([](std::string_view) { return false; }); }, {"win:p", "app:q"}},
        {"empty run", {}, {}},
        {"after an empty run", {}, {"app:q", "win:p"}},
    };
    // Both trackers live through all steps, so each step starts from the ranks that the earlier
    // ones left behind.
    OrderTracker t;
    OrderTracker single;
    for (const Step& step : steps) {
        if (step.change) {
            step.change(t);
            step.change(single);
        }
        std::vector<double> expected;
        // New keys get their numbers in the order they are asked for, so the single lookups must
        // follow the same order as the run.
        for (const std::string& key : step.keys) expected.push_back(single.rank(key));
        EXPECT_EQ(ranked(t, step.keys), expected) << step.what;
        // Comparing the whole maps also finds a key that a run ranked without being asked, or one
        // it dropped.
        EXPECT_EQ(t.ranks(), single.ranks()) << step.what;
    }

    // A copy looks nothing up among the original's keys, which may go.
    OrderTracker copy = t;
    t.prune({});
    // "win:z" is new to the copy and must get the number after the last one given, so the copy
    // carries the counter over as well as the ranks.
    EXPECT_EQ(ranked(copy, {"app:q", "win:p", "win:z"}), (std::vector<double>{single.rank("app:q"), single.rank("win:p"),
                                                                              single.next() + 1}));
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
    // The order of the windows is part of equality. The swap in the copy must also leave the
    // original alone, or the two would still be equal.
    TaskbarItem swapped = item;
    std::swap(swapped.windows[0], swapped.windows[1]);
    EXPECT_NE(item, swapped);
    TaskbarItem noProcess = item;
    noProcess.processID.reset();
    EXPECT_NE(item, noProcess);
    EXPECT_EQ(item, (TaskbarItem{"app:com.a", TaskbarItem::Kind::app, "com.a", "com.a", 1, "A", "/A.app", "A",
                                 {w1, w2}, true, true, false}));
}
