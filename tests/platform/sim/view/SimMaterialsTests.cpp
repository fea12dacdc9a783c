#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/SimMaterials.h"
#include "tests/platform/host/QtTestApp.h"
#include "tests/platform/sim/view/ScreenFixture.h"

#include <QImage>

namespace tamsel::sim {
namespace {

using platform::CapturedImage;
using platform::Material;

// The screen fixture's Mac: Alpha's window A1 in front of Beta's B1 on the main display
// (1000 × 800, the Dock at its bottom), Beta's B2 on the side display (600 × 400 at 1000, 0).
struct MaterialsFixture : ScreenFixture {
    void SetUp() override {
        qtTestApp();
        ScreenFixture::SetUp();
    }

    // The largest difference of a colour level between two pictures of one size.
    static int apart(const CapturedImage& a, const CapturedImage& b) {
        EXPECT_EQ(std::tie(a.width, a.height), std::tie(b.width, b.height));
        int most = 0;
        for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)));
        return most;
    }
};

TEST_F(MaterialsFixture, ABackdropIsWhatTheDisplayDrawsBehindBlurredAndTinted) {
    SimMaterials materials(mac.desktop, mac.loop);
    const Rect frame(50, 250, 640, 520);  // over windows' edges, the desktop and the Dock
    const auto backdrop = materials.backdrop(frame, Material::hudWindow);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(std::tie(backdrop->width, backdrop->height), std::make_tuple(640, 520));

    // The same material over the display drawn whole, a pixel a point: the small copy the
    // materials blur keeps close to it.
    const QImage drawn = renderScene(*sceneOf(mac.desktop, 1)).convertToFormat(QImage::Format_RGB32);
    platform::MaterialPicture screen{drawn.width(), drawn.height(), {}};
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(drawn.constScanLine(y));
        screen.pixels.insert(screen.pixels.end(), row, row + drawn.width());
    }
    auto whole = platform::materialBackdrop(screen, 1, frame, Material::hudWindow);
    const CapturedImage reference{whole.width, whole.height, platform::CapturedPixels(std::move(whole.pixels))};
    EXPECT_LE(apart(*backdrop, reference), 3);

    // On the side display, in its own place.
    const auto beside = materials.backdrop(Rect(1150, 50, 50, 100), Material::popover);
    ASSERT_TRUE(beside);
    EXPECT_NE(beside->pixel(25, 50), materials.backdrop(Rect(1500, 300, 50, 100), Material::popover)->pixel(25, 50))
        << "over B2 and over the desktop";
    EXPECT_FALSE(materials.backdrop(Rect(2000, 0, 100, 100), Material::popover)) << "no display there";
}

TEST_F(MaterialsFixture, AKeptPictureRepaintedWhereTheSceneChangedIsTheNewScenesPicture) {
    SimMaterials kept(mac.desktop, mac.loop);
    const Rect frame(0, 80, 800, 500);
    ASSERT_TRUE(kept.backdrop(frame, Material::hudWindow));
    mac.desktop.moveWindow(a1, Point{130.5, 250});
    mac.desktop.raise(b1);
    mac.desktop.activate(20);
    SimMaterials fresh(mac.desktop, mac.loop);
    EXPECT_LE(apart(*kept.backdrop(frame, Material::hudWindow), *fresh.backdrop(frame, Material::hudWindow)), 1);
}

