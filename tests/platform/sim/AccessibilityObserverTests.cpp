/*
 * Checks which changes on the simulated desktop reach an accessibility observer, in what order and
 * under which conditions. A test makes an observer for one process, registers notification names
 * on an element, adds the run loop source, changes the desktop and then calls `deliver`, after
 * which the handler's records are compared. Nothing is recorded before `deliver` runs, and nothing
 * arrives without the source. Registrations, refusals and releases are checked through the
 * returned errors and the counts that the simulator keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;
using platform::AXUIElement;

namespace {
// The handler captures `this`, so a fixture must stay where it was made. `observer` is declared
// last and is therefore let go before `seen`, which the handler writes to.
struct Fixture : test::SimFixture {
    int32_t pid = 30;
    uint64_t first = 0, second = 0;
    std::vector<std::string> seen;
    std::shared_ptr<platform::AXObserver> observer;

    explicit Fixture(sim::AppBehaviour behaviour = {}) {
        auto app = test::app(pid, "Editor");
        app.behaviour = std::move(behaviour);
        addApp(app, {test::window("one", Rect(0, 40, 400, 300)), test::window("two", Rect(0, 40, 400, 300))});
        first = serial(pid, "one");
        second = serial(pid, "two");
        // The title is read when the notification is delivered, not when the change happens, so
        // the record shows the element's state at delivery. An element that no longer answers
        // leaves the name alone, without a space after it.
        auto made = mac.accessibility.createObserver(pid, [this](const AXUIElement& e, const std::string& name) {
            const auto title = mac.accessibility.copyAttributeValue(e, "AXTitle");
            seen.push_back(name + (title.ok() && title.value.textValue() ? " " + *title.value.textValue() : ""));
        });
        // Null when the application lets no observer be made. The error is dropped here, so tests
        // check the pointer before using it.
        observer = made.value;
    }
    AXUIElement app() { return mac.accessibility.createApplication(pid); }
};
}  // namespace

TEST(SimAccessibilityObserver, ARegistrationOnTheApplicationCoversItsWindows) {
    Fixture f;
    ASSERT_TRUE(f.observer);
    f.observer->addRunLoopSource(platform::RunLoopMode::defaultMode);
    for (const char* name : {"AXWindowCreated", "AXFocusedWindowChanged", "AXMainWindowChanged", "AXApplicationHidden",
                             "AXApplicationShown"})
        EXPECT_EQ(f.observer->addNotification(f.app(), name), AXError::success);
    // Registering the same name on the same element again is refused and adds no second delivery:
    // "AXWindowCreated three" appears once below.
    EXPECT_EQ(f.observer->addNotification(f.app(), "AXWindowCreated"), AXError::notificationAlreadyRegistered);
    EXPECT_EQ(f.observer->addNotification(f.mac.accessibility.windowElement(f.second), "AXTitleChanged"), AXError::success);

    sim::SimWindow w;
    w.title = "three";
    w.frame = Rect(10, 50, 300, 200);
    // One opened window gives three notifications, as it also becomes the main and the focused
    // window.
    f.mac.desktop.openWindow(f.pid, w);
    f.mac.desktop.setTitle(f.first, "one!");  // not registered for this window
    f.mac.desktop.setTitle(f.second, "two!");
    f.mac.desktop.hide(f.pid);
    f.deliver();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"AXWindowCreated three", "AXMainWindowChanged three",
                                                "AXFocusedWindowChanged three", "AXTitleChanged two!",
                                                "AXApplicationHidden Editor"}));

    f.seen.clear();
    EXPECT_EQ(f.observer->removeNotification(f.app(), "AXApplicationShown"), AXError::success);
    EXPECT_EQ(f.observer->removeNotification(f.app(), "AXApplicationShown"), AXError::notificationNotRegistered);
    // The application does become visible again, but the one registration for that was removed, so
    // nothing is recorded.
    f.mac.desktop.unhide(f.pid);
    f.deliver();
    EXPECT_TRUE(f.seen.empty());
}

TEST(SimAccessibilityObserver, DeliveriesNeedTheRunLoopSourceInTheRunningMode) {
    Fixture f;
    ASSERT_EQ(f.observer->addNotification(f.app(), "AXWindowMoved"), AXError::success);
    f.mac.desktop.moveWindow(f.first, {5, 50});
    f.deliver();
    EXPECT_TRUE(f.seen.empty());  // no source yet: nothing arrives

    f.observer->addRunLoopSource(platform::RunLoopMode::defaultMode);
    f.mac.loop.enterMode(platform::RunLoopMode::eventTracking);  // a menu tracks
    f.mac.desktop.moveWindow(f.first, {6, 50});
    f.deliver();
    EXPECT_TRUE(f.seen.empty());
    f.mac.loop.exitMode();
    f.deliver();
    // Two moves were made and one is recorded. The move during event tracking was held until the
    // default mode ran again; the earlier one, made with no source, does not turn up late as a
    // second entry.
    EXPECT_EQ(f.seen, (std::vector<std::string>{"AXWindowMoved one"}));

    // A closed window's notification still names its element; the element reads as invalid.
    f.seen.clear();
    ASSERT_EQ(f.observer->addNotification(f.mac.accessibility.windowElement(f.second), "AXUIElementDestroyed"),
              AXError::success);
    f.mac.desktop.closeWindow(f.second);
    f.deliver();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"AXUIElementDestroyed"}));

    // Released: nothing more.
    f.seen.clear();
    // The fixture holds the last reference, so this releases the observer and its registrations
    // with it. The count of 0 below confirms that the simulator does not keep it alive.
    f.observer.reset();
    f.mac.desktop.moveWindow(f.first, {7, 50});
    f.deliver();
    EXPECT_TRUE(f.seen.empty());
    EXPECT_EQ(f.mac.accessibility.observerCount(), 0u);
}

TEST(SimAccessibilityObserver, ApplicationsMayRefuseObserversOrSomeNotifications) {
    sim::AppBehaviour refusing;
    refusing.refusedNotifications = {"AXWindowCreated", "AXMainWindowChanged"};
    Fixture f(refusing);
    ASSERT_TRUE(f.observer);
    EXPECT_EQ(f.observer->addNotification(f.app(), "AXWindowCreated"), AXError::notificationUnsupported);
    EXPECT_EQ(f.observer->addNotification(f.app(), "AXFocusedWindowChanged"), AXError::success);
    EXPECT_EQ(f.observer->addNotification(f.mac.accessibility.createApplication(99), "AXWindowCreated"),
              AXError::illegalArgument);  // another process's element
    // The two refused requests leave no registration behind.
    EXPECT_EQ(f.mac.accessibility.registrations(f.pid), (std::multiset<std::string>{"AXFocusedWindowChanged"}));

    sim::AppBehaviour failing;
    failing.observerFails = true;
    Fixture g(failing);
    EXPECT_FALSE(g.observer);
    // A running application that refuses observers gives failure, while a process id that nothing
    // runs under gives illegalArgument.
    EXPECT_EQ(g.mac.accessibility.createObserver(g.pid, [](const AXUIElement&, const std::string&) {}).error,
              AXError::failure);
    EXPECT_EQ(g.mac.accessibility.createObserver(4711, [](const AXUIElement&, const std::string&) {}).error,
              AXError::illegalArgument);
}

// With observers of several processes, a notification reaches every live observer of its own
// process, in the order they were made, and no other.
TEST(SimAccessibilityObserver, ANotificationReachesOnlyTheObserversOfItsProcess) {
    test::SimFixture f;
    auto& ax = f.mac.accessibility;
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<platform::AXObserver>> observers;
    // The tag is copied into the handler because it must outlast this call, while `seen` is shared
    // by all the handlers.
    const auto observe = [&](int32_t pid, const std::string& tag) {
        auto made = ax.createObserver(pid, [&seen, tag](const AXUIElement&, const std::string& name) {
            seen.push_back(tag + " " + name);
        });
        made.value->addRunLoopSource(platform::RunLoopMode::defaultMode);
        EXPECT_EQ(made.value->addNotification(ax.createApplication(pid), "AXTitleChanged"), AXError::success);
        // Keeps the observer alive; otherwise it would be released when this lambda returns.
        observers.push_back(made.value);
    };
    for (const int32_t pid : {40, 41, 42})
        f.addApp(pid, "App" + std::to_string(pid), {test::window("w", Rect(0, 40, 300, 200))});
    observe(40, "a");
    observe(41, "b");
    observe(41, "c");
    observe(42, "d");
    observe(41, "e");
    // Resetting the slot, rather than erasing it, leaves the other positions as they are. Index 2
    // is "c", the middle one of process 41's three observers, so the order of the remaining two is
    // tested across a gap.
    observers[2].reset();  // "c" is released

    f.mac.desktop.setTitle(f.serial(41, "w"), "renamed");
    f.deliver();
    EXPECT_EQ(seen, (std::vector<std::string>{"b AXTitleChanged", "e AXTitleChanged"}));
    // Five were made and one released.
    EXPECT_EQ(ax.observerCount(), 4u);
}
