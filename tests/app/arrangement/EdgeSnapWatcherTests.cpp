/*
 * Drives an EdgeSnapWatcher with simulated mouse events on a simulated desktop and checks which
 * zone it previews, when it drops the preview and what it reports on release. The fixture ties the
 * watcher's hooks to its own members, so a test sets `hasFrontWindow` or `windowID` before a drag
 * and reads `preview` and `snaps` afterwards. Mouse events are delivered at once, but a snap is
 * reported a short time after the release, so the clock must be advanced before `snaps` is read.
 */
#include <gtest/gtest.h>

#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/DisplayCoordinator.h"
#include "tests/support/MouseDrag.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

// Keeps its last frame after being hidden. `shows` counts the calls that bring it forward, which
// tells a change of zone from a pointer move inside one zone.
struct RecordingPreview : SnapPreviewSurface {
    std::optional<Rect> frame;
    bool visible = false;
    int shows = 0;
    void setFrame(const Rect& f) override { frame = f; }
    void orderFrontRegardless() override {
        visible = true;
        ++shows;
    }
    void orderOut() override { visible = false; }
};

// One call of the `onSnap` hook: `frame` is the target in top-left coordinates, `startFrame` the
// window's place before the drag moved it.
struct Snap {
    std::optional<std::string> id;
    Rect frame;
    std::optional<Rect> startFrame;
};

// One 1440 × 900 display whose work area is (0, 24, 1440, 806); Front's window "Doc" stands at
// (300, 200, 400, 300) and is the front window.
struct EdgeSnapping : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    DisplayCoordinator displays{mac.platform(), diagnostics};
    // Not owned: the factory below gives the object to the watcher and keeps only this pointer. It
    // stays null until the watcher first asks for a preview, so a null here proves that none was
    // ever needed.
    RecordingPreview* preview = nullptr;
    EdgeSnapWatcher watcher{mac.platform(), [this] {
                                auto made = std::make_unique<RecordingPreview>();
                                preview = made.get();
                                return made;
                            }};
    std::optional<std::string> windowID = "10:doc";
    bool hasFrontWindow = true;
    std::vector<Snap> snaps;

    EdgeSnapping() {
        addApp(10, "Front", {window("Doc", {300, 200, 400, 300})});
        mac.desktop.startFrontmost(10);
        displays.start();
        watcher.frontWindow = [this]() -> std::optional<SnapWindow> {
            if (!hasFrontWindow) return std::nullopt;
            return SnapWindow{element(10, "Doc"), windowID};
        };
        watcher.displays = [this] { return displays.displays; };
        // Only records the call; the simulated window is not put into the snap frame.
        watcher.onSnap = [this](const platform::AXUIElement&, const std::optional<std::string>& id, const Rect& frame,
                                const std::optional<Rect>& start) { snaps.push_back({id, frame, start}); };
        watcher.isEnabled = true;
        // Comes last, so that the watcher starts with its hooks, the switch and the displays
        // already in place.
        watcher.restart();
    }

    void press(Point at) {
        test::press(mac.events, at);
        deliver();
    }
    void drag(Point at) {
        test::dragTo(mac.events, at);
        deliver();
    }
    void release(Point at) {
        test::release(mac.events, at);
        deliver();
    }
    // Takes "Doc" by its title bar and drags it until the pointer is at `to`.
    void dragTitle(Point to) {
        // Needs the window at (300, 200): y = 210 is then 10 pt below its top edge. The middle
        // step shifts the pointer by (-20, 50), far from any screen edge, so the window is already
        // moving when the pointer reaches `to`.
        press({500, 210});
        drag({480, 260});
        drag(to);
    }
    bool previewShown() const { return preview && preview->visible; }
    Rect docFrame() const { return windowOf(10, "Doc").frame; }
};

