/*
 * Feeds hand-made window lists to two questions: which displays are covered by a window of full
 * size, and whether one window of a given process covers a share of a rectangle. The lists run
 * from front to back, so the order of the windows in a row is part of the input. Both questions
 * pass over windows that are too small, almost transparent or at an unsuitable layer, and the
 * tables probe each of these limits from both sides or just past it.
 */
#include <gtest/gtest.h>

#include "core/FullScreenDetection.h"

using namespace tamsel;
using FullScreenDetection::ScreenWindow;

namespace {

// Process ids for the windows below. They only have to differ from each other; own is the one
// passed to coveredDisplays as the calling program.
constexpr int32_t own = 1;
constexpr int32_t front = 100;
constexpr int32_t background = 200;
constexpr int32_t other = 300;

// Coverage is measured against the first rectangle, not the second: a window starting 2.1 pt below
// the top fails, although it contains the second rectangle, which starts at 25.
const DisplayArea displayA{"A", "Built-in", true, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
const DisplayArea displayB{"B", "External", false, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};

// The bounds come before the layer here, unlike in ScreenWindow, so that ordinary rows can leave
// out layer and alpha.
ScreenWindow window(int32_t pid, Rect bounds, int layer = 0, double alpha = 1) {
    return {pid, layer, bounds, alpha};
}

}  // namespace

TEST(FullScreenDetection, CoveredDisplays) {
    using Set = std::set<std::string>;
    const std::vector<DisplayArea> both{displayA, displayB};
    struct Case {
        const char* what;
        std::vector<ScreenWindow> windows;
        // Windows of this process count at layer 0 and still at 999, but not at -1 or 1000. Those
        // of another process count at layer 0 only, which is why one at layer 3 blocks nothing.
        std::optional<int32_t> frontmost;
        Set expected;
    };
    // The tolerance is 2 pt per edge: {2, 2, 1436, 896} ends at 1438 and 898 and still covers A,
    // while a width of 1437.9 leaves 2.1 pt and does not. For each display the first window that
    // counts there decides, so a 400 x 300 window listed first hides a full-size one behind it.
    const Case cases[] = {
        {"frontmost window the display's size", {window(front, {0, 0, 1440, 900})}, front, {"A"}},
        {"frontmost window 2 pt short on each side", {window(front, {2, 2, 1436, 896})}, front, {"A"}},
        {"2.1 pt short on the left", {window(front, {2.1, 0, 1437.9, 900})}, front, {}},
        {"2.1 pt short on the top", {window(front, {0, 2.1, 1440, 897.9})}, front, {}},
        {"2.1 pt short on the right", {window(front, {0, 0, 1437.9, 900})}, front, {}},
        {"2.1 pt short on the bottom", {window(front, {0, 0, 1440, 897.9})}, front, {}},
        {"frontmost window at layer 1000", {window(front, {0, 0, 1440, 900}, 1000)}, front, {}},
        {"frontmost window at layer -1", {window(front, {0, 0, 1440, 900}, -1)}, front, {}},
        {"frontmost window with alpha 0.01", {window(front, {0, 0, 1440, 900}, 0, 0.01)}, front, {}},
        {"frontmost window at layer 999", {window(front, {0, 0, 1440, 900}, 999)}, front, {"A"}},
        // Without a frontmost process (or when it is this program) only layer 0 counts.
        {"layer 999 and no frontmost", {window(front, {0, 0, 1440, 900}, 999)}, std::nullopt, {}},
        {"layer 999 and frontmost is own", {window(front, {0, 0, 1440, 900}, 999)}, own, {}},
        {"own window is never topmost", {window(own, {0, 0, 1440, 900})}, own, {}},
        {"background borderless window", {window(background, {0, 0, 1440, 900})}, front, {"A"}},
        {"frontmost window in front of it", {window(front, {100, 100, 400, 300}), window(background, {0, 0, 1440, 900})},
         front, {}},
        {"background window behind a smaller one",
         {window(other, {100, 100, 400, 300}), window(background, {0, 0, 1440, 900})}, front, {}},
        {"window in front smaller than 50 pt is passed over",
         {window(other, {100, 100, 49, 300}), window(background, {0, 0, 1440, 900})}, front, {"A"}},
        {"window in front on the other display is passed over",
         {window(other, {1500, 100, 400, 300}), window(background, {0, 0, 1440, 900})}, front, {"A"}},
        {"window in front touching only the edge is passed over",
         {window(other, {1440, 0, 400, 300}), window(background, {0, 0, 1440, 900})}, front, {"A"}},
        {"window in front at another layer is passed over",
         {window(other, {100, 100, 400, 300}, 3), window(background, {0, 0, 1440, 900})}, front, {"A"}},
        {"one window spanning both displays", {window(front, {0, 0, 3360, 1080})}, front, {"A", "B"}},
        {"a window on each display",
         {window(background, {1440, 0, 1920, 1080}), window(other, {0, 0, 1440, 900})}, std::nullopt,
         {"A", "B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullScreenDetection::coveredDisplays(c.windows, both, own, c.frontmost, 2.0), c.expected)
            << c.what;

    // This window reaches from -10 to 3990 both ways and contains every display used here, so an
    // empty result can only come from the empty display list.
    const std::vector<ScreenWindow> full{window(front, {-10, -10, 4000, 4000})};
    EXPECT_TRUE(FullScreenDetection::coveredDisplays(full, {}, own, front, 2).empty());
    // A display of zero width lies inside the window and would pass a plain edge comparison. It
    // must be left out without stopping the check of the display after it.
    const DisplayArea flat{"Z", "Zero", false, {0, 0, 0, 900}, {0, 0, 0, 900}};
    EXPECT_EQ(FullScreenDetection::coveredDisplays(full, {flat, displayA}, own, front, 2), Set{"A"});
}

TEST(FullScreenDetection, AppCoversNeedsOneWindowForTheShare) {
    const Rect r{0, 0, 1000, 1000};
    struct Case {
        const char* what;
        std::vector<ScreenWindow> windows;
        Rect rect;
        double fraction;
        bool expected;
    };
    // The share is inclusive: 850 x 1000 of 1000 x 1000 is exactly 0.85. With fraction 0 an
    // overlap of nothing is enough, but a window that counts must still exist, so an empty list or
    // one 49 pt wide gives false. A 40 x 40 window is passed over and does not end the search.
    const Case cases[] = {
        {"85 %", {window(front, {0, 0, 850, 1000})}, r, 0.85, true},
        {"84.9 %", {window(front, {0, 0, 849, 1000})}, r, 0.85, false},
        {"two halves are not added", {window(front, {0, 0, 500, 1000}), window(front, {500, 0, 500, 1000})}, r, 0.85,
         false},
        {"another process", {window(other, {0, 0, 1000, 1000})}, r, 0.85, false},
        {"layer 1000", {window(front, {0, 0, 1000, 1000}, 1000)}, r, 0.85, false},
        {"layer 999", {window(front, {0, 0, 1000, 1000}, 999)}, r, 0.85, true},
        {"alpha 0.01", {window(front, {0, 0, 1000, 1000}, 0, 0.01)}, r, 0.85, false},
        {"rectangle without area", {window(front, {0, 0, 1000, 1000})}, {0, 0, 1000, 0}, 0.85, false},
        {"no windows", {}, r, 0, false},
        {"fraction 0, window elsewhere", {window(front, {5000, 0, 60, 60})}, r, 0, true},
        {"fraction 0, window too small", {window(front, {0, 0, 49, 1000})}, r, 0, false},
        {"the later qualifying window", {window(front, {0, 0, 40, 40}), window(front, {0, 0, 900, 1000})}, r, 0.85,
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullScreenDetection::appCovers(front, c.windows, c.rect, c.fraction), c.expected) << c.what;
}
