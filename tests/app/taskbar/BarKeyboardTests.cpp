/*
 * Covers the keyboard mode of a bar. focusForKeyboard starts it on the first button, handleKey
 * then moves model.hovered through focusOrder, and activating a part, Escape or the loss of the
 * key window ends it. The focus is the hover itself, so entering and leaving produce hover
 * reports. Two queues drive the window tests: processEvents delivers Qt's activation changes, and
 * mac.loop delivers the notification that ends the mode.
 */
#include "tests/app/taskbar/BarFixture.h"

#include "app/taskbar/TaskbarHostingView.h"
#include "platform/Events.h"

#include <QApplication>
#include <QKeyEvent>

namespace tamsel::test {
namespace {

using HK = HitTarget::Kind;
constexpr uint64_t shift = platform::EventFlag::shift;

class KeyboardFocus : public BarTest {
protected:
    KeyboardFocus() {
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        // The panel has to be on screen before it can become the key window. order is a snapshot
        // of this bar, so it does not describe one made later in a test.
        bar->panel().orderFrontRegardless();
        order = bar->focusOrder();
    }
    std::optional<HitTarget> focused() const { return bar->model.hovered.get(); }
    bool press(uint16_t key, uint64_t flags = 0) { return bar->handleKey(key, flags); }
    // A key as Qt delivers it to the hosting view; whether the view took it.
    bool type(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // sendEvent delivers at once and leaves the event with the caller, so its accepted flag
        // can be read afterwards.
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(&bar->hostingView(), &event);
        return event.isAccepted();
    }

    std::vector<HitTarget> order;
};

TEST_F(KeyboardFocus, OrderRunsAlongTheBarAndEnteringFocusesTheFirstButton) {
    // Stops the test here if parts are missing, since the lines below index into order.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order.front(), HitTarget::plain(HK::start));
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(frameOf(order[i - 1]).midX(), frameOf(order[i]).midX());

    bar->focusForKeyboard();
    EXPECT_TRUE(bar->isKeyboardFocused);
    EXPECT_TRUE(bar->panel().allowsKey());
    EXPECT_EQ(focused(), HitTarget::item("app:a")) << "the first button, not Start";
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"hover app:a"});
    EXPECT_TRUE(bar->resignObserver);
}

TEST_F(KeyboardFocus, KeysMoveTheFocusAndWrapAtBothEnds) {
    bar->focusForKeyboard();
    const HitTarget first = order.front(), last = order.back();
    struct Step {
        uint16_t key;
        uint64_t flags;
        std::optional<HitTarget> expected;
    };
    // The steps build on each other: End reaches the last part, Right wraps to the first, Left
    // wraps back. Up and Down act as Left and Right on this horizontal bar, and the final row
    // shows a plain step of one.
    const Step steps[] = {
        {BarKey::end, 0, last},
        {BarKey::right, 0, first},
        {BarKey::left, 0, last},
        {BarKey::down, 0, first},
        {BarKey::up, 0, last},
        {BarKey::tab, 0, first},
        {BarKey::tab, shift, last},
        {BarKey::home, 0, first},
        {BarKey::right, 0, order[1]},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(press(step.key, step.flags));
        EXPECT_EQ(focused(), step.expected) << "key " << step.key;
    }
}

TEST_F(KeyboardFocus, ReturnLeavesTheModeThenActivatesWithOnlyShift) {
    bar->focusForKeyboard();
    press(BarKey::right);
    takeCalls();
    EXPECT_TRUE(press(BarKey::returnKey, shift | platform::EventFlag::command | platform::EventFlag::option));
    // The hover is cleared before the activation is reported, and of the three flags Shift alone,
    // 131072, is passed on.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "activate app:b 131072"}));
    EXPECT_FALSE(bar->isKeyboardFocused);
    EXPECT_FALSE(bar->panel().allowsKey());
    EXPECT_EQ(bar->resignObserver, std::nullopt);
    EXPECT_FALSE(press(BarKey::space)) << "keys are not taken once the mode is off";

    // Entering starts at app:a again, not at app:b where the mode was left above.
    for (const uint16_t key : {BarKey::enter, BarKey::space}) {
        bar->focusForKeyboard();
        takeCalls();
        press(key);
        EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "activate app:a 0"}));
    }
}

TEST_F(KeyboardFocus, OtherKeysAreTakenSilentlyAndShiftF10ShowsTheFocusedPartsMenu) {
    bar->focusForKeyboard();
    takeCalls();
    EXPECT_TRUE(press(BarKey::other));
    EXPECT_TRUE(press(BarKey::f10));
    EXPECT_TRUE(press(BarKey::f10, shift)) << "no menu from the coordinator: nothing shown";
    // Three presses lead to one menu request, so F10 without Shift asks for nothing. Popups are
    // told to close before the menu is requested.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "closePopups", "contextMenu app:a"}));
    EXPECT_EQ(mac.beeper.beeps, 0);
    EXPECT_TRUE(mac.menus.shown.empty());
    EXPECT_TRUE(bar->isKeyboardFocused) << "the menu keeps the mode";
    EXPECT_EQ(focused(), HitTarget::item("app:a"));

    // An empty menu still counts as an answer, unlike no menu, and is shown.
    delegate->menu = platform::Menu{};
    mac.menus.dismiss();
    press(BarKey::f10, shift);
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    const Rect button = *bar->screenFrame(HitTarget::item("app:a"));
    const Point corner = mac.menus.shown.front().location;
    // Screen y grows upwards, so the corner lies at least 6 points above the top of a bar at the
    // bottom.
    EXPECT_GE(corner.y, bar->panel().frame().maxY() + 6) << "beside the bar's outer side";
    EXPECT_LT(corner.x, button.maxX());

    bar->model.frames.erase(HitTarget::item("app:a"));
    press(BarKey::f10, shift);
    EXPECT_EQ(mac.menus.shown.size(), 1u) << "a part without a frame shows no menu";
}

