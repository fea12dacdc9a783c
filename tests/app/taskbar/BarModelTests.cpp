/*
 * Checks BarModel by itself, with frames written straight into model.frames and no window or
 * simulated platform. The same frames serve three purposes: hitTest finds the part under a point,
 * the two measured widths span the Start and tray groups, and checkFixedParts compares those
 * widths with the last ones and calls onFixedPartsResized on a difference. Widths run along the
 * bar, so they are heights when isVertical is set. Published fields notify through a separate
 * signal that writing frames does not trigger.
 */
#include <gtest/gtest.h>

#include "app/taskbar/BarModel.h"

namespace tamsel {
namespace {

using Kind = HitTarget::Kind;

HitTarget part(Kind kind) { return HitTarget::plain(kind); }

TaskbarItem button(std::string id, std::string title = {}) {
    TaskbarItem item;
    item.id = std::move(id);
    item.title = std::move(title);
    return item;
}

TEST(BarModel, HitTestPrefersButtonsAndUsesHalfOpenFrames) {
    BarModel model("display-1", true);
    EXPECT_EQ(model.hitTest({5, 5}), std::nullopt) << "nothing reported yet";

    // The overflow spans x from 90 to 290 and so lies under both buttons; a button wins where they
    // overlap.
    model.frames = {
        {HitTarget::item("app:a"), Rect(100, 0, 48, 48)},
        {HitTarget::item("app:b"), Rect(148, 0, 48, 48)},
        // A part drawn under both buttons, and a part drawn with no size.
        {part(Kind::overflow), Rect(90, 0, 200, 48)},
        {part(Kind::clock), Rect(300, 0, 0, 48)},
    };
    // A frame holds its left and top edges but not its right and bottom ones. Button b covers 148
    // up to 196, so 195.9 hits it and 196 falls through to the overflow beneath.
    const struct {
        Point point;
        std::optional<HitTarget> expected;
    } cases[] = {
        {{120, 10}, HitTarget::item("app:a")},
        {{148, 10}, HitTarget::item("app:b")},  // the shared edge belongs to the right-hand button
        {{195.9, 47.9}, HitTarget::item("app:b")},
        {{196, 10}, part(Kind::overflow)},
        {{95, 10}, part(Kind::overflow)},
        {{120, 48}, std::nullopt},  // the bottom edge is outside
        {{300, 10}, std::nullopt},  // an empty frame holds nothing
        {{50, 10}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.hitTest(c.point), c.expected) << c.point.x << "," << c.point.y;

    // On a vertical bar the lower of two stacked buttons owns their shared edge.
    model.frames = {{HitTarget::item("win:1"), Rect(0, 0, 72, 40)}, {HitTarget::item("win:2"), Rect(0, 40, 72, 40)}};
    EXPECT_EQ(model.hitTest({10, 40}), HitTarget::item("win:2"));
}

TEST(BarModel, ItemLooksInOverflowAfterTheShownButtons) {
    BarModel model("d", false);
    model.items.set({button("app:a", "shown"), button("win:1")});
    model.overflow.set({button("app:a", "hidden"), button("win:2")});
    EXPECT_EQ(model.item("app:a")->title, "shown");
    EXPECT_EQ(model.item("win:2")->id, "win:2");
    EXPECT_EQ(model.item("win:3"), std::nullopt);
}

TEST(BarModel, MeasuredStartWidth) {
    // The width runs from where Start begins to where the search ends, gap included: 52 + 100.5 -
    // 8 = 144.5, and halves round up. Start's own offset does not count, so 8.25 with a width of
    // 40.25 gives 40. Without Start there is no width at all.
    const struct {
        const char* name;
        bool vertical;
        std::optional<Rect> start;
        std::optional<Rect> search;
        std::optional<double> expected;
    } cases[] = {
        {"start and search", false, Rect(8, 0, 40, 48), Rect(52, 4, 100.5, 40), 145},  // 144.5 rounds up
        {"start alone", false, Rect(8.25, 0, 40.25, 48), std::nullopt, 40},
        {"start alone, half", false, Rect(0, 0, 40.5, 48), std::nullopt, 41},
        {"search without start", false, std::nullopt, Rect(0, 0, 100, 40), std::nullopt},
        {"vertical", true, Rect(0, 10, 72, 40), Rect(0, 54, 72, 40.5), 85},  // 84.5
        {"vertical start alone", true, Rect(0, 0, 72, 39.4), std::nullopt, 39},
    };
    for (const auto& c : cases) {
        BarModel model("d", true);
        model.isVertical = c.vertical;
        if (c.start) model.frames[part(Kind::start)] = *c.start;
        if (c.search) model.frames[part(Kind::search)] = *c.search;
        EXPECT_EQ(model.measuredStartWidth(), c.expected) << c.name;
    }
}

TEST(BarModel, MeasuredTrayWidth) {
    BarModel model("d", true);
    model.frames[part(Kind::weather)] = Rect(900, 0, 80, 48);
    EXPECT_EQ(model.measuredTrayWidth(), std::nullopt) << "the weather is not part of the tray";

    // The icons are entered right to left, yet the span runs from the smallest left edge to the
    // largest right one: 1064 - 1010 = 54, including the gap between them.
    model.frames[HitTarget::trayIcon("extra.2")] = Rect(1040, 0, 24, 48);
    model.frames[HitTarget::trayIcon("extra.1")] = Rect(1010, 0, 24, 48);
    EXPECT_EQ(model.measuredTrayWidth(), 54) << "tray icons alone span the icons";

    // The weather at 900 is still among the frames; counting it would give 246.5 instead of 136.5.
    model.frames[part(Kind::clock)] = Rect(1070, 0, 70.5, 48);
    model.frames[part(Kind::showDesktop)] = Rect(1140.5, 0, 6, 48);
    EXPECT_EQ(model.measuredTrayWidth(), 137);  // 1146.5 - 1010 = 136.5

    model.isVertical = true;
    model.frames = {{part(Kind::clock), Rect(0, 700, 72, 40)},
                    {part(Kind::audio), Rect(0, 610.4, 72, 30)},
                    {part(Kind::showDesktop), Rect(0, 740, 72, 6)}};
    EXPECT_EQ(model.measuredTrayWidth(), 136);  // 746 - 610.4 = 135.6
}

TEST(BarModel, FixedPartsReportedOnFirstMeasureAndOnRoundedChangesOnly) {
    BarModel model("d", true);
    int told = 0;
    model.onFixedPartsResized = [&] { ++told; };

    model.checkFixedParts();
    EXPECT_EQ(told, 0) << "two absent extents equal two absent last values";

    model.frames = {{part(Kind::start), Rect(0, 0, 48, 48)}};
    model.checkFixedParts();
    EXPECT_EQ(told, 1) << "the first Start frame";
    EXPECT_EQ(model.lastStartWidth, 48);
    EXPECT_EQ(model.lastTrayWidth, std::nullopt);

    model.frames[part(Kind::clock)] = Rect(1300, 0, 70.2, 48);
    model.checkFixedParts();
    EXPECT_EQ(told, 2) << "the first tray frame";

    // 70.2 and 70.4 both round to 70, so the fractional change stays quiet.
    model.frames[part(Kind::clock)] = Rect(1300, 0, 70.4, 48);
    model.frames[HitTarget::item("app:a")] = Rect(60, 0, 48, 48);
    model.checkFixedParts();
    EXPECT_EQ(told, 2) << "same rounded extents; buttons do not count";

    model.frames[part(Kind::clock)] = Rect(1290, 0, 80.5, 48);
    model.checkFixedParts();
    EXPECT_EQ(told, 3) << "the clock's text got wider";
    EXPECT_EQ(model.lastTrayWidth, 81);

    // Going from 81 to no width is a change like any other.
    model.frames.erase(part(Kind::clock));
    model.checkFixedParts();
    EXPECT_EQ(told, 4) << "the tray went away";
    EXPECT_EQ(model.lastTrayWidth, std::nullopt);

    model.onFixedPartsResized = nullptr;
    model.frames.erase(part(Kind::start));
    model.checkFixedParts();
    EXPECT_EQ(model.lastStartWidth, std::nullopt) << "recorded even with nobody to tell";
}

TEST(BarModel, PublishesOnlyRealChangesOfPublishedFields) {
    BarModel model("d", false);
    EXPECT_EQ(model.labeledWidth.get(), 168);
    int published = 0;
    auto connection = model.published.connect([&] { ++published; });

    // The repeated value publishes nothing, so four sets give three notifications. isMainBar was
    // built as false, which makes true a change.
    model.hovered.set(part(Kind::clock));
    model.hovered.set(part(Kind::clock));
    model.width.set(1440);
    model.isMainBar.set(true);
    EXPECT_EQ(published, 3);

    model.frames[part(Kind::clock)] = Rect(0, 0, 10, 10);
    model.isVertical = true;
    model.lastStartWidth = 5;
    EXPECT_EQ(published, 3) << "plain fields never publish";
}

}  // namespace
}  // namespace tamsel
