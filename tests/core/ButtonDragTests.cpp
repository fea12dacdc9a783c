#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ButtonDrag.h"
#include "core/TaskbarDrops.h"
#include "tests/support/Values.h"

using namespace tamsel;

namespace {

using test::ids;

using Mids = std::vector<std::optional<double>>;

TaskbarItem running(const std::string& key) {
    TaskbarItem item;
    item.id = TaskbarItem::appItemID(key);
    item.appKey = key;
    item.bundleID = key;
    item.appPath = "/Applications/" + key + ".app";
    item.appName = key;
    item.isRunning = true;
    return item;
}

TaskbarItem pinned(const std::string& key) {
    TaskbarItem item = running(key);
    item.isPinned = true;
    return item;
}

TaskbarItem window(const std::string& key, const std::string& windowID) {
    TaskbarItem item = running(key);
    item.kind = TaskbarItem::Kind::window;
    item.id = TaskbarItem::windowItemID(windowID);
    WindowRecord record;
    record.id = windowID;
    item.windows = {record};
    return item;
}

PinnedApp pin(const std::string& key) { return {key, "/Applications/" + key + ".app", key}; }

}  // namespace

TEST(ButtonDrag, APressBecomesADragOnlyBeyondSixPoints) {
    EXPECT_FALSE(ButtonDrag::isDrag({10, 10}, {16, 10}));
    EXPECT_FALSE(ButtonDrag::isDrag({0, 0}, {3.6, 4.8})) << "6 pt along a diagonal";
    EXPECT_TRUE(ButtonDrag::isDrag({10, 10}, {16.01, 10}));
    EXPECT_TRUE(ButtonDrag::isDrag({10, 10}, {10, 3.99}));
}