TEST_F(KeyboardFocus, QtKeysReachTheBarOnlyWhileItIsFocused) {
    EXPECT_FALSE(type(Qt::Key_Right));
    EXPECT_EQ(bar->hostingView().focusPolicy(), Qt::NoFocus);

    bar->focusForKeyboard();
    EXPECT_EQ(bar->hostingView().focusPolicy(), Qt::StrongFocus);
    // Qt would normally spend Tab on moving between widgets, so the view has to catch it before
    // that.
    EXPECT_TRUE(type(Qt::Key_Tab));
    EXPECT_EQ(focused(), HitTarget::item("app:b")) << "Tab moves the bar's focus";
    // Qt reports Shift and Tab together as Key_Backtab, which must be led to the backward step.
    EXPECT_TRUE(type(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(focused(), HitTarget::item("app:a"));
    EXPECT_TRUE(type(Qt::Key_Q)) << "a letter is taken";
    EXPECT_EQ(focused(), HitTarget::item("app:a"));
    EXPECT_TRUE(type(Qt::Key_Escape));
    EXPECT_FALSE(bar->isKeyboardFocused);
    EXPECT_EQ(focused(), std::nullopt);
}

TEST_F(KeyboardFocus, WhenTheBarCannotOrNeedNotEnter) {
    bar->isHiddenForFullScreen = true;
    bar->focusForKeyboard();
    EXPECT_FALSE(bar->isKeyboardFocused) << "hidden for full screen";
    bar->isHiddenForFullScreen = false;

    // An auto-hidden bar slides in first.
    bar->isHiddenByAutoHide = true;
    bar->leftAt = 1;
    bar->applyFrame(false);
    bar->focusForKeyboard();
    EXPECT_TRUE(bar->isKeyboardFocused);
    EXPECT_FALSE(bar->isHiddenByAutoHide);
    EXPECT_EQ(bar->leftAt, std::nullopt);
    // Checked with no time advanced: the panel must be in its place at once, not after an
    // animation.
    EXPECT_EQ(bar->panel().frame(), bar->barFrame());

    // Entering again keeps one observation; a bar that lost its parts gives the mode up.
    const auto first = bar->resignObserver;
    bar->focusForKeyboard();
    EXPECT_NE(bar->resignObserver, first);
    bar->model.frames.clear();
    // The key is still taken, but with no part left to move to the mode ends.
    EXPECT_TRUE(press(BarKey::right));
    EXPECT_FALSE(bar->isKeyboardFocused);

    makeBar({});
    bar->model.frames.clear();
    bar->focusForKeyboard();
    EXPECT_FALSE(bar->isKeyboardFocused) << "no part has a frame";
}

TEST_F(KeyboardFocus, ThePanelBecomesKeyAndLosingItEndsTheModeWithoutReorderingTheBar) {
    bar->focusForKeyboard();
    QApplication::processEvents();
    EXPECT_TRUE(bar->panel().isKeyWindow());

    // Another window becomes key.
    QWidget other;
    other.setGeometry(10, 10, 50, 50);
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(bar->panel().isKeyWindow());
    EXPECT_TRUE(bar->isKeyboardFocused) << "the notification arrives on a later turn";
    mac.loop.runUntilIdle();
    EXPECT_FALSE(bar->isKeyboardFocused);
    EXPECT_FALSE(bar->panel().allowsKey());
    EXPECT_EQ(focused(), std::nullopt);
    EXPECT_TRUE(bar->panel().isVisible()) << "the bar stays where it is";
}

TEST_F(KeyboardFocus, EscapeGivesUpTheKeyWindowAndTheBarStaysShown) {
    bar->focusForKeyboard();
    QApplication::processEvents();
    ASSERT_TRUE(bar->panel().isKeyWindow());
    press(BarKey::escape);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isKeyboardFocused);
    EXPECT_FALSE(bar->panel().isKeyWindow());
    EXPECT_TRUE(bar->panel().isVisible());

    // A bar hidden for full screen meanwhile is not ordered in again.
    makeBar({runningItem("a")});
    bar->panel().orderFrontRegardless();
    bar->focusForKeyboard();
    QApplication::processEvents();
    ASSERT_TRUE(bar->panel().isKeyWindow());
    // Set after entering, because a bar already hidden refuses the mode.
    bar->isHiddenForFullScreen = true;
    press(BarKey::escape);
    EXPECT_FALSE(bar->panel().isVisible()) << "a bar hidden for full screen stays out";
}

}  // namespace
}  // namespace tamsel::test