TEST_F(EdgeSnapping, TheZoneUnderThePointerIsPreviewedAndTakenOnRelease) {
    struct Case {
        const char* name;
        Point pointer;  // top-left origin
        std::optional<Rect> snapFrame;
    };
    // The quarters split the work area's height: 806 / 2 = 403, and the lower one starts at 24 +
    // 403 = 427.
    const Case cases[] = {
        {"left edge: the left half", {1, 450}, Rect(0, 24, 720, 806)},
        {"left edge near the top: the top-left quarter", {1, 60}, Rect(0, 24, 720, 403)},
        {"left edge near the bottom: the bottom-left quarter", {1, 860}, Rect(0, 427, 720, 403)},
        {"right edge: the right half", {1439, 450}, Rect(720, 24, 720, 806)},
        {"top edge: the work area", {700, 2}, Rect(0, 24, 1440, 806)},
        {"bottom edge: nothing", {700, 899}, std::nullopt},
        {"away from the edges: nothing", {700, 450}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snaps.clear();
        // The previous case dragged the window away. It must be back here for dragTitle() to hit
        // the title bar and for the start frame expected below.
        mac.desktop.moveWindow(serial(10, "Doc"), {300, 200});
        dragTitle(c.pointer);
        EXPECT_EQ(previewShown(), c.snapFrame.has_value());
        if (c.snapFrame) {
            // Screen coordinates, 4 pt inside the snap frame.
            const Rect& f = *c.snapFrame;
            // The y axis is flipped against the display height of 900. For the left half, which
            // ends at y = 830, the origin is (4, 900 - 830 + 4) = (4, 74) and the size 712 × 798.
            EXPECT_EQ(preview->frame, Rect(f.minX() + 4, 900 - f.maxY() + 4, f.width() - 8, f.height() - 8));
        }
        release(c.pointer);
        EXPECT_FALSE(previewShown());
        // No snap yet 0.04 s after the release; it is there at 0.05 s.
        advance(0.04);
        EXPECT_TRUE(snaps.empty());
        advance(0.01);
        if (!c.snapFrame) {
            EXPECT_TRUE(snaps.empty());
            continue;
        }
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(snaps[0].id, windowID);
        EXPECT_EQ(snaps[0].frame, *c.snapFrame);
        EXPECT_EQ(snaps[0].startFrame, Rect(300, 200, 400, 300));
    }
}

TEST_F(EdgeSnapping, StayingInAZoneKeepsThePreviewAndLeavingItBeforeReleaseSnapsNothing) {
    dragTitle({1, 450});
    drag({2, 440});
    // Both pointer places lie in the left half's zone, so the preview is not brought forward a
    // second time.
    EXPECT_EQ(preview->shows, 1);
    drag({1, 60});
    EXPECT_EQ(preview->shows, 2);
    EXPECT_EQ(watcher.zone()->target, SnapTarget::topLeft);
    drag({400, 400});
    EXPECT_FALSE(previewShown());
    release({400, 400});
    advance(1);
    EXPECT_TRUE(snaps.empty());
}

TEST_F(EdgeSnapping, AnEdgeSharedWithAnotherScreenGivesNoZone) {
    sim::SimDisplay second;
    second.id = 2;
    // Touches the first display along x = 1440, which makes that side a shared one.
    second.frame = Rect(1440, 0, 1920, 1080);
    mac.desktop.plugDisplay(second);
    displays.refresh(false);
    ASSERT_EQ(displays.displays.size(), 2u);

    // On a single display this place, 2 pt from the right side, would give the right half.
    dragTitle({1438, 450});
    EXPECT_FALSE(previewShown());
    drag({1438, 2});  // the top corner of the shared side: the free top edge counts
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(watcher.zone()->target, SnapTarget::maximize);
    drag({3359, 450});  // the second screen's free right edge
    EXPECT_EQ(watcher.zone()->target, SnapTarget::rightHalf);
    EXPECT_EQ(watcher.zone()->display.area.id, displays.displays[1].area.id);
}

TEST_F(EdgeSnapping, PressesThatDoNotMoveTheWindowNeverSnap) {
    // A border drag resizes the window: given up at once.
    press({698, 400});
    // The press at x = 698 took the right border, which stands at 700, so these drags change the
    // window's width and not its origin.
    drag({800, 400});
    drag({1439, 400});
    drag({1439, 450});
    EXPECT_TRUE(watcher.hasGivenUp());
    EXPECT_FALSE(preview);
    release({1439, 450});
    // Makes sure the drag really resized the window; otherwise giving up would prove nothing.
    EXPECT_NE(docFrame().width(), 400);

    // A drag inside the content gives up after 31 events; a later move of the window is ignored.
    press({500, 400});
    // Thirty events without any movement of the window are still tolerated; the next one is the
    // 31st.
    for (int i = 0; i < 30; ++i) drag({500, 400});
    EXPECT_FALSE(watcher.hasGivenUp());
    drag({500, 400});
    EXPECT_TRUE(watcher.hasGivenUp());
    mac.desktop.moveWindow(serial(10, "Doc"), {0, 200});
    drag({1, 450});
    release({1, 450});

    // No front window (this program's, or none): given up.
    hasFrontWindow = false;
    dragTitle({1, 450});
    EXPECT_TRUE(watcher.hasGivenUp());
    release({1, 450});

    advance(1);
    EXPECT_TRUE(snaps.empty());
    EXPECT_FALSE(preview);
}

TEST_F(EdgeSnapping, AWindowTheRegistryDoesNotKnowIsSnappedWithoutAnId) {
    // The hook still returns the window element, only without an id, and that is enough for a
    // snap.
    windowID.reset();
    dragTitle({1, 450});
    release({1, 450});
    advance(0.05);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_FALSE(snaps[0].id);
    EXPECT_EQ(snaps[0].frame, Rect(0, 24, 720, 806));
}

TEST_F(EdgeSnapping, SwitchingOffMidDragHidesThePreviewAndMissesTheRelease) {
    dragTitle({1, 450});
    ASSERT_TRUE(previewShown());
    // The preview and the monitors are checked after restart(), the call that follows each change
    // of the switch.
    watcher.isEnabled = false;
    watcher.restart();
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(watcher.monitorCount(), 0u);
    EXPECT_EQ(mac.events.monitorCount(), 0u);
    release({1, 450});
    advance(1);
    EXPECT_TRUE(snaps.empty());

    // When global monitors are refused, switching on leaves the watcher with no monitor instead of
    // failing.
    mac.events.setGlobalMonitorsRefused(true);
    watcher.isEnabled = true;
    watcher.restart();
    EXPECT_EQ(watcher.monitorCount(), 0u);
}

}  // namespace
}  // namespace tamsel::test
