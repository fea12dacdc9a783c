/*
 * Runs hotkey actions through the coordinator and checks what they do to the front window, the
 * start menu and the beeper. Actions are performed directly, without key events, and their effects
 * are read from the recorded calls. Reading calls() uses the recorded lines up, so each check sees
 * only what came after the previous one.
 */
#include <gtest/gtest.h>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// Mail's "Inbox" (100, 80, 800 x 600) is the front window, on the first of two displays.
struct Shortcuts : LiveShell {
    void press(HotkeyAction action) { coordinator->hotkeys().performHotkey(action); }
    std::string inbox() const { return windowID(501, "Inbox"); }
    // The x of the frames set since the last look.
    std::vector<int> framesSetX() {
        std::vector<int> xs;
        // Takes the number between the first comma and the space before it: "set frame ID 100,80
        // 800x600" gives 100, as stoi stops at the comma. An id containing a comma would break
        // this.
        for (const std::string& line : calls({"set frame"})) xs.push_back(std::stoi(line.substr(line.rfind(' ', line.find(',')) + 1)));
        return xs;
    }
};

TEST_F(Shortcuts, SnapsRememberTheFirstFrameWhichRestoreGivesBackBeforeMinimizing) {
    launch();
    press(HotkeyAction::snapLeft);
    press(HotkeyAction::snapRight);
    EXPECT_EQ(calls({"set frame"}).size(), 2u);
    // The first press returns to 100,80 800x600, the frame from before snapLeft and not the left
    // half. That uses the remembered frame up, so the second press minimizes.
    press(HotkeyAction::minimizeOrRestore);
    press(HotkeyAction::minimizeOrRestore);
    EXPECT_EQ(calls({"set frame", "minimize"}),
              (std::vector<std::string>{"set frame " + inbox() + " 100,80 800x600", "minimize window " + inbox()}));
    EXPECT_EQ(mac.beeper.beeps, 0);
}

TEST_F(Shortcuts, RestoreFramesOfWindowsThatWentAreForgotten) {
    launch();
    press(HotkeyAction::maximize);
    EXPECT_TRUE(coordinator->front().restoreFrames().contains(inbox()));
    // Copied while the window still exists, because inbox() looks it up by title.
    const std::string id = inbox();
    mac.desktop.closeWindow(mac.desktop.windowTitled(501, "Inbox")->serial);
    settle();
    EXPECT_FALSE(coordinator->front().restoreFrames().contains(id));
}

TEST_F(Shortcuts, MovingToTheNextDisplayWrapsAndBeepsWithOnlyOne) {
    launch();
    press(HotkeyAction::moveToNextDisplay);
    auto xs = framesSetX();
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_GE(xs[0], 1440) << "to the second display";

    sim::SimDisplay third;
    third.id = 3;
    third.uuid = "U3";
    // Starts at x 3360, to the right of the other two, so the next display after it can only be
    // found by wrapping.
    third.frame = {3360, 0, 1440, 900};
    mac.desktop.plugDisplay(third);
    test::advance(mac, 1);
    mac.accessibility.setAttributeValue(mac.accessibility.windowElement(mac.desktop.windowTitled(501, "Inbox")->serial), "AXPosition",
                                        platform::AXAttributeValue::value(platform::AXValue::point({3400, 100})));
    // Drops the calls recorded while Inbox was put on the third display, leaving only the coming
    // move to be read.
    calls();
    press(HotkeyAction::moveToNextDisplay);
    xs = framesSetX();
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_LT(xs[0], 1440) << "from the right-most display to the left-most";

    mac.desktop.unplugDisplay(3);
    mac.desktop.unplugDisplay(2);
    test::advance(mac, 1);
    calls();
    // With a single display left there is nowhere to go: no frame is set and the beeper sounds
    // once.
    press(HotkeyAction::moveToNextDisplay);
    EXPECT_TRUE(framesSetX().empty());
    EXPECT_EQ(mac.beeper.beeps, 1);
}

TEST_F(Shortcuts, TheStartKeyOpensTheStartMenuUnlessItJustClosed) {
    launch();
    coordinator->services().startKey().onTap();
    test::deliver(mac);
    EXPECT_EQ(calls({"start menu"}), (std::vector<std::string>{"start menu shown"}));
    // The menu is open, so this press hides it. The next comes too soon after the hide and does
    // nothing, which is why only "hidden" is recorded; 0.25 seconds later a press opens it again.
    press(HotkeyAction::startMenu);
    press(HotkeyAction::startMenu);  // within a moment of the hide
    EXPECT_EQ(calls({"start menu"}), (std::vector<std::string>{"start menu hidden"}));
    test::advance(mac, 0.25);
    press(HotkeyAction::startMenu);
    EXPECT_EQ(calls({"start menu"}), (std::vector<std::string>{"start menu shown"}));
}

TEST_F(Shortcuts, WithoutAFrontWindowOrButtonTheyBeep) {
    launch();
    // Slot 9 beeps only if there is no ninth button, counting those in the overflow, so this
    // premise is checked first.
    ASSERT_LT(bar().items().size() + bar().overflow().size(), 9u);
    press(HotkeyAction::slot9);
    mac.desktop.startFrontmost(mac.desktop.programPID());  // no window of its own is tracked
    for (HotkeyAction a : {HotkeyAction::snapLeft, HotkeyAction::minimizeOrRestore, HotkeyAction::moveToNextDisplay})
        press(a);
    // One beep for slot 9 and one for each of the three window actions.
    EXPECT_EQ(mac.beeper.beeps, 4);
    EXPECT_TRUE(calls({"set frame", "minimize"}).empty());
}

}  // namespace
}  // namespace tamsel::test
