/*
 * Drags Mail's Inbox to the edges of a simulated display and checks which frame it gets and which
 * earlier frame is remembered for restoring. Mouse events go through the simulated desktop and its
 * loop; the outcome is read from the recorded "set frame" calls and from the coordinator's
 * front(). The second test skips the mouse and calls front() directly.
 */
#include <gtest/gtest.h>

#include "app/arrangement/EdgeSnapWatcher.h"
#include "core/NormalizedRect.h"
#include "tests/app/shell/LiveShellFixture.h"
#include "tests/support/MouseDrag.h"

namespace tamsel::test {
namespace {

// Gives the "x,y WxH" form used in the recorded calls, for example "100,80 800x600". The int casts
// cut off fractions.
std::string frameText(const Rect& f) {
    return std::to_string(int(f.minX())) + "," + std::to_string(int(f.minY())) + " " + std::to_string(int(f.width())) +
           "x" + std::to_string(int(f.height()));
}

// Mail's "Inbox" (100, 80, 800 x 600) is the front window, on the first of two displays.
struct EdgeSnapHooks : LiveShell {
    // Set in the constructor so that it holds before a test calls launch().
    EdgeSnapHooks() { factory.builtEdgeSnap = true; }
    void mouse(platform::EventType type, Point at) {
        test::mouse(mac.events, type, at);
        mac.loop.runUntilIdle();
    }
    // Drags Inbox by its title bar until the pointer is at `to`, and lets go.
    void dragInboxTo(Point to) {
        // Inbox begins at y 80, so this press lands 10 points below its top, in the title bar.
        mouse(platform::EventType::leftMouseDown, {500, 90});
        mouse(platform::EventType::leftMouseDragged, {480, 120});
        mouse(platform::EventType::leftMouseDragged, to);
        mouse(platform::EventType::leftMouseUp, to);
        // The snap is not expected at the release itself, so the clock moves on by snapDelay
        // before the helper returns.
        mac.loop.advance(EdgeSnapWatcher::snapDelay);
    }
    Rect workAreaOf(const std::string& displayID) {
        return coordinator->bars().workArea(coordinator->services().displays().display(displayID)->area);
    }
};

TEST_F(EdgeSnapHooks, ASnappedWindowMovesThroughTheActionsAndKeepsItsFirstFrame) {
    launch();
    ASSERT_TRUE(coordinator->services().edgeSnap().isEnabled);
    const std::string inbox = windowID(501, "Inbox");

    dragInboxTo({1, 450});
    EXPECT_EQ(calls({"set frame"}),
              std::vector<std::string>{"set frame " + inbox + " " + frameText(NormalizedRect(0, 0, 0.5, 1).frame(workAreaOf("U1")))});
    EXPECT_EQ(coordinator->front().restoreFrames().at(inbox), Rect(100, 80, 800, 600));

    // A second snap from elsewhere keeps the frame from before the first.
    mac.desktop.moveWindow(mac.desktop.windowTitled(501, "Inbox")->serial, {150, 80});
    // Inbox now covers x 150 to 950 with its top still at 80, so the press at (500, 90) hits the
    // title bar again. Ending at the top edge asks for the whole work area.
    dragInboxTo({700, 2});
    EXPECT_EQ(calls({"set frame"}), std::vector<std::string>{"set frame " + inbox + " " + frameText(workAreaOf("U1"))});
    EXPECT_EQ(coordinator->front().restoreFrames().at(inbox), Rect(100, 80, 800, 600));
}

TEST_F(EdgeSnapHooks, TheFrontWindowIsNoneForThisProgramAndAnUnknownOneIsWrittenDirectly) {
    launch();
    const auto front = coordinator->front().snapFrontWindow();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->id, windowID(501, "Inbox"));

    const auto sent = mac.desktop.windowTitled(501, "Sent")->serial;
    // With no window id the frame goes straight to the accessibility element: the window moves,
    // yet no "set frame" call is recorded and Rect(1, 2, 3, 4) is not kept for restoring.
    coordinator->front().snapCommitted(mac.accessibility.windowElement(sent), std::nullopt, {0, 30, 720, 700}, Rect(1, 2, 3, 4));
    EXPECT_EQ(mac.desktop.window(sent)->frame, Rect(0, 30, 720, 700));
    EXPECT_TRUE(calls({"set frame"}).empty());
    EXPECT_TRUE(coordinator->front().restoreFrames().empty());

    mac.desktop.activate(mac.desktop.programPID());
    EXPECT_FALSE(coordinator->front().snapFrontWindow());
}

}  // namespace
}  // namespace tamsel::test
