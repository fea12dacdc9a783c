/*
 * Tests two ways in which the keyboard reaches the program: HotkeyCenter, which registers key
 * combinations with the system, and StartKeyMonitor, which recognises a modifier key tapped alone.
 * Both run on the simulated platform. Key events are injected, the loop delivers them, and the
 * callbacks collect what arrived.
 */
#include <gtest/gtest.h>

#include "app/shell/HotkeyCenter.h"
#include "app/shell/StartKeyMonitor.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

namespace EventFlag = platform::EventFlag;
using platform::EventType;
using platform::HotKeyModifier::control;
using platform::HotKeyModifier::option;

struct Hotkeys : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    // Held by pointer so that a test can destroy the centre while the rest of the fixture lives
    // on. Declared after diagnostics, so it also goes first at the end.
    std::unique_ptr<HotkeyCenter> center = std::make_unique<HotkeyCenter>(mac.platform(), diagnostics);
    std::vector<HotkeyAction> pressed;

    Hotkeys() {
        addApp(10, "Front", {window("Doc", {0, 100, 400, 300})});
        mac.desktop.startFrontmost(10);
        mac.record();
        center->onPress = [this](HotkeyAction action) { pressed.push_back(action); };
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> result;
        for (const auto& e : diagnostics.log.entries) result.push_back(e.message);
        return result;
    }
};

TEST_F(Hotkeys, RegistersTheFixedKeysOfTheWantedActionsAndDeliversPressesLater) {
    center->registerAll({HotkeyAction::showDesktop});
    const auto registered = mac.hotKeys.registered();
    ASSERT_EQ(registered.size(), 1u);
    // The action's id is 2, and so is its key code, which is D; the next test's warning names the
    // same shortcut as ⌃⌥D.
    EXPECT_EQ(registered[0].id.id, 2u);
    EXPECT_EQ(registered[0].id.signature, platform::fourCharCode("ZQRW"));
    EXPECT_EQ(registered[0].keyCode, 2u);
    EXPECT_EQ(registered[0].modifiers, control | option);

    mac.events.pressKey(2, EventFlag::control | EventFlag::option);
    // The callback runs from the loop, so `pressed` is read only after the loop has drained.
    mac.loop.runUntilIdle();
    EXPECT_EQ(pressed, (std::vector<HotkeyAction>{HotkeyAction::showDesktop}));
    EXPECT_EQ(mac.events.received(10).size(), 1u) << "the front application gets only the key-up";
}

TEST_F(Hotkeys, HeldCombinationsBecomeConflictsAndAnEmptySetKeepsThem) {
    mac.hotKeys.holdByOtherApplication(2, control | option);
    center->registerAll({HotkeyAction::showDesktop, HotkeyAction::minimizeAll});
    EXPECT_EQ(center->conflicts(), std::set<HotkeyAction>{HotkeyAction::showDesktop});
    EXPECT_EQ(warnings().back(), "shortcut \u2303\u2325D unavailable (-9878)");
    EXPECT_EQ(mac.hotKeys.registered().size(), 1u) << "the others are still registered";

    // Here registering reports success, status 0, but hands back no reference. That counts as a
    // conflict too, hence the (0) in the warning.
    mac.hotKeys.setRegistrationWithoutReference(true);
    center->registerAll({HotkeyAction::focusTaskbar});
    EXPECT_EQ(center->conflicts(), std::set<HotkeyAction>{HotkeyAction::focusTaskbar}) << "the set is replaced";
    EXPECT_EQ(warnings().back(), "shortcut \u2303\u2325T unavailable (0)");

    // An empty set drops the registrations and the event handler but leaves the conflicts of the
    // last real attempt readable.
    center->registerAll({});
    EXPECT_TRUE(mac.hotKeys.registered().empty());
    EXPECT_EQ(mac.hotKeys.handlerCount(), 0u);
    EXPECT_EQ(center->conflicts(), std::set<HotkeyAction>{HotkeyAction::focusTaskbar});
}

TEST_F(Hotkeys, TheHandlerGoesWithTheCentre) {
    center->registerAll({HotkeyAction::showDesktop});
    EXPECT_EQ(mac.hotKeys.handlerCount(), 1u);
    center.reset();
    EXPECT_EQ(mac.hotKeys.handlerCount(), 0u);
    EXPECT_TRUE(mac.hotKeys.registered().empty());
    // The same key press that reached the callback in the first test must find nobody listening
    // now.
    mac.events.pressKey(2, EventFlag::control | EventFlag::option);
    mac.loop.runUntilIdle();
    EXPECT_TRUE(pressed.empty());
}

// The Start key on right Command.
struct StartKeyTap : SimTest {
    StartKeyMonitor monitor{mac.platform()};
    int taps = 0;
    StartKeyTap() {
        addApp(10, "Front", {window("Doc", {0, 100, 400, 300})});
        mac.desktop.startFrontmost(10);
        monitor.key = tamsel::StartKey::rightCommand;
        monitor.onTap = [this] { ++taps; };
        // The key and the callback are in place before restart(), which puts the chosen key into
        // effect.
        monitor.restart();
    }
    // A flagsChanged event says which key changed and which modifiers are held afterwards, but not
    // whether the key went down or up; the monitor has to work that out from the flags.
    void modifier(uint16_t code, uint64_t flags) {
        platform::Event e;
        e.type = EventType::flagsChanged;
        e.keyCode = code;
        e.flags = flags;
        mac.events.inject(e);
        deliver();
    }
    // Key code 54 is right Command and 55 is left. The command flag is shared by both, and the
    // device flag tells the sides apart.
    void down() { modifier(54, EventFlag::command | EventFlag::deviceRightCommand); }
    void up() { modifier(54, 0); }
};

TEST_F(StartKeyTap, ALoneQuickTapCountsAndAnythingElseWhileDownVoidsIt) {
    down();
    // 0.3 seconds still counts and 0.4 below does not, so the limit lies between them.
    advance(0.3);
    up();
    EXPECT_EQ(taps, 1);

    struct Case {
        const char* name;
        std::function<void(StartKeyTap&)> meanwhile;
    };
    const std::vector<Case> cases = {
        {"held too long", [](StartKeyTap& t) { t.advance(0.4); }},
        {"right-Command-C", [](StartKeyTap& t) { t.mac.events.pressKey(8, EventFlag::command); t.deliver(); }},
        {"a click", [](StartKeyTap& t) { t.mac.events.click({200, 200}); t.deliver(); }},
        {"left Command", [](StartKeyTap& t) { t.modifier(55, EventFlag::command | EventFlag::deviceLeftCommand); }},
    };
    // The count stays at 1 from the tap above; each case starts with a fresh press and must add
    // nothing.
    for (const Case& c : cases) {
        down();
        c.meanwhile(*this);
        up();
        EXPECT_EQ(taps, 1) << c.name;
    }
    // Released while left Command is still held: the Command flag says down again.
    down();
    modifier(54, EventFlag::command | EventFlag::deviceLeftCommand);
    EXPECT_EQ(taps, 1);

    monitor.key = tamsel::StartKey::none;
    // Changing the key alone is not enough: restart() with no key chosen removes the event
    // monitors.
    monitor.restart();
    EXPECT_EQ(mac.events.monitorCount(), 0u);
}

}  // namespace
}  // namespace tamsel::test
