#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Signal.h"

using namespace tamsel;

TEST(Geometry, AccessorsContainmentAndOverlap) {
    const Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 110);
    EXPECT_EQ(r.midY(), 45);
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{110, 30}));  // the max edge is outside
    EXPECT_TRUE(r.contains(r));
    EXPECT_FALSE(r.intersects(Rect{110, 20, 10, 10}));  // touching only
    EXPECT_EQ(r.intersection(Rect{100, 60, 50, 50}), (Rect{100, 60, 10, 10}));
    EXPECT_EQ(r.intersectionArea(Rect{0, 0, 5, 5}), 0);
    EXPECT_EQ((Rect{5, 5, -5, -5}).standardized(), (Rect{0, 0, 5, 5}));
    EXPECT_TRUE((Rect{0, 0, 0, 10}).isEmpty());
    EXPECT_EQ(r.united(Rect{0, 0, 1, 1}), (Rect{0, 0, 110, 70}));
}

TEST(Geometry, FlipBetweenOrigins) {
    // A 1440x900 primary display: a 100 pt high rect at the top in top-left coordinates sits
    // 800 pt up from the bottom.
    const Rect topLeft{0, 0, 1440, 100};
    EXPECT_EQ(topLeft.flipped(900), (Rect{0, 800, 1440, 100}));
    EXPECT_EQ(topLeft.flipped(900).flipped(900), topLeft);
}

TEST(Signal, ConnectEmitAndDisconnect) {
    Signal<int> signal;
    std::vector<int> seen;
    auto first = signal.connect([&](int v) { seen.push_back(v); });
    {
        auto scoped = signal.connect([&](int v) { seen.push_back(v * 10); });
        signal.emit(1);
    }
    signal.emit(2);
    first.disconnect();
    signal.emit(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));

    Published<std::string> name{"a"};
    int changes = 0;
    auto c = name.changed.connect([&](const std::string&) { ++changes; });
    EXPECT_FALSE(name.set("a"));
    EXPECT_TRUE(name.set("b"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(*name, "b");
}

// An exchange publishes as a set does and hands back what the property no longer holds: the
// replaced value, or the caller's own when it equals the published one.
TEST(Signal, ExchangeHandsBackWhatThePropertyLetGo) {
    Published<std::vector<std::string>> names{{"a"}};
    std::vector<std::vector<std::string>> seen;
    auto c = names.changed.connect([&](const std::vector<std::string>& now) { seen.push_back(now); });

    std::vector<std::string> value{"b", "c"};
    const std::string* storage = value.data();
    EXPECT_TRUE(names.exchange(value));
    EXPECT_EQ(value, (std::vector<std::string>{"a"}));
    EXPECT_EQ(*names, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names->data(), storage) << "published without a copy";

    value = {"b", "c"};
    EXPECT_FALSE(names.exchange(value));
    EXPECT_EQ(value, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names->data(), storage);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"b", "c"}}));
}

TEST(Signal, ConnectionOutlivingSignalIsHarmless) {
    Signal<>::ScopedConnection c;
    {
        Signal<> s;
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}
