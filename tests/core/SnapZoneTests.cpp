#include <gtest/gtest.h>

#include "core/EdgeSnap.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "core/NormalizedRect.h"
#include "core/SnapTarget.h"

using namespace tamsel;

namespace tamsel {
void PrintTo(SnapTarget target, std::ostream* os) { *os << toString(target); }
}  // namespace tamsel

namespace {

// Switches the shared localization to Korean for one test and back to English after it.
struct KoreanScope {
    KoreanScope() { Localization::shared().use("ko"); }
    ~KoreanScope() { Localization::shared().use("en"); }
};

}  // namespace

TEST(NormalizedRect, FramesAreBuiltFromEdgesRoundedEachOnItsOwn) {
    const double third = 1.0 / 3.0;
    struct Case {
        NormalizedRect fractions;
        Rect area;
        Rect expected;
    };
    const Case cases[] = {
        // Thirds of 1000 pt: the middle one is a point wider, the edges are shared.
        {{0, 0, third, 1}, {0, 0, 1000, 500}, {0, 0, 333, 500}},
        {{third, 0, third, 1}, {0, 0, 1000, 500}, {333, 0, 334, 500}},
        {{2 * third, 0, third, 1}, {0, 0, 1000, 500}, {667, 0, 333, 500}},
        // A half edge at 600.5 rounds away from zero, for both neighbours.
        {{0, 0, 0.5, 1}, {100, 25, 1001, 851}, {100, 25, 501, 851}},
        {{0.5, 0.5, 0.5, 0.5}, {100, 25, 1001, 851}, {601, 451, 500, 425}},
        // Left of the primary display the halves round away from zero too: -500.5 -> -501.
        {{0, 0, 0.5, 1}, {-1001, 0, 1001, 100}, {-1001, 0, 500, 100}},
        {{0.5, 0, 0.5, 1}, {-1001, 0, 1001, 100}, {-501, 0, 501, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fractions.frame(c.area), c.expected);
}

TEST(NormalizedRect, FromFrameTakesThePartInsideTheArea) {
    const Rect area{0, 0, 1000, 500};
    EXPECT_EQ(NormalizedRect(Rect{250, 125, 500, 250}, area), (NormalizedRect{0.25, 0.25, 0.5, 0.5}));
    // Half outside: only the inside half counts.
    EXPECT_EQ(NormalizedRect(Rect{900, 0, 200, 250}, area), (NormalizedRect{0.9, 0, 0.1, 0.5}));
    // Wholly outside: the whole frame, fractions beyond 0...1.
    EXPECT_EQ(NormalizedRect(Rect{2000, -500, 100, 100}, area), (NormalizedRect{2, -1, 0.1, 0.2}));
    EXPECT_EQ(NormalizedRect(Rect{10, 10, 10, 10}, Rect{0, 0, 0, 500}), NormalizedRect::full);
    EXPECT_EQ(NormalizedRect(Rect{10, 10, 10, 10}, Rect{0, 0, 500, 0}), NormalizedRect::full);

    // Back to a frame: exact for whole-point frames, only up to rounding for fractions.
    const Rect odd{0, 0, 997, 601};
    const Rect window{13, 27, 401, 333};
    EXPECT_EQ(NormalizedRect(window, odd).frame(odd), window);
    const NormalizedRect third{1.0 / 3.0, 0, 1.0 / 3.0, 1};
    EXPECT_NE(NormalizedRect(third.frame(odd), odd), third);
}

TEST(NormalizedRect, StoredFormNeedsAllFourNumbers) {
    const NormalizedRect r{0.25, 1.0 / 3.0, 0.5, 0.125};
    EXPECT_EQ(NormalizedRect::fromJson(r.toJson()), r);
    EXPECT_EQ(NormalizedRect::fromJson(Json::parse(R"({"x":0,"y":1,"width":2,"height":3})")),
              (NormalizedRect{0, 1, 2, 3}));
    for (const char* bad : {R"({"x":0,"y":0,"width":1})", R"({"x":0,"y":0,"width":1,"height":"1"})",
                            R"({"x":0,"y":null,"width":1,"height":1})", "[0,0,1,1]"})
        EXPECT_EQ(NormalizedRect::fromJson(Json::parse(bad)), std::nullopt) << bad;
}

TEST(SnapTarget, NamesTitlesAndZones) {
    for (SnapTarget target : allCases<SnapTarget>()) EXPECT_EQ(fromString<SnapTarget>(toString(target)), target);
    EXPECT_EQ(toString(SnapTarget::rightTwoThirds), "rightTwoThirds");
    for (const char* bad : {"LeftHalf", "lefthalf", "", "left"})
        EXPECT_EQ(fromString<SnapTarget>(bad), std::nullopt) << bad;

    EXPECT_EQ(title(SnapTarget::leftTwoThirds), "Left two thirds");
    {
        KoreanScope korean;
        EXPECT_EQ(title(SnapTarget::leftHalf), "왼쪽 절반");
    }

    // Every zone is told apart from the ones listed before it, even with no tolerance.
    const Rect visible{0, 25, 1440, 850};
    for (SnapTarget target : allCases<SnapTarget>())
        EXPECT_EQ(snapTargetMatching(rect(target).frame(visible), visible, 0), target) << toString(target);
    EXPECT_EQ(rect(SnapTarget::bottomRight).frame(visible), (Rect{720, 450, 720, 425}));
}

TEST(SnapTarget, MatchingLooksAtAllFourEdgesWithinTheTolerance) {
    const Rect visible{0, 0, 1440, 900};  // left half: 0, 0, 720, 900
    struct Case {
        Rect frame;
        std::optional<SnapTarget> expected;
    };
    const Case cases[] = {
        {{8, 8, 704, 884}, SnapTarget::leftHalf},       // every edge 8 pt inside
        {{-8, -8, 736, 916}, SnapTarget::leftHalf},     // every edge 8 pt outside
        {{9, 0, 711, 900}, std::nullopt},               // left edge 9 pt off
        {{0, 0, 729, 900}, std::nullopt},               // right edge 9 pt off
        {{0, 0, 720, 891}, std::nullopt},               // bottom edge 9 pt off
        {{3, 2, 1435, 896}, SnapTarget::maximize},      // the first match wins
        {{480, 0, 480, 900}, SnapTarget::centerThird},
        {{700, 300, 200, 200}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapTargetMatching(c.frame, visible, 8), c.expected)
            << c.frame.minX() << "," << c.frame.minY() << " " << c.frame.width() << "x" << c.frame.height();
}

TEST(EdgeSnap, PointerAtEdgesAndCorners) {
    const Rect screen{0, 0, 1440, 900};  // screen coordinates, y up
    const std::vector<Rect> alone;
    const std::vector<Rect> rightNeighbour{{1440, 0, 1920, 1080}};
    const std::vector<Rect> leftNeighbour{{-1920, 0, 1920, 1080}};
    const std::vector<Rect> aboveNeighbour{{0, 900, 1440, 900}};
    struct Case {
        Point pointer;
        const std::vector<Rect>* others;
        std::optional<SnapTarget> expected;
    };
    const Case cases[] = {
        {{1, 450}, &alone, SnapTarget::leftHalf},
        {{3, 450}, &alone, SnapTarget::leftHalf},
        {{3.5, 450}, &alone, std::nullopt},
        {{2, 880}, &alone, SnapTarget::topLeft},     // 880 >= 900 - 80
        {{2, 819}, &alone, SnapTarget::leftHalf},
        {{2, 50}, &alone, SnapTarget::bottomLeft},
        {{2, 80}, &alone, SnapTarget::bottomLeft},
        {{2, 81}, &alone, SnapTarget::leftHalf},
        {{1436, 450}, &alone, SnapTarget::rightHalf},  // the band starts at maxX - 1 - 3
        {{1435, 450}, &alone, std::nullopt},
        {{1439, 899}, &alone, SnapTarget::topRight},   // side edges win over the top
        {{1440, 10}, &alone, SnapTarget::bottomRight}, // on the enlarged border
        {{700, 896}, &alone, SnapTarget::maximize},
        {{700, 895}, &alone, std::nullopt},
        {{-1, 450}, &alone, SnapTarget::leftHalf},
        {{-2, 450}, &alone, std::nullopt},
        {{1441, 450}, &alone, std::nullopt},
        {{700, 0}, &alone, std::nullopt},              // the bottom edge gives no zone
        {{700, -1}, &alone, std::nullopt},
        // A shared edge gives no zone; the free top edge still maximizes, also in the corner.
        {{1438, 450}, &rightNeighbour, std::nullopt},
        {{700, 898}, &rightNeighbour, SnapTarget::maximize},
        {{1438, 898}, &rightNeighbour, SnapTarget::maximize},
        {{1, 450}, &rightNeighbour, SnapTarget::leftHalf},
        {{0, 450}, &leftNeighbour, std::nullopt},
        {{0, 898}, &leftNeighbour, SnapTarget::maximize},
        {{700, 898}, &aboveNeighbour, std::nullopt},
        {{1, 898}, &aboveNeighbour, SnapTarget::topLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdgeSnap::target(c.pointer, screen, *c.others), c.expected)
            << "pointer " << c.pointer.x << "," << c.pointer.y << " with " << c.others->size() << " others";
}

TEST(EdgeSnap, NeighbourOnlyBlocksWhereItContinuesTheEdge) {
    // A smaller screen to the right covers only the lower part of the shared edge.
    const Rect screen{0, 0, 1440, 900};
    const std::vector<Rect> others{{1440, 0, 800, 600}};
    EXPECT_EQ(EdgeSnap::target({1439, 300}, screen, others), std::nullopt);
    EXPECT_EQ(EdgeSnap::target({1439, 700}, screen, others), SnapTarget::rightHalf);
    // A taller screen to the right: its left edge is shared only beside the first screen.
    const Rect tall{1440, 0, 1920, 1080};
    EXPECT_EQ(EdgeSnap::target({1441, 500}, tall, {screen}), std::nullopt);
    EXPECT_EQ(EdgeSnap::target({1441, 1079}, tall, {screen}), SnapTarget::topLeft);
    EXPECT_EQ(EdgeSnap::target({2000, 1079}, tall, {screen}), SnapTarget::maximize);
    EXPECT_EQ(EdgeSnap::target({3359, 500}, tall, {screen}), SnapTarget::rightHalf);
}