TEST_F(MaterialsFixture, AWatchIsToldOnceAMomentAfterWhatLiesBehindChanged) {
    SimMaterials materials(mac.desktop, mac.loop);
    const Rect bar(0, 752, 1000, 48);
    ASSERT_TRUE(materials.backdrop(bar, Material::hudWindow));
    int told = 0;
    const auto watch = materials.watch(bar, [&] { ++told; });

    // Changes out of the blur's reach: nothing is told, the watch stays current.
    mac.desktop.moveWindow(b2, Point{1150, 120});
    mac.desktop.moveWindow(b1, Point{170, 150});
    mac.loop.advance(1);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(watch->isCurrent());

    // A window moved down near the bar, then again: told once, a moment after the first move.
    mac.desktop.moveWindow(a1, Point{100, 530});
    mac.loop.advance(SimMaterials::delay / 2);
    mac.desktop.moveWindow(a1, Point{100, 535});
    EXPECT_EQ(told, 0);
    mac.loop.advance(SimMaterials::delay / 2 + 0.01);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(watch->isCurrent());
    mac.desktop.moveWindow(a1, Point{100, 100});
    mac.loop.advance(1);
    EXPECT_EQ(told, 1) << "once, until watched again";

    // Asked, a watch looks at once and is then not told.
    int toldSecond = 0;
    ASSERT_TRUE(materials.backdrop(bar, Material::hudWindow));
    const auto second = materials.watch(bar, [&] { ++toldSecond; });
    EXPECT_TRUE(second->isCurrent());
    mac.desktop.setDock({DockOrientation::bottom, false, 60});
    EXPECT_FALSE(second->isCurrent());
    mac.loop.advance(1);
    EXPECT_EQ(toldSecond, 0);
}

TEST_F(MaterialsFixture, NothingIsReadWhileNothingChangesOrNoWatchIsCurrent) {
    SimMaterials materials(mac.desktop, mac.loop);
    const Rect panel(1100, 50, 300, 300);
    ASSERT_TRUE(materials.backdrop(panel, Material::popover));
    ASSERT_TRUE(materials.backdrop(Rect(0, 300, 200, 200), Material::popover));
    int told = 0;
    const auto watch = materials.watch(panel, [&] { ++told; });
    const int reads = materials.reads();
    mac.loop.advance(10);
    EXPECT_EQ(materials.reads(), reads) << "idle";

    // The display under it unplugged: the watch is told.
    mac.desktop.unplugDisplay(2);
    mac.loop.advance(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(materials.reads(), reads + 1);
    // No watch is current now: changes wait to be read until a backdrop is asked for.
    mac.desktop.moveWindow(a1, Point{10, 300});
    mac.loop.advance(1);
    EXPECT_EQ(materials.reads(), reads + 1);
    ASSERT_TRUE(materials.backdrop(Rect(0, 300, 200, 200), Material::popover));
    EXPECT_EQ(materials.reads(), reads + 2);
}

// Changes the desktop places out of every current watch's reach, as a focus change far from
// the bar, are not read; one within a watch's reach is.
TEST_F(MaterialsFixture, ChangesOutOfEveryWatchsReachAreNotRead) {
    SimMaterials materials(mac.desktop, mac.loop);
    const Rect bar(0, 752, 1000, 48), underMenuBar(40, 30, 300, 200);
    ASSERT_TRUE(materials.backdrop(bar, Material::hudWindow));
    int toldBar = 0, toldPanel = 0;
    const auto barWatch = materials.watch(bar, [&] { ++toldBar; });
    const int reads = materials.reads();

    mac.desktop.raise(b1);
    mac.desktop.activate(20);
    mac.desktop.setTitle(a1, "A1 — edited");
    mac.loop.advance(1);
    EXPECT_EQ(materials.reads(), reads);
    EXPECT_TRUE(barWatch->isCurrent());
    EXPECT_EQ(materials.reads(), reads) << "asked, it looks only at where the changes showed";

    ASSERT_TRUE(materials.backdrop(underMenuBar, Material::popover));
    EXPECT_EQ(materials.reads(), reads + 1) << "a backdrop reads what changed";
    const auto panelWatch = materials.watch(underMenuBar, [&] { ++toldPanel; });
    mac.desktop.activate(10);  // the menu bar's title changes just above the panel, A1 under it
    mac.loop.advance(1);
    EXPECT_EQ(materials.reads(), reads + 2);
    EXPECT_EQ(std::tie(toldBar, toldPanel), std::make_tuple(0, 1));
    EXPECT_TRUE(barWatch->isCurrent());
}

}  // namespace
}  // namespace tamsel::sim
