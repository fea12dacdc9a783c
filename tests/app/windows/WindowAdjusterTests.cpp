/*
 * Checks moving and sizing a window from the keyboard. begin() takes over the input with an event
 * tap; arrows and pointer movement then change the window's frame until Return or a click keeps it
 * or Escape puts the first frame back. The tests compare the frame, the places the pointer was
 * sent to and the events that still reached the application. An adjustment that ends stops its
 * tap, but the mouse-up of an ending click is still held back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "app/windows/WindowAdjuster.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using platform::Event;
using platform::EventType;
using AdjustMode = WindowAdjustment::Mode;

constexpr uint16_t leftArrow = 123, rightArrow = 124, downArrow = 125, upArrow = 126, returnKey = 36, escapeKey = 53, aKey = 0;

// Editor (20) has "Doc" at (100, 100, 400 x 300) in front.
struct Adjusting : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    WindowAdjuster adjuster{mac.platform(), diagnostics};
    std::vector<platform::AXUIElement> ended;

    Adjusting() {
        addApp(20, "Editor", {window("Doc", {100, 100, 400, 300})});
        mac.desktop.startFrontmost(20);
        mac.record();
        // Records each window whose adjustment ended, so a test can check both that the end was
        // reported and that it was reported once.
        adjuster.onEnd = [this](const platform::AXUIElement& e) { ended.push_back(e); };
    }
    Rect frame() { return windowOf(20, "Doc").frame; }
    void begin(AdjustMode mode) { adjuster.begin(element(20, "Doc"), mode); }
    void key(uint16_t code, uint64_t flags = 0) {
        mac.events.pressKey(code, flags);
        deliver();
    }
    // The events of these types that reached the application.
    int reached(std::initializer_list<EventType> types) {
        int n = 0;
        // Each comparison adds 0 or 1, so the sum is the number of received events whose type is
        // in the list.
        for (const Event& e : mac.events.received(20)) n += std::find(types.begin(), types.end(), e.type) != types.end();
        return n;
    }
    void moveMouse(Point to) {
        Event e;
        e.type = EventType::mouseMoved;
        e.location = to;
        mac.events.inject(e);
        deliver();
    }
};

TEST_F(Adjusting, ArrowsMoveTheWindowAndKeepThePointerBelowTheTopMiddle) {
    begin(AdjustMode::move);
    // The middle of the top edge is 100 + 400 / 2 = 300, and the pointer sits 14 pt below the top
    // at 114. It follows the window on each key step.
    EXPECT_EQ(mac.events.warps().back(), (Point{300, 114}));
    key(leftArrow);
    EXPECT_EQ(frame(), Rect(90, 100, 400, 300));
    EXPECT_EQ(mac.events.warps().back(), (Point{290, 114}));
    // A plain arrow moves the window by 10 pt, and with Control by 1 pt.
    key(leftArrow, platform::EventFlag::control);
    EXPECT_EQ(frame(), Rect(89, 100, 400, 300));
    // After the last step the pointer is at (289, 114). Going to (299, 124) is 10 right and 10
    // down, and the window moves from (89, 100) to (99, 110) by the same amount.
    moveMouse({299, 124});
    EXPECT_EQ(frame(), Rect(99, 110, 400, 300)) << "the pointer drags the window along";
    key(returnKey);
    EXPECT_FALSE(adjuster.isAdjusting());
    EXPECT_FALSE(adjuster.hasTap());
    EXPECT_EQ(frame(), Rect(99, 110, 400, 300));
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(reached({EventType::keyDown}), 0) << "no key reaches the application";
    EXPECT_EQ(reached({EventType::keyUp}), 1) << "only the release of Return, after the tap stopped";
}

TEST_F(Adjusting, SizingChoosesAnEdgeFirstAndStopsAtTheMinimum) {
    begin(AdjustMode::size);
    key(rightArrow);
    EXPECT_EQ(frame(), Rect(100, 100, 400, 300)) << "the first press only chooses the edge";
    // The pointer goes to the middle of the chosen right edge: 100 + 400 = 500 across and 100 +
    // 300 / 2 = 250 down.
    EXPECT_EQ(mac.events.warps().back(), (Point{500, 250}));
    key(rightArrow);
    EXPECT_EQ(frame(), Rect(100, 100, 410, 300));
    // Forty steps of 10 pt would take 400 from a width of 410. The width stops at 120 instead, and
    // the left edge stays at 100.
    for (int i = 0; i < 40; ++i) mac.events.pressKey(leftArrow);
    deliver();
    EXPECT_EQ(frame().width(), 120);
    key(upArrow);
    EXPECT_EQ(frame(), Rect(100, 100, 120, 300)) << "up only chooses the top edge";
    // Thirty steps would use up the whole height of 300. The bottom edge stays at 400, so a least
    // height of 60 leaves the top at 340.
    for (int i = 0; i < 30; ++i) mac.events.pressKey(downArrow);
    deliver();
    EXPECT_EQ(frame(), Rect(100, 340, 120, 60)) << "the top edge stops 60 pt above the bottom one";
}

TEST_F(Adjusting, EscapePutsBackPositionAndSizeAndLettersDoNothing) {
    begin(AdjustMode::move);
    key(leftArrow);
    key(aKey);
    EXPECT_EQ(frame(), Rect(90, 100, 400, 300));
    key(escapeKey);
    EXPECT_EQ(frame(), Rect(100, 100, 400, 300));
    EXPECT_FALSE(adjuster.hasTap());
    EXPECT_EQ(reached({EventType::keyDown}), 0);
    EXPECT_EQ(reached({EventType::keyUp}), 1) << "only the release of Escape, after the tap stopped";
}

TEST_F(Adjusting, AClickKeepsTheFrameAndNeitherHalfReachesTheApplication) {
    begin(AdjustMode::move);
    key(leftArrow);
    // The click ends the adjustment at its mouse-down, yet the tap has to live until the mouse-up.
    // Otherwise the application would receive a release without a press.
    mac.events.click({200, 200});
    deliver();
    EXPECT_FALSE(adjuster.isAdjusting());
    EXPECT_EQ(frame(), Rect(90, 100, 400, 300));
    EXPECT_EQ(reached({EventType::leftMouseDown, EventType::leftMouseUp}), 0);
    EXPECT_FALSE(adjuster.hasTap()) << "the tap stops after the mouse-up";
    mac.events.click({200, 200});
    deliver();
    EXPECT_EQ(mac.events.received(20).back().type, EventType::leftMouseUp) << "a later click passes";
}

TEST_F(Adjusting, AnUnreadableFrameOrARefusedTapBeepsAndStartsNothing) {
    // Without a readable size there is no frame to start from or to return to, so begin() gives up
    // before anything changes.
    mac.desktop.updateWindow(serial(20, "Doc"), [](sim::SimWindow& w) { w.sizeReadable = false; });
    begin(AdjustMode::size);
    EXPECT_FALSE(adjuster.isAdjusting());
    EXPECT_EQ(mac.beeper.beeps, 1);

    mac.desktop.updateWindow(serial(20, "Doc"), [](sim::SimWindow& w) { w.sizeReadable = true; });
    mac.events.setTapsRefused(true);
    begin(AdjustMode::move);
    EXPECT_FALSE(adjuster.isAdjusting());
    EXPECT_EQ(mac.beeper.beeps, 2);
    EXPECT_EQ(diagnostics.log.entries.back().message, "window adjust: event tap refused");
}

TEST_F(Adjusting, BeginningAgainKeepsTheFirstWindowWhereItIs) {
    addApp(21, "Other", {window("Note", {600, 100, 300, 200})});
    begin(AdjustMode::move);
    key(leftArrow);
    // A second begin() ends the first adjustment as Return would and not as Escape would: Doc
    // stays at 90, its end is reported once, and the adjuster goes on with Note.
    adjuster.begin(element(21, "Note"), AdjustMode::move);
    EXPECT_EQ(frame(), Rect(90, 100, 400, 300));
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(adjuster.isAdjusting());
}

}  // namespace
}  // namespace tamsel::test
