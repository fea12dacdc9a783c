#include "platform/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamsel::platform {
namespace {

constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;

MaterialPicture filled(int width, int height, uint32_t colour) {
    return {width, height, Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), colour)};
}

uint32_t at(const MaterialPicture& p, int x, int y) { return p.pixels[static_cast<size_t>(y * p.width + x)]; }
int red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int levelOf(double component) { return static_cast<int>(std::lround(component * 255)); }

TEST(MaterialReduce, EachBlockBecomesTheRoundedMeanOfItsPixels) {
    // Blocks of 2 × 2 from a picture of 4 × 2 inside a wider row; the mean rounds to nearest.
    const uint32_t from[] = {0xFF000000u, 0xFF000000u, white, 0xFF000001u, 0xFF123456u,
                             0xFF000000u, 0xFF030000u, white, 0xFF000002u, 0xFF123456u};
    uint32_t to[3] = {0, 0, 0xFFABCDEFu};
    reduce(from, 5, 4, 2, 2, to, 3);
    EXPECT_EQ(to[0], 0xFF010000u) << "3 / 4 rounds to 1";
    EXPECT_EQ(to[1], 0xFF808080u) << "half white";
    EXPECT_EQ(to[2], 0xFFABCDEFu) << "nothing past the blocks";
}

TEST(MaterialBlur, ThreeBoxesTogetherSpreadAsTheGaussianDoes) {
    for (double sigma : {0.6, 2.5, 3.3, 10.0, 24.0}) {
        const auto boxes = blurBoxes(sigma);
        ASSERT_EQ(boxes.size(), 3u);
        // A box of width w spreads by (w² − 1) / 12; spreads add up.
        double variance = 0;
        for (int w : boxes) {
            EXPECT_EQ(w % 2, 1) << sigma;
            variance += (w * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, std::max(0.5, sigma * 0.08)) << sigma;
    }
    EXPECT_EQ(blurBoxes(0), (std::vector<int>{1, 1, 1}));
}

TEST(MaterialBlur, ALinesProfileIsBellShapedAndTheEdgesExtend) {
    // A bright column in the dark spreads into a bell of the Gaussian's width.
    MaterialPicture line = filled(101, 3, black);
    for (int y = 0; y < 3; ++y) line.pixels[static_cast<size_t>(y * 101 + 50)] = white;
    blur(line, 6);
    const int peak = red(at(line, 50, 1));
    EXPECT_GT(peak, 0);
    EXPECT_EQ(red(at(line, 44, 1)), red(at(line, 56, 1))) << "symmetric";
    // One standard deviation out a Gaussian keeps e^(-1/2) of its peak; two keep e^(-2).
    EXPECT_NEAR(red(at(line, 56, 1)) / double(peak), std::exp(-0.5), 0.1);
    EXPECT_NEAR(red(at(line, 62, 1)) / double(peak), std::exp(-2.0), 0.08);
    EXPECT_EQ(red(at(line, 5, 1)), 0) << "out of reach";
    int sum = 0;
    for (int x = 0; x < 101; ++x) sum += red(at(line, x, 1));
    EXPECT_NEAR(sum, 255, 12) << "nothing is lost or added";

    // A picture's edges extend beyond it: a white picture stays white to its border, where
    // padding with black would darken it.
    MaterialPicture bright = filled(20, 20, white);
    blur(bright, 5);
    EXPECT_EQ(at(bright, 0, 0), white);
    EXPECT_EQ(at(bright, 19, 10), white);
}

// Three boxes across each row, then three down each column, each box the plain mean of the
// levels it covers, rounded as the blur rounds it, the ends of each line extended.
LevelPlane boxBlurredByHand(LevelPlane plane, int w, int h, double sigma) {
    const auto boxes = blurBoxes(sigma);
    const auto pass = [&](int width, bool across) {
        const int k = width / 2;
        const auto inverse = static_cast<uint32_t>(std::lround(65536.0 / width));
        LevelPlane out(plane.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t sum = 0;
                for (int i = -k; i <= k; ++i)
                    sum += across ? plane[static_cast<size_t>(y * w + std::clamp(x + i, 0, w - 1))]
                                  : plane[static_cast<size_t>(std::clamp(y + i, 0, h - 1) * w + x)];
                out[static_cast<size_t>(y * w + x)] = static_cast<uint16_t>((sum * inverse + 32768) >> 16);
            }
        plane = std::move(out);
    };
    for (int width : boxes) pass(width, true);
    for (int width : boxes) pass(width, false);
    return plane;
}

TEST(MaterialBlur, GivesTheLevelsOfPlainBoxMeans) {
    // Lines both longer and shorter than a box reaches.
    struct Case {
        int w, h;
        double sigma;
    };
    for (const Case c : {Case{37, 23, 2.5}, Case{180, 41, 2.5}, Case{3, 50, 10}, Case{61, 2, 10}}) {
        LevelPlane plane(static_cast<size_t>(c.w * c.h));
        std::srand(7);
        for (uint16_t& level : plane) level = static_cast<uint16_t>(std::rand() % 256);
        const LevelPlane expected = boxBlurredByHand(plane, c.w, c.h, c.sigma);
        blur(plane, c.w, c.h, c.sigma);
        EXPECT_EQ(plane, expected) << c.w << " x " << c.h << ", sigma " << c.sigma;
    }
}

TEST(MaterialTint, LaysTheTintOverAtItsOpacity) {
    for (Material material : {Material::hudWindow, Material::popover}) {
        const Color tint = materialTint(material);
        EXPECT_GT(tint.opacity, 0.5);
        EXPECT_LT(tint.opacity, 1) << "a little of what lies behind shows";
        for (uint32_t under : {black, white}) {
            MaterialPicture p = filled(2, 2, under);
            platform::tint(p, tint);
            const double behind = under == white ? 1 : 0;
            EXPECT_NEAR(red(at(p, 1, 1)), levelOf(behind * (1 - tint.opacity) + tint.red * tint.opacity), 1);
        }
    }
    EXPECT_LT(materialTint(Material::hudWindow).red, 0.3) << "dark";
    EXPECT_GT(materialTint(Material::popover).red, 0.85) << "light";
}

// A screen of a dark left half and a light right half, a quarter pixel a point.
struct HalvesScreen {
    static constexpr double scale = 0.25;
    MaterialPicture screen = filled(200, 100, white);
    HalvesScreen() {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) screen.pixels[static_cast<size_t>(y * 200 + x)] = 0xFF202020u;
    }
};

