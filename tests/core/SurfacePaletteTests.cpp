/*
 * Checks the colour calculations and the palette built from them. Results are mostly judged by
 * contrast ratio and not by fixed shades, so a shade may change as long as it stays within the
 * limits. The palette cases and the scroller thumb cases run over light, dark and coloured
 * grounds, including inks too faint to be used as they are.
 */
#include <gtest/gtest.h>

#include "core/SurfacePalette.h"
#include "tests/support/ReadablePalette.h"

using namespace tamsel;
using namespace tamsel::SurfaceColors;

TEST(SurfaceColors, ContrastIsTheAccessibilityRatio) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, here 1.05 / 0.05 =
    // 21. The order of the arguments makes no difference.
    EXPECT_DOUBLE_EQ(contrast(Color::black(), Color::white()), 21);
    EXPECT_DOUBLE_EQ(contrast(Color::white(), Color::black()), 21);
    EXPECT_DOUBLE_EQ(contrast(Color::grey(0.4), Color::grey(0.4)), 1);
    // #777777 on white is the well-known 4.48 : 1.
    EXPECT_NEAR(contrast(Color::rgb255(119, 119, 119), Color::white()), 4.48, 0.01);
}

TEST(SurfaceColors, ReadableMovesAFaintColourAwayFromItsGroundOnly) {
    const Color blue = Color::rgb255(0, 95, 184);
    EXPECT_EQ(readable(blue, Color::white()), blue) << "already readable";
    // Grey 0.6 on white reaches only about 2.8, short of 4.5, so it has to change, and on white it
    // can only get darker.
    const Color faint = readable(Color::grey(0.6), Color::white());
    EXPECT_GE(contrast(faint, Color::white()), 4.5);
    EXPECT_LT(faint.red, 0.6) << "darker on a light ground";
    const Color lifted = readable(Color::rgb(0.2, 0.2, 0.5), Color::grey(0.15));
    EXPECT_GE(contrast(lifted, Color::grey(0.15)), 4.5);
    EXPECT_GT(lifted.red, 0.2) << "lighter on a dark ground";
    EXPECT_EQ(over(Color::white(0.5), Color::black()), Color::grey(0.5));
}

TEST(SurfacePalette, EveryGroundGivesReadableControls) {
    const struct {
        const char* name;
        SurfacePalette::Source source;
        bool dark;
    } cases[] = {
        {"light system", {Color::grey(0.93), Color::black(0.85), Color::rgb255(0, 122, 255), Color::white()}, false},
        {"dark system", {Color::grey(0.2), Color::white(0.85), Color::rgb255(0, 122, 255), Color::grey(0.12)}, true},
        {"dark popup, light accent", {Color::grey(0.15), Color::white(), Color::rgb255(96, 205, 255), std::nullopt}, true},
        {"light popup, green accent", {Color::rgb(0.98, 0.98, 0.96), Color::black(), Color::rgb(0.24, 0.60, 0.20), std::nullopt}, false},
        {"blue ground", {Color::rgb(0.16, 0.25, 0.35), Color::white(0.75), Color::rgb(0.55, 0.80, 1.00), std::nullopt}, true},
        {"ink too faint", {Color::grey(0.55), Color::grey(0.6), Color::grey(0.5), std::nullopt}, false},
        {"translucent ground", {Color::grey(0.1, 0.9), Color::white(0.7), Color::rgb255(0, 95, 184), std::nullopt}, true},
    };
    for (const auto& c : cases) {
        const SurfacePalette p = SurfacePalette::make(c.source);
        EXPECT_TRUE(test::readable(p)) << c.name;
        EXPECT_EQ(p.isDark(), c.dark) << c.name;
        // field is optional. Where a source gives one, base must be that field laid over the
        // finished window colour.
        if (c.source.field) {
            EXPECT_EQ(p.base, over(*c.source.field, p.window)) << c.name;
        }
        // A field and a button stand apart from the ground in either scheme.
        EXPECT_NE(p.button, p.window) << c.name;
    }
}

TEST(SurfaceColors, AScrollerThumbStandsOutFromItsTrackAsFaintlyAsItCan) {
    const struct {
        const char* name;
        Color track;
        Color ink;
    } cases[] = {
        {"light", Color::grey(0.97), Color::black(0.85)},
        {"dark", Color::grey(0.17), Color::white(0.85)},
        {"blue ground", Color::rgb(0.16, 0.25, 0.35), Color::white(0.75)},
        {"ink too faint for it", Color::grey(0.55), Color::grey(0.6)},
    };
    // In the last case the ink has a ratio of only about 1.2 to its track, so mixing in more of it
    // cannot reach 3; the thumb has to go beyond the ink.
    for (const auto& c : cases) {
        const Color thumb = scrollerThumb(c.track, c.ink);
        EXPECT_GE(contrast(thumb, c.track), 3) << c.name;
        // The inks may be translucent, but the thumb must come out opaque, or its contrast would
        // depend on what lies beneath it.
        EXPECT_EQ(thumb.opacity, 1) << c.name;
        // Not the full ink where less reads: the light thumb stays a mid grey, not near black.
        EXPECT_LT(contrast(thumb, c.track), 6) << c.name;
    }
    EXPECT_GT(scrollerThumb(Color::grey(0.97), Color::black()).red, 0.4);
}
