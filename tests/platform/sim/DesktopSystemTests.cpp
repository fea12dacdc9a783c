/*
 * Drives a simulated Mac through its input, screen and capture services and checks what each
 * listener and application received. A test sets up applications or displays, installs taps,
 * monitors, hot keys or observers, then injects input or changes a setting. Input and
 * notifications are queued rather than delivered at once, so the event loop has to be drained
 * before results are compared. Events pass taps and hot keys on the way to an application, and
 * each stage may keep an event from the next, so the recorded arrivals show what was let through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"
#include "tests/support/MouseDrag.h"

using namespace tamsel;
using platform::Event;
using platform::EventType;

namespace {
// Sets up the layout the event tests count on: pid 10 covers x 0 to 400 and pid 11 covers x 600 to
// 1000, both from y 100 to 400. Pid 10 is made frontmost, so key events without a target arrive
// there, while a click finds its application by position.
sim::SimMac& withTwoApps(sim::SimMac& mac) {
    sim::SimApp a;
    a.pid = 10;
    a.name = "Front";
    sim::SimWindow w;
    w.frame = Rect(0, 100, 400, 300);
    mac.desktop.addRunning(a, {w});
    a.pid = 11;
    a.name = "Back";
    w.frame = Rect(600, 100, 400, 300);
    mac.desktop.addRunning(a, {w});
    mac.desktop.startFrontmost(10);
    return mac;
}

// Reduces events to their types, so that an expectation compares order and kind without spelling
// out key codes, flags and targets.
std::vector<EventType> types(const std::vector<Event>& events) {
    std::vector<EventType> result;
    for (const auto& e : events) result.push_back(e.type);
    return result;
}
}  // namespace

TEST(SimEvents, TapsSeeEventsFirstNewestFirstAndMaySwallowThem) {
    sim::SimMac mac;
    mac.record();
    withTwoApps(mac);
    std::vector<std::string> order;
    // This tap asks for every event and swallows both halves of key 53, because the decision looks
    // at the key code and not at down or up.
    auto older = mac.events.tapCreate(platform::allEventsMask, [&](Event& e) {
        order.push_back("older");
        return e.keyCode == 53 ? platform::TapResult::swallow : platform::TapResult::pass;
    });
    // Asks for key downs alone, so it is silent on each key up. That difference is what makes the
    // expected order below uneven.
    auto newer = mac.events.tapCreate(platform::eventMaskBit(EventType::keyDown), [&](Event&) {
        order.push_back("newer");
        return platform::TapResult::pass;
    });
    ASSERT_TRUE(older && newer);
    mac.events.pressKey(53);  // Escape, swallowed down and up
    mac.events.pressKey(0);
    // Pressing a key has only queued the events so far. The taps run once the loop does.
    EXPECT_TRUE(order.empty());
    mac.loop.runUntilIdle();
    // Key 53 down gives newer, older; its up gives older. Key 0 then repeats the same three calls,
    // which makes six in total.
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older", "older", "newer", "older", "older"}));
    // Both events of key 53 were swallowed by the older tap, so the front application gets just
    // the down and up of key 0.
    EXPECT_EQ(types(mac.events.received(10)), (std::vector<EventType>{EventType::keyDown, EventType::keyUp}));

    // The system switches taps off and tells them; an invalidated tap sees nothing.
    std::vector<EventType> told;
    // The mask is 0, so this tap asks for no events at all, yet it is still told that taps were
    // disabled: that message does not depend on the mask.
    auto watcher = mac.events.tapCreate(0, [&](Event& e) {
        told.push_back(e.type);
        return platform::TapResult::pass;
    });
    mac.events.disableTaps(EventType::tapDisabledByTimeout);
    mac.loop.runUntilIdle();
    EXPECT_EQ(told, (std::vector<EventType>{EventType::tapDisabledByTimeout}));
    EXPECT_FALSE(older->isEnabled());
    // Invalidation is final, unlike disabling: enabling the tap afterwards has no effect.
    older->invalidate();
    older->setEnabled(true);
    EXPECT_FALSE(older->isEnabled());
    // Three taps were created and one was invalidated, so two are live. Letting go of a tap or
    // switching it off is not what lowers this count.
    EXPECT_EQ(mac.events.liveTapCount(), 2u);

    mac.accessibility.setTrusted(false);
    // Without trust no tap is created, and the caller gets an empty result that it has to check
    // before use.
    EXPECT_FALSE(mac.events.tapCreate(platform::allEventsMask, [](Event&) { return platform::TapResult::pass; }));
}

TEST(SimEvents, ADroppedTapStaysLiveUntilInvalidated) {
    sim::SimMac mac;
    withTwoApps(mac);
    mac.record();
    int seen = 0;
    // A weak pointer watches the tap without keeping it alive, so the test itself owns nothing
    // once the inner scope ends.
    std::weak_ptr<platform::EventTap> dropped;
    {
        auto tap = mac.events.tapCreate(platform::allEventsMask, [&](Event&) {
            ++seen;
            return platform::TapResult::swallow;
        });
        dropped = tap;
    }
    EXPECT_EQ(mac.events.liveTapCount(), 1u);
    mac.events.pressKey(0);
    mac.loop.runUntilIdle();
    // One key press is two events, down and up, and the tap whose owner has gone still sees both.
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(mac.events.received(10).empty()) << "the leaked tap still swallows";
    // Locking succeeds because the event system still holds the tap. Invalidating it is what ends
    // its hold on the stream.
    dropped.lock()->invalidate();
    EXPECT_EQ(mac.events.liveTapCount(), 0u);
    mac.events.pressKey(0);
    mac.loop.runUntilIdle();
    // Nothing had arrived before, so these two are the down and up of the second press alone.
    EXPECT_EQ(mac.events.received(10).size(), 2u);
}

TEST(SimHotKeys, RegisteredKeyDownsGoToTheHandlerAndHeldCombinationsAreRefused) {
    sim::SimMac mac;
    withTwoApps(mac);
    mac.record();
    using namespace platform;
    // Registration takes its modifiers as hot key modifiers, while the key presses below carry
    // event flags. The two sets are separate constants, and a match depends on the simulation
    // relating one to the other.
    const uint32_t controlOption = HotKeyModifier::control | HotKeyModifier::option;
    std::vector<uint32_t> pressed;
    // The handler reports the id given at registration, not the key code. Here both happen to be 2
    // for the first hot key.
    const auto handler = mac.hotKeys.installHandler([&](const HotKeyEvent* e) {
        pressed.push_back(e->hotKeyID->id);
        return HotKeyStatus::noErr;
    });
    ASSERT_TRUE(handler);
    const auto d = mac.hotKeys.registerHotKey(2, controlOption, {fourCharCode("ZQRW"), 2});
    EXPECT_EQ(d.status, 0);
    ASSERT_TRUE(d.ref);
    // The id 9 is new, but the key and modifiers are already taken. It is the combination that
    // must be unique.
    EXPECT_EQ(mac.hotKeys.registerHotKey(2, controlOption, {fourCharCode("ZQRW"), 9}).status, HotKeyStatus::hotKeyExists);
    mac.hotKeys.holdByOtherApplication(46, controlOption);
    // A combination held by another application is refused as well, although this program has not
    // registered it before.
    EXPECT_EQ(mac.hotKeys.registerHotKey(46, controlOption, {fourCharCode("ZQRW"), 12}).status, -9878);
    mac.hotKeys.setRegistrationWithoutReference(true);
    // Success can come without a reference, and then there is nothing to unregister with. A caller
    // has to check the reference as well as the status.
    const auto noRef = mac.hotKeys.registerHotKey(17, controlOption, {fourCharCode("ZQRW"), 22});
    EXPECT_EQ(noRef.status, 0);
    EXPECT_FALSE(noRef.ref);

    mac.events.pressKey(2, EventFlag::control | EventFlag::option);
    mac.events.pressKey(2, EventFlag::control);  // other modifiers: an ordinary key
    mac.loop.runUntilIdle();
    EXPECT_EQ(pressed, (std::vector<uint32_t>{2}));
    // The handler takes the key down of the first press, but its key up still goes to the front
    // application. The second press lacks option and matches no hot key, so both of its events
    // follow: up, down, up.
    EXPECT_EQ(types(mac.events.received(10)), (std::vector<EventType>{EventType::keyUp, EventType::keyDown, EventType::keyUp}));

    EXPECT_EQ(mac.hotKeys.unregisterHotKey(*d.ref), 0);
    mac.hotKeys.removeHandler(*handler);
    mac.events.pressKey(2, EventFlag::control | EventFlag::option);
    mac.loop.runUntilIdle();
    EXPECT_EQ(pressed.size(), 1u);
    // With the hot key unregistered, the same press is ordinary input again: three earlier events
    // plus a down and an up make five.
    EXPECT_EQ(mac.events.received(10).size(), 5u);
}

TEST(SimEvents, MonitorsSeeEventsByWhomTheyAreAimedAt) {
    sim::SimMac mac;
    mac.record();
    withTwoApps(mac);
    const int32_t me = mac.desktop.programPID();
    std::vector<std::string> seen;
    // A global monitor sees what is aimed at other applications, and a local one what is aimed at
    // this program. Recording the target pid beside the kind of monitor shows that no event
    // reached both.
    mac.events.addGlobalMonitor(platform::allEventsMask,
                                [&](const Event& e) { seen.push_back("global " + std::to_string(e.targetPID)); });
    const auto local = mac.events.addLocalMonitor(platform::eventMaskBit(EventType::leftMouseDown), [&](const Event& e) -> std::optional<Event> {
        seen.push_back("local " + std::to_string(e.targetPID));
        return std::nullopt;  // this program swallows its own clicks
    });

    mac.events.click({700, 200});              // over Back's window
    mac.events.click({10, 10}, me);            // on this program's panel
    mac.loop.runUntilIdle();
    // The click at (700, 200) lies in the window of pid 11 and gives two global entries, down and
    // up. The click on this program gives one local entry, since that monitor asked for downs
    // only.
    EXPECT_EQ(seen, (std::vector<std::string>{"global 11", "global 11", "local " + std::to_string(me)}));
    EXPECT_EQ(mac.events.received(11).size(), 2u);
    // The down was swallowed by the local monitor's empty result. The up was outside its mask and
    // so went through.
    EXPECT_EQ(types(mac.events.received(me)), (std::vector<EventType>{EventType::leftMouseUp}));
    // The click was given from the top of the display, 10 points down, and is read back from the
    // bottom: 900 - 10 = 890.
    EXPECT_EQ(mac.events.mouseLocation(), (Point{10, 890}));  // AppKit: from the bottom of the primary display
    EXPECT_EQ(mac.events.pressedMouseButtons(), 0u);

    // Key events reach global monitors only while this program is trusted.
    seen.clear();
    mac.events.removeMonitor(local);
    mac.accessibility.setTrusted(false);
    mac.events.pressKey(45, platform::EventFlag::command, 10);
    mac.loop.runUntilIdle();
    EXPECT_TRUE(seen.empty());
    // The key press did reach its application, so the silence above comes from the withdrawn trust
    // and not from a lost event.
    EXPECT_EQ(mac.events.received(10).size(), 2u);

    mac.events.setGlobalMonitorsRefused(true);
    // An id of 0 means that no monitor was installed.
    EXPECT_EQ(mac.events.addGlobalMonitor(platform::allEventsMask, [](const Event&) {}), 0u);
}

TEST(SimEvents, PostedEventsAreRecordedAndDelivered) {
    sim::SimMac mac;
    mac.record();
    withTwoApps(mac);
    int tapped = 0;
    auto tap = mac.events.tapCreate(platform::allEventsMask, [&](Event&) {
        ++tapped;
        return platform::TapResult::pass;
    });
    mac.events.postToPid(11, Event::keyboard(45, true, platform::EventFlag::command));  // Command-N to Back
    mac.events.post(platform::EventTapLocation::hid, Event::keyboard(53, true, 0));      // Escape to the front one
    // Warping moves the cursor without producing an event: the tap below asks for everything and
    // still counts just one.
    mac.events.warpMouseCursorPosition({300, 300});
    mac.loop.runUntilIdle();
    EXPECT_EQ(tapped, 1);  // only the event posted to the stream passes the taps
    // Both ways of posting are recorded, with the target pid where one was given. The warp is kept
    // in a list of its own.
    ASSERT_EQ(mac.events.posted().size(), 2u);
    EXPECT_EQ(mac.events.posted()[0].pid, 11);
    EXPECT_EQ(mac.events.received(11).at(0).flags, platform::EventFlag::command);
    EXPECT_EQ(mac.events.received(10).at(0).keyCode, 53);
    EXPECT_EQ(mac.events.cursorPosition(), (Point{300, 300}));
    EXPECT_EQ(mac.events.warps().size(), 1u);
}

TEST(SimScreens, FramesFlipAtThePrimaryHeightAndChangesComeInBursts) {
    sim::SimMac mac;
    mac.record();
    int changes = 0;
    mac.notifications.addObserver(platform::NotificationName::screenParametersChanged,
                                  [&](const platform::Notification&) { ++changes; });
    // Display frames are given from the top left of the primary display with y growing downwards,
    // so a display above it has a negative y.
    sim::SimDisplay above;
    above.id = 7;
    above.frame = Rect(0, -1080, 1920, 1080);  // directly above the 1440 × 900 primary display
    above.hasScreenNumber = false;
    mac.desktop.plugDisplay(above, 3);
    mac.loop.runUntilIdle();
    // Plugging in one display with a burst of 3 gives three notifications, so an observer must
    // cope with repeats for a single change.
    EXPECT_EQ(changes, 3);
    auto screens = mac.screens.screens();
    ASSERT_EQ(screens.size(), 2u);
    // The bottom edge of the upper display is at -1080 + 1080 = 0 from the top, which is 900 - 0 =
    // 900 when measured from the bottom of the primary display.
    EXPECT_EQ(screens[1].frame, Rect(0, 900, 1920, 1080));
    EXPECT_EQ(screens[0].deviceDescription.at(platform::ScreenKey::screenNumber).asInteger(), 1);
    // The missing number shows as an absent key rather than as a zero, so a reader has to look for
    // the key first.
    EXPECT_EQ(screens[1].deviceDescription.count(platform::ScreenKey::screenNumber), 0u);
    EXPECT_EQ(mac.windowServer.displayUUID(7), std::nullopt);

    // The Dock on the left, hidden: a sliver of 4 points; a hidden menu bar takes nothing.
    mac.desktop.setDock({sim::DockOrientation::left, true, 70});
    mac.desktop.setMenuBarAutohides(true);
    // The width is 1440 - 4 = 1436: the 70 given for the Dock does not count while it is hidden.
    // The full height of 900 is free.
    EXPECT_EQ(mac.screens.screens()[0].visibleFrame, Rect(4, 0, 1436, 900));

    // Unplugging moves the display's windows to the primary one.
    sim::SimApp app;
    app.pid = 20;
    sim::SimWindow w;
    // The window spans y -700 to -300, which is wholly on the upper display.
    w.frame = Rect(100, -700, 500, 400);
    mac.desktop.addRunning(app, {w});
    EXPECT_TRUE(mac.desktop.unplugDisplay(7));
    EXPECT_FALSE(mac.desktop.unplugDisplay(1));  // the primary display stays
    // The window keeps its offset from the corner of its display: -700 - (-1080) = 380, now
    // counted from the primary display's corner at 0.
    EXPECT_EQ(mac.desktop.windows(20).at(0).frame, Rect(100, 380, 500, 400));
    EXPECT_EQ(mac.screens.screens().size(), 1u);
}

TEST(SimScreens, FullScreenFillsTheDisplayAndTheHiddenMenuBarIsAGlobalPreference) {
    sim::SimMac mac;
    mac.record();
    withTwoApps(mac);
    // The serial identifies the window across frame changes, so it can be looked up again after
    // each step.
    const auto serial = mac.desktop.windows(10).at(0).serial;
    mac.desktop.setFullScreen(serial, true);
    EXPECT_EQ(mac.desktop.window(serial)->frame, Rect(0, 0, 1440, 900));
    mac.desktop.setFullScreen(serial, false);
    // Leaving full screen brings back the frame the window had before it, so that frame has to
    // survive the change.
    EXPECT_EQ(mac.desktop.window(serial)->frame, Rect(0, 100, 400, 300));

    // This reference is used again after a scenario has been loaded, so the domain must stay in
    // place and only its contents may change.
    auto& global = mac.defaults.domain(platform::DefaultsDomain::global);
    EXPECT_FALSE(global.object(sim::SimMac::menuBarHidingKey));
    int screenChanges = 0;
    int hidingChanges = 0;
    mac.notifications.addObserver(platform::NotificationName::screenParametersChanged,
                                  [&](const platform::Notification&) { ++screenChanges; });
    mac.distributedNotifications.addObserver(platform::NotificationName::menuBarHidingChanged,
                                             [&](const platform::Notification&) { ++hidingChanges; });
    mac.setMenuBarAutohides(true, 2);
    mac.loop.runUntilIdle();
    EXPECT_EQ(global.boolValue(sim::SimMac::menuBarHidingKey).value, true);
    // The hidden menu bar no longer takes any height, and 70 points are still kept back: 900 - 70
    // = 830.
    EXPECT_EQ(mac.screens.screens()[0].visibleFrame.height(), 900 - 70);
    // The 2 passed above sets the number of screen notifications. The change of the preference
    // itself is announced once, through the distributed center.
    EXPECT_EQ(screenChanges, 2);
    EXPECT_EQ(hidingChanges, 1);

    // A scenario carries the preference with it.
    sim::Scenario scenario;
    scenario.displays = mac.desktop.displays();
    mac.load(scenario);
    // The scenario sets its displays and leaves the menu bar at its default, so loading it
    // replaces the true stored above.
    EXPECT_EQ(global.boolValue(sim::SimMac::menuBarHidingKey).value, false);
}

TEST(SimScreenCapture, NeedsThePermissionAndGivesDeterministicImages) {
    sim::SimMac mac;
    mac.record();
    withTwoApps(mac);
    auto& capture = mac.screenCapture;
    std::optional<std::string> error;
    // The answer comes through the loop, not inside the call. Without permission it carries an
    // error and no content.
    capture.shareableContent(false, true, [&](auto content, auto e) {
        EXPECT_FALSE(content);
        error = e;
    });
    mac.loop.runUntilIdle();
    EXPECT_TRUE(error);
    EXPECT_FALSE(capture.requestAccess());
    capture.setGrantsOnRequest(true);
    EXPECT_TRUE(capture.requestAccess());
    // The refused request counts as well as the granted one.
    EXPECT_EQ(capture.requests(), 2);

    std::optional<platform::ShareableContent> content;
    capture.shareableContent(false, true, [&](auto c, auto) { content = c; });
    mac.loop.runUntilIdle();
    ASSERT_TRUE(content);
    ASSERT_EQ(content->windows.size(), 2u);
    const auto window = content->windows[0];
    EXPECT_EQ(window.owningProcessID, 10);
    EXPECT_EQ(window.frame, Rect(0, 100, 400, 300));

    std::optional<platform::CapturedImage> image;
    capture.captureWindow(window.windowID, {480, 360, false, true}, [&](auto img, auto) { image = img; });
    mac.loop.runUntilIdle();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 480);
    // The picture follows from the window id and the size alone, so the same call elsewhere gives
    // an equal image to compare with.
    EXPECT_EQ(*image, sim::SimScreenCapture::image(window.windowID, 480, 360));
    EXPECT_NE(image->pixel(0, 0), image->pixel(1, 1));  // framed

    // The failure is set for one window id, and the same window was captured successfully just
    // before.
    capture.failCaptures(window.windowID);
    capture.captureWindow(window.windowID, {10, 10}, [&](auto img, auto e) {
        EXPECT_FALSE(img);
        error = e;
    });
    mac.loop.runUntilIdle();
    // The variable still held the permission error from the start of the test, so matching the
    // exact text proves that this callback replaced it.
    EXPECT_EQ(error, "The capture failed.");
    EXPECT_EQ(capture.captureCalls(), 2);
    // Refused and failed calls are counted too: one content request without permission and one
    // with it.
    EXPECT_EQ(capture.contentCalls(), 2);
}

TEST(SimEvents, ATitleBarDragMovesTheWindowAndABorderDragResizesIt) {
    sim::SimMac mac;
    withTwoApps(mac);
    auto frame = [&] { return mac.desktop.windows(10).front().frame; };
    // Runs one whole gesture and drains the loop, so the frame read afterwards is final. Each drag
    // below starts from the frame the previous one left, which makes their order matter.
    auto drag = [&](Point from, Point to) {
        test::press(mac.events, from);
        test::dragTo(mac.events, to);
        test::release(mac.events, to);
        mac.loop.runUntilIdle();
    };

    // The press is 10 points below the top edge at 100. The move of (50, 20) shifts the origin to
    // (50, 120) and leaves the size alone.
    drag({200, 110}, {250, 130});  // title bar
    EXPECT_EQ(frame(), Rect(50, 120, 400, 300));
    // The right edge is at 50 + 400 = 450, so 448 is 2 points inside it. Moving 30 to the right
    // gives a width of 430.
    drag({448, 300}, {478, 310});  // right border
    EXPECT_EQ(frame(), Rect(50, 120, 430, 300));
    // The bottom edge is at 120 + 300 = 420. Moving up by 18 gives a height of 282.
    drag({200, 418}, {200, 400});  // bottom border
    EXPECT_EQ(frame(), Rect(50, 120, 430, 282));
    // The origin goes from 50 to 40 and the width from 430 to 440, so the right edge stays at 480.
    drag({51, 300}, {41, 300});  // left border: the left edge follows, the right one stays
    EXPECT_EQ(frame(), Rect(40, 120, 440, 282));
    drag({200, 300}, {300, 350});  // inside the content
    EXPECT_EQ(frame(), Rect(40, 120, 440, 282));
}