TEST(MaterialBackdrop, IsTheFramesSizeOpaqueAndSmoothAcrossAnEdgeBehind) {
    const HalvesScreen halves;
    // A panel across the edge between the halves, at 400 points.
    const Rect frame(250.5, 100, 300, 120);
    const MaterialPicture backdrop = materialBackdrop(halves.screen, HalvesScreen::scale, frame, Material::hudWindow);
    ASSERT_EQ(backdrop.width, 300);
    ASSERT_EQ(backdrop.height, 120);
    ASSERT_EQ(backdrop.pixels.size(), size_t(300 * 120));
    EXPECT_TRUE(std::all_of(backdrop.pixels.begin(), backdrop.pixels.end(), [](uint32_t p) { return p >> 24 == 0xFF; }));
    // No seam: from pixel to pixel the colour moves by a level or two, and left to right it
    // only grows lighter.
    int largest = 0;
    for (int x = 1; x < backdrop.width; ++x) {
        const int step = red(at(backdrop, x, 60)) - red(at(backdrop, x - 1, 60));
        EXPECT_GE(step, 0) << x;
        largest = std::max(largest, step);
    }
    EXPECT_LE(largest, 3);
    EXPECT_GT(red(at(backdrop, 299, 60)) - red(at(backdrop, 0, 60)), 40) << "the halves still show through";
    // Rows agree: the halves run down the whole screen.
    EXPECT_EQ(at(backdrop, 150, 0), at(backdrop, 150, 119));
}

TEST(MaterialBackdrop, FarFromAnyEdgeIsTheTintOverWhatLiesBehind) {
    const HalvesScreen halves;
    const Color tint = materialTint(Material::popover);
    const MaterialPicture inside = materialBackdrop(halves.screen, HalvesScreen::scale, Rect(600, 150, 100, 100), Material::popover);
    EXPECT_NEAR(red(at(inside, 50, 50)), levelOf(1 - tint.opacity + tint.red * tint.opacity), 1);
    // A frame reaching beyond the display's edge: the edge extends, nothing black comes in.
    const MaterialPicture beyond = materialBackdrop(halves.screen, HalvesScreen::scale, Rect(700, -50, 200, 120), Material::popover);
    EXPECT_EQ(at(beyond, 199, 0), at(inside, 50, 50));
    EXPECT_TRUE(materialBackdrop(halves.screen, HalvesScreen::scale, Rect(0, 0, 0, 10), Material::popover).pixels.empty());
}

}  // namespace
}  // namespace tamsel::platform