TEST(ButtonDrag, TargetIsTheFirstCandidateWhoseMiddleLiesBeyondThePointer) {
    // Three buttons 40 pt wide: middles at 20, 60 and 100.
    const std::vector<int> all = {0, 1, 2};
    const Mids mids = {20, 60, 100};
    struct Case {
        const char* name;
        int from;
        double position;
        int target;
    };
    const Case cases[] = {
        {"short of the neighbour's middle", 0, 59, 0},
        {"past the neighbour's middle", 0, 61, 1},
        {"beyond the last button", 0, 500, 2},
        {"back before the first", 2, 5, 0},
        {"back past one middle", 2, 59, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ButtonDrag::targetIndex(c.from, all, mids, c.position), c.target) << c.name;

    EXPECT_EQ(ButtonDrag::targetIndex(0, all, {20, std::nullopt, 100}, 61), 1) << "a button without a frame is passed";
    EXPECT_EQ(ButtonDrag::targetIndex(3, {3, 4}, {140, 180}, 150), 3) << "among a group of candidates";

    const std::vector<TaskbarItem> order = {running("a"), running("b"), running("c")};
    EXPECT_EQ(ids(ButtonDrag::moved(order, 0, 1)), (std::vector<std::string>{"app:b", "app:a", "app:c"}));
    EXPECT_EQ(ids(ButtonDrag::moved(order, 0, 9)), (std::vector<std::string>{"app:b", "app:c", "app:a"}));
    EXPECT_EQ(ids(ButtonDrag::moved(order, 2, 0)), (std::vector<std::string>{"app:c", "app:a", "app:b"}));
}

TEST(ButtonDrag, QuickLaunchIndexOnlyOverTheStrip) {
    // The strip runs from the search's end at 100 to the first running button at 300.
    const Mids launchers = {120, 160};
    struct Case {
        double position;
        std::optional<int> index;
    };
    const Case cases[] = {
        {100, std::nullopt},  // over the search
        {100.5, 0},
        {130, 1},
        {200, 2},
        {293.9, 2},
        {294, std::nullopt},  // within 6 pt of the first running button
        {400, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonDrag::quickLaunchIndex(c.position, 100, 300, launchers), c.index) << c.position;
    EXPECT_EQ(ButtonDrag::quickLaunchIndex(130, 100, 300, {std::nullopt, 160}), 1)
        << "a button without a frame is passed over but keeps its place";
}

TEST(ButtonDrag, CommitOfAReleasedDrag) {
    using Kind = ButtonDrag::Commit::Kind;
    const std::vector<PinnedApp> pins = {pin("p"), pin("q"), pin("r"), pin("elsewhere")};

    // A pinned button moved: the pins follow the bar, pins without a button keep their order after.
    auto c = ButtonDrag::commit("app:r", {pinned("r"), pinned("p"), pinned("q"), running("x")}, pins);
    EXPECT_EQ(c.kind, Kind::reorderPins);
    EXPECT_EQ(c.pins, (std::vector<PinnedApp>{pin("r"), pin("p"), pin("q"), pin("elsewhere")}));

    // A running button dropped before a pinned one is pinned after the pins to its left.
    c = ButtonDrag::commit("app:x", {pinned("p"), pinned("p"), running("x"), pinned("q")}, pins);
    EXPECT_EQ(c.kind, Kind::pin);
    EXPECT_EQ(c.app, pin("x"));
    EXPECT_EQ(c.index, 1) << "distinct applications are counted";

    // After every pinned button only the running order changes.
    c = ButtonDrag::commit("app:x", {pinned("p"), running("y"), running("x")}, pins);
    EXPECT_EQ(c, (ButtonDrag::Commit{Kind::moveOrder, {}, {}, 0, "app:x", std::nullopt}));
    c = ButtonDrag::commit("app:x", {pinned("p"), running("x"), running("y")}, pins);
    EXPECT_EQ(c.key, "app:x");
    EXPECT_EQ(c.before, "app:y");

    // Windows of one application reorder the windows; before another application the application moves.
    c = ButtonDrag::commit("win:2", {window("w", "2"), window("w", "1"), window("v", "9")}, pins);
    EXPECT_EQ(c.key, "win:2");
    EXPECT_EQ(c.before, "win:1");
    c = ButtonDrag::commit("win:2", {window("w", "1"), window("w", "2"), window("v", "9")}, pins);
    EXPECT_EQ(c.key, "app:w");
    EXPECT_EQ(c.before, "app:v");

    // Before a non-window button of its own application nothing changes; an unknown id neither.
    TaskbarItem sameApp = running("w");
    EXPECT_EQ(ButtonDrag::commit("win:2", {window("w", "2"), sameApp}, pins).kind, Kind::none);
    EXPECT_EQ(ButtonDrag::commit("app:gone", {running("x")}, pins).kind, Kind::none);

    // A process without a bundle before a pin cannot be pinned: it moves in the running order.
    TaskbarItem bare = running("pid:7");
    bare.bundleID.reset();
    c = ButtonDrag::commit(bare.id, {bare, pinned("p"), running("y")}, pins);
    EXPECT_EQ(c.key, "app:pid:7");
    EXPECT_EQ(c.before, "app:y");
}

TEST(TaskbarDrops, ApplicationPathsEndInExactlyApp) {
    EXPECT_TRUE(TaskbarDrops::isApplicationPath("/Applications/Notes.app"));
    EXPECT_TRUE(TaskbarDrops::isApplicationPath("/Applications/Notes.app/"));
    EXPECT_TRUE(TaskbarDrops::isApplicationPath("/Applications/My.app.app"));
    EXPECT_FALSE(TaskbarDrops::isApplicationPath("/Applications/Notes.APP"));
    EXPECT_FALSE(TaskbarDrops::isApplicationPath("/Users/me/notes.txt"));
    EXPECT_FALSE(TaskbarDrops::isApplicationPath("/Users/me/.app"));
    EXPECT_FALSE(TaskbarDrops::isApplicationPath("/Applications/Notes.app/Contents"));
}

TEST(TaskbarDrops, PinIndexCountsThePinnedButtonsBeforeTheDrop) {
    // Pins at 20, 60 and 100, a running button at 140.
    const std::vector<TaskbarItem> items = {pinned("a"), pinned("b"), pinned("c"), running("x")};
    const Mids mids = {20, 60, 100, 140};
    EXPECT_EQ(TaskbarDrops::pinIndex(items, mids, 5), 0);
    EXPECT_EQ(TaskbarDrops::pinIndex(items, mids, 80), 2);
    EXPECT_EQ(TaskbarDrops::pinIndex(items, mids, 500), 3);
    EXPECT_EQ(TaskbarDrops::pinIndex(items, {20, std::nullopt, 100, 140}, 500), 2) << "a pin without a frame";
    EXPECT_EQ(TaskbarDrops::pinIndex({}, {}, 50), 0);
}
