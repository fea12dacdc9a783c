#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "app/tray/DockMenuCover.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

struct CoverWindowLog : DockCoverWindow {
    std::vector<std::string>& log;
    explicit CoverWindowLog(std::vector<std::string>& log) : log(log) {}
    void show(const Rect& region, const platform::CapturedImage&) override {
        log.push_back("shown " + std::to_string(int(region.width())) + "x" + std::to_string(int(region.height())));
    }
    void orderOut() override { log.push_back("out"); }
};

// One 1440 × 900 display; a tile in the middle of the bottom Dock.
struct DockCover : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    ScreenCaptureAccess access{mac.platform(), diagnostics};
    std::vector<std::string> log;
    DockMenuCover cover{mac.platform(), access, std::make_unique<CoverWindowLog>(log)};
    const Rect tile{700, 840, 48, 48};
    int acquired = 0;

    DockCover() { mac.screenCapture.setAllowed(true); }
    void acquire() {
        cover.acquire(tile, [this] { ++acquired; });
    }
    void settle() {
        mac.loop.runUntilIdle();
        mac.loop.advance(DockMenuCover::settleDelay);
    }
};

}  // namespace

TEST_F(DockCover, HoldsKeepTheCoverAndTheLastReleaseTakesItDownAMomentLater) {
    acquire();
    settle();
    acquire();
    EXPECT_EQ(acquired, 2);
    // The grown tile, cut off at the display's bottom edge.
    EXPECT_EQ(log, (std::vector<std::string>{"shown 1008x820"}));
    cover.release(0.25);
    mac.loop.advance(1);
    EXPECT_TRUE(cover.isShown());
    cover.release(0.25);
    mac.loop.advance(0.2);
    // Taken again within the delay: kept, without a new picture.
    const int captures = mac.screenCapture.captureCalls();
    acquire();
    mac.loop.advance(1);
    EXPECT_TRUE(cover.isShown());
    EXPECT_EQ(mac.screenCapture.captureCalls(), captures);
    cover.release(0.25);
    mac.loop.advance(0.25);
    EXPECT_FALSE(cover.isShown());
    EXPECT_EQ(log.back(), "out");
}

TEST_F(DockCover, TheFailsafeTakesAForgottenCoverDownFourSecondsAfterItShowed) {
    acquire();
    settle();
    mac.loop.advance(3);
    acquire();  // a later hold does not move the failsafe
    mac.loop.advance(1);
    EXPECT_FALSE(cover.isShown());
    EXPECT_EQ(cover.holders(), 0);
    cover.release(0.25);
    EXPECT_EQ(cover.holders(), 0);
}

TEST_F(DockCover, AReleaseDuringThePictureOrNoPermissionShowsNothing) {
    acquire();
    cover.release(0.25);  // before the picture arrives
    settle();
    EXPECT_FALSE(cover.isShown());
    EXPECT_EQ(acquired, 1);

    mac.screenCapture.setAllowed(false);
    acquire();
    EXPECT_EQ(cover.holders(), 0);
    EXPECT_EQ(acquired, 2);
    EXPECT_TRUE(log.empty());
}

TEST(DockMenuCoverPlacement, TheRegionGoesToTheScreenHoldingMostOfItAndMustBeLargeEnough) {
    platform::Screen lower, upper;
    lower.frame = Rect(0, 0, 1440, 900);
    upper.frame = Rect(0, 900, 1440, 900);  // stacked above
    const std::vector<platform::Screen> screens = {lower, upper};
    // A tile near the top of the upper screen (accessibility y -850): most of the region is there.
    const auto high = DockMenuCover::placement(Rect(700, -850, 48, 48), screens);
    ASSERT_TRUE(high);
    EXPECT_EQ(high->screen.frame, upper.frame);
    // A tile so far right that 10 pt of the region remain on the screen.
    EXPECT_FALSE(DockMenuCover::placement(Rect(1440 + 470, 400, 48, 48), {lower}));
    EXPECT_FALSE(DockMenuCover::placement(Rect(700, 400, 48, 48), {}));
}

}  // namespace tamsel::test
