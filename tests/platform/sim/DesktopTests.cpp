/*
 * Checks that the simulated desktop gives one consistent account of applications and windows
 * through accessibility, the workspace, the window list and notifications. Most tests load a
 * scenario written as JSON, change something through one of these interfaces or directly on the
 * desktop, and read the result through another. Launches, notifications and terminations take
 * effect as the loop runs on its virtual clock, so tests advance or drain it between a change and
 * its check. Accessibility calls answer at once, except that a hung application makes them use up
 * time on that same clock. Window serials and process ids tie the different views together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXAttributeValue;
using platform::AXError;
using platform::AXUIElement;
using platform::AXValue;
using platform::PropertyValue;
using test::scenario;

namespace {

// A Mac with one 1440 × 900 display, Finder running, and TextEdit installed: launching
// TextEdit opens two windows.
const char* const twoWindowScenario = R"({
  "displays": [{"id": 1, "uuid": "UUID-1", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "dock": {"thickness": 60},
  "installed": [
    {"bundleID": "com.apple.finder", "name": "Finder", "path": "/System/Library/CoreServices/Finder.app"},
    {"bundleID": "com.apple.TextEdit", "name": "TextEdit", "path": "/System/Applications/TextEdit.app",
     "launch": {"delay": 0.5, "windows": [
       {"title": "Notes.txt", "frame": {"x": 100, "y": 100, "width": 600, "height": 400}},
       {"title": "List.txt", "frame": {"x": 200, "y": 150, "width": 500, "height": 300}}]}}
  ],
  "running": [{"pid": 300, "bundleID": "com.apple.finder",
               "windows": [{"title": "Recents", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}}]}],
  "frontmost": 300
})";

// One entry of the window list, cut down to the fields the tests compare. The defaulted equality
// lets whole lists be compared in order.
struct ListedWindow {
    int64_t pid;
    std::string name;
    Rect bounds;
    friend bool operator==(const ListedWindow&, const ListedWindow&) = default;
};

// The layer-0 entries of the on-screen list, front to back.
std::vector<ListedWindow> onScreen(sim::SimMac& mac) {
    std::vector<ListedWindow> result;
    // The result is dereferenced without a check, so this helper suits only a Mac whose window
    // list is available.
    const auto list = mac.windowServer.copyWindowInfo(
        platform::WindowListOption::onScreenOnly | platform::WindowListOption::excludeDesktopElements, 0);
    for (const auto& entry : *list) {
        const auto& info = *entry.asDictionary();
        // The layer is read with at(), so each entry must carry one. A scenario with a raw entry
        // that lacks it needs a reader of its own.
        if (info.at(platform::WindowKey::layer).asInteger() != 0) continue;
        // A window without a name is listed with an empty string, while the owner and the bounds
        // below are required.
        const auto name = info.count(platform::WindowKey::name) ? *info.at(platform::WindowKey::name).asString() : "";
        result.push_back({*info.at(platform::WindowKey::ownerPID).asInteger(), name,
                          *platform::rectFromDictionary(*info.at(platform::WindowKey::bounds).asDictionary())});
    }
    return result;
}

// Gives the text of a successful read, or the error code in angle brackets, so that a failed
// comparison shows why the read failed. A successful answer that is not text appears as the
// success code.
std::string text(const platform::AXResult<AXAttributeValue>& r) {
    if (r.ok() && r.value.textValue()) return *r.value.textValue();
    return std::string("<").append(std::to_string(static_cast<int>(r.error))).append(">");
}

// Collects the elements of an array attribute. A failed read and an empty array both give an empty
// result, so callers check the size or use at(0) before relying on an entry.
std::vector<AXUIElement> elements(platform::Accessibility& ax, const AXUIElement& e, const char* attribute) {
    std::vector<AXUIElement> result;
    const auto r = ax.copyAttributeValue(e, attribute);
    if (r.ok() && r.value.arrayValue())
        for (const auto& v : *r.value.arrayValue())
            if (v.elementValue()) result.push_back(*v.elementValue());
    return result;
}

}  // namespace

// Launch an application with two windows, move one and minimize the other: accessibility,
// the window list and the notifications tell the same story.
TEST(SimDesktop, LaunchMoveAndMinimizeAgreeAcrossAccessibilityWindowListAndNotifications) {
    sim::SimMac mac(scenario(twoWindowScenario));
    mac.record();
    auto p = mac.platform();
    std::vector<std::string> seen;
    // The three notifications share one list, which makes their order relative to each other part
    // of what is checked.
    for (const char* name : {platform::NotificationName::didLaunchApplication, platform::NotificationName::didActivateApplication,
                             platform::NotificationName::didDeactivateApplication}) {
        p.workspaceNotifications->addObserver(name, [&seen](const platform::Notification& n) {
            // Cutting 11 characters removes the prefix NSWorkspace, so
            // NSWorkspaceDidLaunchApplicationNotification is recorded as
            // DidLaunchApplicationNotification.
            seen.push_back(n.name.substr(11) + " " + std::to_string(*n.userInfo.at(platform::WorkspaceKey::application).asInteger()));
        });
    }

    std::shared_ptr<platform::RunningApplication> launched;
    const auto path = p.workspace->urlForApplication("com.apple.TextEdit");
    ASSERT_TRUE(path);
    p.workspace->openApplication(*path, {}, [&](auto app, auto error) {
        EXPECT_FALSE(error);
        launched = app;
    });
    // The scenario gives a launch delay of 0.5 s. At 0.4 s the callback has not run, and the next
    // step takes the clock to 0.6 s.
    mac.loop.advance(0.4);
    EXPECT_FALSE(launched);  // still launching
    mac.loop.advance(0.2);
    ASSERT_TRUE(launched);
    const int32_t pid = launched->processIdentifier();
    EXPECT_EQ(p.workspace->frontmostApplication()->processIdentifier(), pid);
    // The launch is announced first, then the old front application steps back, and then the new
    // one is active.
    EXPECT_EQ(seen, (std::vector<std::string>{"DidLaunchApplicationNotification " + std::to_string(pid),
                                              "DidDeactivateApplicationNotification 300",
                                              "DidActivateApplicationNotification " + std::to_string(pid)}));

    // Observe both windows, as a window registry would.
    auto& ax = *p.accessibility;
    const auto app = ax.createApplication(pid);
    ax.setMessagingTimeout(app, 0.4);
    std::vector<std::string> axSeen;
    // The title is read inside the callback, so it is the title at the time of delivery. This also
    // shows that an observer may call accessibility while it is being notified.
    auto created = ax.createObserver(pid, [&](const AXUIElement& e, const std::string& name) {
        axSeen.push_back(name + " " + text(ax.copyAttributeValue(e, "AXTitle")));
    });
    ASSERT_TRUE(created.ok());
    auto observer = created.value;
    // An observer delivers through the run loop, so its source has to be attached before any
    // notification can arrive.
    observer->addRunLoopSource(platform::RunLoopMode::defaultMode);
    auto windows = elements(ax, app, "AXWindows");
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(text(ax.copyAttributeValue(windows[0], "AXTitle")), "List.txt");  // the later one is in front
    // Notifications are registered per element and name, hence the two loops. Neither window is
    // closed, so the destroyed notification is registered but does not appear in the result.
    for (const auto& w : windows)
        for (const char* name : {"AXWindowMoved", "AXWindowMiniaturized", "AXUIElementDestroyed"})
            EXPECT_EQ(observer->addNotification(w, name), AXError::success);

    // These refer into the vector above, which must not be changed while they are in use.
    const auto& list = windows[0];
    const auto& notes = windows[1];
    EXPECT_EQ(ax.setAttributeValue(notes, "AXPosition", AXAttributeValue::value(AXValue::point({300, 200}))), AXError::success);
    EXPECT_EQ(ax.setAttributeValue(list, "AXMinimized", AXAttributeValue::boolean(true)), AXError::success);
    EXPECT_TRUE(axSeen.empty());  // delivered later, never inside the call
    mac.loop.runUntilIdle();
    // The notifications come in the order of the two writes, although both were queued before the
    // loop ran.
    EXPECT_EQ(axSeen, (std::vector<std::string>{"AXWindowMoved Notes.txt", "AXWindowMiniaturized List.txt"}));

    // Accessibility reads.
    EXPECT_EQ(ax.copyAttributeValue(notes, "AXPosition").value.axValue()->pointValue(), (Point{300, 200}));
    EXPECT_EQ(ax.copyAttributeValue(list, "AXMinimized").value.boolValue(), true);
    const auto focused = ax.copyAttributeValue(app, "AXFocusedWindow");
    ASSERT_TRUE(focused.ok());
    // List.txt was in front until it was minimized, so the focus passes to the next window of the
    // same application.
    EXPECT_EQ(*focused.value.elementValue(), notes);
    // The window server: the moved window at its new place, the minimized one gone.
    EXPECT_EQ(onScreen(mac), (std::vector<ListedWindow>{{pid, "Notes.txt", Rect(300, 200, 600, 400)},
                                                        {300, "Recents", Rect(50, 60, 800, 500)}}));
    // The same window read again is the same element, with the same hash.
    const auto again = elements(ax, app, "AXWindows");
    // The minimized List.txt stays in the accessibility list ahead of Notes.txt, although the
    // window server no longer shows it, so index 1 is still Notes.txt.
    EXPECT_EQ(again[1], notes);
    EXPECT_EQ(again[1].hash(), notes.hash());
    EXPECT_NE(again[0].hash(), again[1].hash());
}

TEST(SimDesktop, WithdrawnTrustFailsEveryCallWithApiDisabledAndSilencesObservers) {
    sim::SimMac mac(scenario(twoWindowScenario));
    mac.record();
    auto& ax = mac.accessibility;
    const auto app = ax.createApplication(300);
    int delivered = 0;
    auto observer = ax.createObserver(300, [&](const AXUIElement&, const std::string&) { ++delivered; }).value;
    observer->addRunLoopSource(platform::RunLoopMode::defaultMode);
    // The notification is registered on the application element, and moves of its window are
    // reported through it.
    ASSERT_EQ(observer->addNotification(app, "AXWindowMoved"), AXError::success);
    // The window element is fetched while trust is still given, so the failures below come from
    // the missing trust and not from a missing element.
    const auto window = elements(ax, app, "AXWindows").at(0);

    mac.accessibility.setTrusted(false);
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_EQ(ax.copyAttributeValue(app, "AXWindows").error, AXError::apiDisabled);
    EXPECT_EQ(ax.setAttributeValue(window, "AXPosition", AXAttributeValue::value(AXValue::point({0, 0}))), AXError::apiDisabled);
    EXPECT_EQ(ax.performAction(window, "AXRaise"), AXError::apiDisabled);
    EXPECT_EQ(ax.isAttributeSettable(window, "AXSize").error, AXError::apiDisabled);
    EXPECT_EQ(ax.createObserver(300, [](const AXUIElement&, const std::string&) {}).error, AXError::apiDisabled);
    EXPECT_EQ(ax.pid(window).error, AXError::apiDisabled);
    EXPECT_FALSE(ax.isProcessTrustedWithOptions(true));
    // Of the two trust queries just the one with options prompts: isProcessTrusted was called
    // above and left the count alone.
    EXPECT_EQ(mac.accessibility.prompts(), 1);
    // The window is moved on the desktop itself, which needs no trust. The move happens, but the
    // observer hears nothing.
    mac.desktop.moveWindow(mac.desktop.windows(300).at(0).serial, {10, 10});
    mac.loop.runUntilIdle();
    EXPECT_EQ(delivered, 0);

    mac.accessibility.setTrusted(true);
    // The element obtained before trust was withdrawn works again without being fetched anew.
    EXPECT_EQ(text(ax.copyAttributeValue(window, "AXTitle")), "Recents");
    mac.desktop.moveWindow(mac.desktop.windows(300).at(0).serial, {20, 20});
    mac.loop.runUntilIdle();
    // The count is 1 and not 2: the move made without trust was dropped, not held back for later.
    // The observer did not have to be registered again.
    EXPECT_EQ(delivered, 1);
}

TEST(SimDesktop, AHungApplicationTimesOutOnTheVirtualClock) {
    sim::SimMac mac(scenario(twoWindowScenario));
    mac.record();
    auto& ax = mac.accessibility;
    const auto app = ax.createApplication(300);
    const auto window = elements(ax, app, "AXWindows").at(0);
    // The time-out belongs to this one element. The window element fetched above does not take it
    // over.
    ax.setMessagingTimeout(app, 0.4);
    mac.desktop.hangFor(300, 1.0);

    const double start = mac.loop.uptime();
    EXPECT_EQ(ax.copyAttributeValue(app, "AXWindows").error, AXError::cannotComplete);
    // The failed call uses up its full time-out on the virtual clock, so no real time passes.
    EXPECT_NEAR(mac.loop.uptime() - start, 0.4, 1e-9);
    // The window element has no time-out of its own: the default of 6 s applies, and the
    // hang is over by then.
    EXPECT_EQ(ax.copyAttributeValue(window, "AXTitle").error, AXError::cannotComplete);
    // The second call starts at 0.4 s and waits its whole 6 s, so it ends at 6.4 s. It fails
    // although the hang ends at 1.0 s, in the middle of the wait.
    EXPECT_NEAR(mac.loop.uptime() - start, 6.4, 1e-9);
    EXPECT_EQ(text(ax.copyAttributeValue(window, "AXTitle")), "Recents");
    // The third read found the application responding and did not wait, so two waits are on
    // record.
    ASSERT_EQ(mac.accessibility.waits().size(), 2u);
    EXPECT_EQ(mac.accessibility.waits()[0].seconds, 0.4);

    // Waiting on a background queue: the main loop's timers that fell due run late.
    mac.desktop.setHung(300, true);
    // The timer falls due 0.1 s from now, well inside the 0.4 s that the blocked read is going to
    // wait.
    bool timerRan = false;
    mac.loop.postAfter(0.1, [&] { timerRan = true; });
    auto queue = mac.queues.makeSerialQueue("reads", platform::QualityOfService::userInitiated);
    // Starting from success means that a block which did not run would fail the check below.
    AXError error = AXError::success;
    queue->async([&] { error = ax.copyAttributeValue(app, "AXWindows").error; });
    mac.queues.runAll();
    EXPECT_EQ(error, AXError::cannotComplete);
    // The clock has passed the time of the timer, but running the queues does not run the main
    // loop, so the timer waits for the loop.
    EXPECT_FALSE(timerRan);
    mac.loop.runUntilIdle();
    EXPECT_TRUE(timerRan);
    mac.desktop.setHung(300, false);
    EXPECT_TRUE(ax.copyAttributeValue(app, "AXWindows").ok());
}

TEST(SimDesktop, WindowKnobsShapeWhatWritesAndReadsAnswer) {
    // Each window carries its own knob or pair of knobs, and its title names the behaviour. They
    // are listed front to back in the order given here, which the indices below depend on.
    sim::SimMac mac(scenario(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "running": [{"pid": 400, "name": "Knobs", "windows": [
        {"title": "fixed", "frame": {"x": 0, "y": 40, "width": 300, "height": 300}, "movable": false, "resizable": false},
        {"title": "clamped", "frame": {"x": 0, "y": 40, "width": 500, "height": 500}, "minSize": {"width": 400, "height": 450}},
        {"title": "stubborn", "frame": {"x": 0, "y": 40, "width": 300, "height": 300}, "refusesMinimize": true,
         "closeButton": false},
        {"title": "dialog", "frame": {"x": 0, "y": 40, "width": 300, "height": 200}, "subrole": "AXDialog", "refusesClose": true},
        {"title": "blurry", "frame": {"x": 0, "y": 40, "width": 300, "height": 300}, "sizeReadable": false,
         "document": "file:///Users/tester/a.txt"},
        {"title": "tiny", "frame": {"x": 0, "y": 40, "width": 29, "height": 400}, "axHash": 1234}
      ]}]})"));
    mac.record();
    auto& ax = mac.accessibility;
    const auto all = elements(ax, ax.createApplication(400), "AXWindows");
    ASSERT_EQ(all.size(), 6u);
    const auto& fixed = all[0];
    const auto& clamped = all[1];
    const auto& stubborn = all[2];
    const auto& dialog = all[3];
    const auto& blurry = all[4];
    const auto& tiny = all[5];
    const auto point = AXAttributeValue::value(AXValue::point({50, 60}));
    const auto size = AXAttributeValue::value(AXValue::size({200, 200}));

    EXPECT_EQ(ax.isAttributeSettable(fixed, "AXPosition").value, false);
    EXPECT_EQ(ax.setAttributeValue(fixed, "AXPosition", point), AXError::cannotComplete);
    EXPECT_EQ(ax.setAttributeValue(fixed, "AXSize", size), AXError::cannotComplete);
    // The type of the value is checked before the window's own limits: the same write with a
    // proper point gave cannotComplete just above.
    EXPECT_EQ(ax.setAttributeValue(fixed, "AXPosition", size), AXError::illegalArgument);  // a size is no position

    EXPECT_EQ(ax.isAttributeSettable(clamped, "AXSize").value, true);
    EXPECT_EQ(ax.setAttributeValue(clamped, "AXSize", size), AXError::success);
    // Success does not mean that the requested size was taken. The 200 × 200 is raised to the
    // minimum in each direction, 400 wide and 450 high, so a caller has to read the size back.
    EXPECT_EQ(ax.copyAttributeValue(clamped, "AXSize").value.axValue()->sizeValue(), (Size{400, 450}));

    EXPECT_EQ(ax.setAttributeValue(stubborn, "AXMinimized", AXAttributeValue::boolean(true)), AXError::cannotComplete);
    // A window without a close button still supports the attribute and reports noValue, which is a
    // different answer from an unknown attribute.
    EXPECT_EQ(ax.copyAttributeValue(stubborn, "AXCloseButton").error, AXError::noValue);

    EXPECT_EQ(text(ax.copyAttributeValue(dialog, "AXSubrole")), "AXDialog");
    // The button is an element of its own, with a subrole and an action, and is reached through
    // its window.
    const auto close = ax.copyAttributeValue(dialog, "AXCloseButton");
    ASSERT_TRUE(close.ok());
    EXPECT_EQ(text(ax.copyAttributeValue(*close.value.elementValue(), "AXSubrole")), "AXCloseButton");
    // The button exists and can be pressed, but the window refuses to close, so the refusal shows
    // up as the result of the action.
    EXPECT_EQ(ax.performAction(*close.value.elementValue(), "AXPress"), AXError::cannotComplete);

    // One attribute can fail while the others of the same window still answer, so each read needs
    // its own check.
    EXPECT_EQ(ax.copyAttributeValue(blurry, "AXSize").error, AXError::cannotComplete);
    EXPECT_TRUE(ax.copyAttributeValue(blurry, "AXPosition").ok());
    EXPECT_EQ(text(ax.copyAttributeValue(blurry, "AXDocument")), "file:///Users/tester/a.txt");
    EXPECT_EQ(ax.copyAttributeValue(fixed, "AXDocument").error, AXError::noValue);
    // An attribute the window knows but has no value for gives noValue, and an unknown name gives
    // attributeUnsupported.
    EXPECT_EQ(ax.copyAttributeValue(fixed, "AXNoSuchThing").error, AXError::attributeUnsupported);

    // The hash comes from the scenario, which lets a test choose it, for example to make two
    // windows collide.
    EXPECT_EQ(tiny.hash(), 1234u);
    EXPECT_EQ(ax.copyAttributeValue(tiny, "AXSize").value.axValue()->sizeValue(), (Size{29, 400}));

    // Closing through the close button: the element is gone afterwards.
    const auto fixedClose = *ax.copyAttributeValue(fixed, "AXCloseButton").value.elementValue();
    EXPECT_EQ(ax.performAction(fixedClose, "AXPress"), AXError::success);
    // The element is still held here, but it stands for a closed window, so reads fail instead of
    // returning old values.
    EXPECT_EQ(ax.copyAttributeValue(fixed, "AXTitle").error, AXError::invalidUIElement);
    EXPECT_EQ(elements(ax, ax.createApplication(400), "AXWindows").size(), 5u);

    // Every write and action is on record, the refused ones too; a button's is its window's.
    const auto requests = ax.requests();
    // Names are enough to check the order. Reads and settable queries do not appear among them.
    std::vector<std::string> names;
    for (const auto& r : requests) names.push_back(r.name);
    // Three writes to the fixed window, one to the clamped and one to the stubborn one, then the
    // press on the dialog and the press on the fixed window: seven in all.
    EXPECT_EQ(names, (std::vector<std::string>{"AXPosition", "AXSize", "AXPosition", "AXSize", "AXMinimized", "AXPress",
                                               "AXPress"}));
    EXPECT_EQ(requests[0].pid, 400);
    EXPECT_EQ(requests[0].value, point);
    // An action carries no value, unlike a write.
    EXPECT_EQ(requests[5].value, std::nullopt);
    // The last press was on the fixed window's button and is filed under that window. The one
    // before it belongs to the dialog.
    EXPECT_EQ(requests[6].window, requests[0].window);
    EXPECT_NE(requests[5].window, requests[0].window);
}

TEST(SimDesktop, ActivationKnobsDecideWhichRequestBringsAnApplicationForward) {
    // One row of the table: how the application reacts, the way it is asked, and whether it is in
    // front after the given number of seconds.
    struct Case {
        const char* activation;
        const char* how;  // "frontmost", "allWindows", "reopen"
        bool comesForward;
        double after;
    };
    // The delayed behaviour has two rows, not yet in front at 0 s and in front at 0.5 s. The
    // refusing rows wait a full second, longer than that delay, so an application that came
    // forward late would be noticed.
    const Case cases[] = {
        {"immediate", "frontmost", true, 0},      {"delayed", "frontmost", false, 0},
        {"delayed", "frontmost", true, 0.5},      {"allWindowsOnly", "frontmost", false, 1},
        {"allWindowsOnly", "allWindows", true, 0}, {"reopenOnly", "allWindows", false, 1},
        {"reopenOnly", "reopen", true, 0},         {"never", "reopen", false, 1},
    };
    for (const auto& c : cases) {
        // Each row gets a new Mac, so an activation from one row cannot help the next.
        sim::SimMac mac(scenario(twoWindowScenario));
        mac.record();
        // The launch takes 0.5 s and brings TextEdit to the front. Finder is then activated again,
        // so that TextEdit really has to come forward.
        const int32_t pid = mac.desktop.launch("com.apple.TextEdit");
        mac.loop.advance(0.5);
        mac.desktop.activate(300);
        sim::AppBehaviour behaviour;
        // The lambda is called on the spot to turn the word from the table into the enumeration. A
        // word it does not know ends as never, so a misspelt row would test that behaviour
        // instead.
        behaviour.activation = *[&]() -> std::optional<sim::Activation> {
            const std::string a = c.activation;
            if (a == "immediate") return sim::Activation::immediate;
            if (a == "delayed") return sim::Activation::delayed;
            if (a == "allWindowsOnly") return sim::Activation::allWindowsOnly;
            if (a == "reopenOnly") return sim::Activation::reopenOnly;
            return sim::Activation::never;
        }();
        mac.desktop.setBehaviour(pid, behaviour);
        const std::string how = c.how;
        // The three ways differ in strength: an accessibility write, a request for all windows,
        // and opening the application's path again while it is already running.
        if (how == "frontmost")
            mac.accessibility.setAttributeValue(mac.accessibility.createApplication(pid), "AXFrontmost",
                                                AXAttributeValue::boolean(true));
        else if (how == "allWindows")
            mac.workspace.runningApplication(pid)->activate({.activateAllWindows = true});
        else
            mac.workspace.openApplication("/System/Applications/TextEdit.app", {}, nullptr);
        mac.loop.advance(c.after);
        EXPECT_EQ(mac.desktop.frontmostPID() == pid, c.comesForward) << c.activation << " via " << c.how;
    }
}

TEST(SimDesktop, ApplicationsLaunchSlowlyOrFailQuitOrStayAndHideOrRefuse) {
    sim::SimMac mac(scenario(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "installed": [
        {"bundleID": "a.broken", "path": "/Applications/Broken.app", "launch": {"delay": 2, "error": "The file is damaged."}},
        {"bundleID": "a.sticky", "path": "/Applications/Sticky.app", "ignoresQuit": true, "refusesForceQuit": true,
         "refusesHide": true}
      ],
      "running": [{"pid": 500, "bundleID": "a.sticky", "windows": [{"frame": {"x": 0, "y": 30, "width": 400, "height": 300}}]},
                  {"pid": 501, "name": "Plain"}],
      "frontmost": 500})"));
    mac.record();
    auto& ws = mac.workspace;
    std::optional<std::string> error;
    bool done = false;
    ws.openApplication("/Applications/Broken.app", {}, [&](auto app, auto e) {
        EXPECT_FALSE(app);
        error = e;
        done = true;
    });
    mac.loop.advance(1.9);
    EXPECT_FALSE(done);
    // The steps of 1.9 s and 0.1 s add up to the scenario's delay of 2 s, so a failing launch
    // reports its error when the delay ends and not at the start.
    mac.loop.advance(0.1);
    EXPECT_EQ(error, "The file is damaged.");
    // A path that is not installed fails through the same callback as a failed launch, not by a
    // return value.
    ws.openApplication("/Applications/Nowhere.app", {}, [&](auto, auto e) { error = e; });
    mac.loop.runUntilIdle();
    EXPECT_NE(error->find("could not be found"), std::string::npos);

    auto sticky = ws.runningApplication(500);
    EXPECT_FALSE(sticky->hide());
    // The result tells that the request was sent, not that the application ended. The check after
    // the loop shows that it is still running.
    EXPECT_TRUE(sticky->terminate());  // asked politely; it stays
    EXPECT_FALSE(sticky->forceTerminate());
    mac.loop.runUntilIdle();
    EXPECT_FALSE(sticky->isTerminated());

    auto plain = ws.runningApplication(501);
    EXPECT_TRUE(plain->forceTerminate());
    // A forced end is also carried out by the loop, so the handle reports the application as
    // running until then.
    EXPECT_FALSE(plain->isTerminated());  // not awaited
    mac.loop.runUntilIdle();
    EXPECT_TRUE(plain->isTerminated());
    EXPECT_EQ(plain->localizedName(), "Plain");  // an ended handle keeps its values
    EXPECT_EQ(ws.runningApplications().size(), 3u);  // the Dock, this program and the sticky one
    // The list holds the requests in call order, with the refused hide and the refused forced quit
    // among them.
    EXPECT_EQ(ws.handleRequests(), (std::vector<std::string>{"hide 500", "terminate 500", "forceTerminate 500",
                                                             "forceTerminate 501"}));
}

TEST(SimDesktop, TheWorkspaceListsTheDockThenTheDesktopsRunningApplicationsAfterEveryChange) {
    sim::SimMac mac(scenario(twoWindowScenario));
    // Set by the launch case and used by the one that hides the application. All cases share one
    // Mac, so they build on each other and cannot be reordered freely.
    int32_t textEdit = 0;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each change is run inside the loop below and not when the table is built, so the captured
    // pid has its value by the time it is needed.
    const Case cases[] = {
        {"as it starts", [] {}},
        {"an application launched",
         [&] {
             textEdit = mac.desktop.launch("com.apple.TextEdit");
             // One second is longer than the launch delay of 0.5 s, so the application is fully
             // running before the lists are compared.
             mac.loop.advance(1);
         }},
        {"one hidden", [&] { mac.desktop.hide(textEdit); }},
        {"the Dock quit", [&] { mac.desktop.quitDock(); }},
        {"the Dock back", [&] { mac.desktop.startDock(mac.desktop.dock(), std::nullopt); }},
        {"one quit", [&] { mac.desktop.quit(300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        mac.loop.runUntilIdle();
        // The expected list is built from the desktop itself: the Dock first if it is running,
        // then the applications in the desktop's own order. After the Dock has quit, the list
        // starts with the applications.
        std::vector<int32_t> expected;
        if (const auto dock = mac.desktop.dockPID()) expected.push_back(*dock);
        for (const auto& app : mac.desktop.apps()) expected.push_back(app.pid);
        std::vector<int32_t> listed;
        for (const auto& app : mac.workspace.runningApplications()) {
            listed.push_back(app->processIdentifier());
            // Compares the handles themselves and not just their pids: listing and looking up must
            // give the same object for a process.
            EXPECT_EQ(app, mac.workspace.runningApplication(app->processIdentifier())) << "one handle per process";
        }
        EXPECT_EQ(listed, expected);
    }
}

TEST(SimDesktop, HidingTheFrontApplicationBringsTheNextOneForwardAndEmptiesTheWindowList) {
    sim::SimMac mac(scenario(twoWindowScenario));
    mac.record();
    const int32_t pid = mac.desktop.launch("com.apple.TextEdit");
    mac.loop.advance(0.5);
    ASSERT_EQ(mac.desktop.frontmostPID(), pid);
    std::vector<std::string> seen;
    for (const char* name : {platform::NotificationName::didHideApplication, platform::NotificationName::didActivateApplication,
                             platform::NotificationName::didDeactivateApplication, platform::NotificationName::didUnhideApplication})
        mac.workspaceNotifications.addObserver(name, [&](const platform::Notification& n) {
            // Takes off 11 characters at the front and the 23 of ApplicationNotification at the
            // end, together 34. NSWorkspaceDidHideApplicationNotification has 41 characters, so
            // the 7 of DidHide remain.
            seen.push_back(n.name.substr(11, n.name.size() - 34) + " " +
                           std::to_string(*n.userInfo.at(platform::WorkspaceKey::application).asInteger()));
        });
    EXPECT_TRUE(mac.workspace.runningApplication(pid)->hide());
    mac.loop.runUntilIdle();
    const auto p = std::to_string(pid);
    // Hiding is announced before the change of the active application, and the old one steps back
    // before the next one is active.
    EXPECT_EQ(seen, (std::vector<std::string>{"DidHide " + p, "DidDeactivate " + p, "DidActivate 300"}));
    // TextEdit's two windows leave the on-screen list together with their application.
    EXPECT_EQ(onScreen(mac).size(), 1u);  // only Finder's window
    EXPECT_TRUE(mac.workspace.runningApplication(pid)->isHidden());

    // Activating a hidden application unhides it.
    seen.clear();
    mac.workspace.runningApplication(pid)->activate({});
    mac.loop.runUntilIdle();
    // The order mirrors the hiding: the application is shown again before the active one changes.
    EXPECT_EQ(seen, (std::vector<std::string>{"DidUnhide " + p, "DidDeactivate 300", "DidActivate " + p}));
    // Both TextEdit windows are back beside the one of Finder.
    EXPECT_EQ(onScreen(mac).size(), 3u);
}

TEST(SimDesktop, TheWindowListLeavesOutOtherSpacesMinimizedAndHiddenAndKeepsLayersInFront) {
    // Six windows and two raw entries make the eight listed below without the on-screen option.
    // The second raw entry has no layer and unusable bounds, to show that such entries are passed
    // on as they are.
    sim::SimMac mac(scenario(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "spaces": 2,
      "running": [
        {"pid": 10, "name": "A", "windows": [
          {"title": "here", "frame": {"x": 0, "y": 30, "width": 400, "height": 300}},
          {"title": "there", "frame": {"x": 0, "y": 30, "width": 400, "height": 300}, "space": 2},
          {"title": "everywhere", "frame": {"x": 0, "y": 30, "width": 400, "height": 300}, "space": 0},
          {"title": "docked", "frame": {"x": 0, "y": 30, "width": 400, "height": 300}, "minimized": true}]},
        {"pid": 11, "name": "B", "hidden": true, "windows": [{"title": "hidden", "frame": {"x": 0, "y": 30, "width": 400, "height": 300}}]},
        {"pid": 12, "name": "QuickLookUIService", "policy": "accessory", "windows": [
          {"title": "preview.png", "frame": {"x": 100, "y": 100, "width": 500, "height": 400}, "layer": 3, "subrole": "Quick Look"}]}
      ],
      "windowEntries": [
        {"kCGWindowLayer": 24, "kCGWindowOwnerPID": 99, "kCGWindowOwnerName": "Window Server",
         "kCGWindowBounds": {"X": 0, "Y": 0, "Width": 1440, "Height": 24}},
        {"kCGWindowOwnerName": "broken", "kCGWindowBounds": "not a dictionary"}
      ]})"));
    mac.record();
    // Falls back to the owner's name where an entry has no name of its own, which is how the two
    // raw entries are recognized. It reads no layer or bounds, since one entry lacks them in
    // usable form.
    const auto names = [&] {
        std::vector<std::string> result;
        const auto list = mac.windowServer.copyWindowInfo(platform::WindowListOption::onScreenOnly, 0);
        for (const auto& e : *list) {
            const auto& info = *e.asDictionary();
            const auto it = info.find(platform::WindowKey::name);
            result.push_back(it != info.end() ? *it->second.asString() : *info.at(platform::WindowKey::ownerName).asString());
        }
        return result;
    };
    // Layer 24 comes first, then layer 3, then the rest. The raw entry without a layer is placed
    // ahead of the ordinary windows. The window of space 2, the minimized one and the one of the
    // hidden application are left out.
    EXPECT_EQ(names(), (std::vector<std::string>{"Window Server", "preview.png", "broken", "here", "everywhere"}));
    mac.desktop.setActiveSpace(2);
    // The window given space 0 shows in both spaces. The preview names no space and is gone from
    // the second one.
    EXPECT_EQ(names(), (std::vector<std::string>{"Window Server", "broken", "there", "everywhere"}));
    // Without the on-screen option every window is listed, marked as off screen.
    EXPECT_EQ(mac.windowServer.copyWindowInfo(0, 0)->size(), 8u);
    mac.desktop.setWindowListUnavailable(true);
    // An unavailable list is an empty optional, which a caller must tell apart from a list with no
    // entries.
    EXPECT_FALSE(mac.windowServer.copyWindowInfo(platform::WindowListOption::onScreenOnly, 0));
}

// A Mac where the program may not record the screen: the window server names the program's own
// windows alone, windows and raw entries alike, in every list from the moment the knob turns.
TEST(SimDesktop, WithheldWindowNamesLeaveOnlyTheProgramsOwnNamed) {
    // Holds both kinds of entry whose names can be withheld, ordinary windows and a raw entry, and
    // a minimized window that shows up only in the full list.
    sim::SimMac mac(scenario(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "windowNamesWithheld": true,
      "running": [{"pid": 300, "name": "Finder", "windows": [
        {"title": "Recents", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}},
        {"title": "Trash", "minimized": true, "frame": {"x": 60, "y": 70, "width": 800, "height": 500}}]}],
      "windowEntries": [
        {"kCGWindowLayer": 3, "kCGWindowOwnerPID": 12, "kCGWindowOwnerName": "QuickLookUIService",
         "kCGWindowName": "preview.png", "kCGWindowBounds": {"X": 100, "Y": 100, "Width": 500, "Height": 400}}]
    })"));
    // The program gets one ordinary window and one raw entry under its own pid, so that both ways
    // of being listed are tested for the exemption.
    const int32_t me = mac.desktop.programPID();
    mac.desktop.openWindow(me, test::window("Settings", Rect(200, 200, 600, 400)));
    const Rect panel(0, 0, 300, 200);
    mac.desktop.injectWindowEntry({{{platform::WindowKey::layer, int64_t{3}},
                                    {platform::WindowKey::ownerPID, int64_t{me}},
                                    {platform::WindowKey::name, "Panel"},
                                    {platform::WindowKey::bounds, platform::dictionaryFromRect(panel)}}});
    // The name of each entry, "-" for none, front to back.
    const auto names = [&](uint32_t options) {
        std::vector<std::string> result;
        // Reads through the shared form of the list, while the last check of this test uses the
        // copying one.
        for (const auto& e : *mac.windowServer.copySharedWindowInfo(options, 0)) {
            const auto& info = *e.asDictionary();
            const auto it = info.find(platform::WindowKey::name);
            result.push_back(it != info.end() ? *it->second.asString() : "-");
        }
        return result;
    };
    const uint32_t onScreen = platform::WindowListOption::onScreenOnly;
    EXPECT_TRUE(mac.desktop.windowNamesWithheld());
    // Panel and the preview are both on layer 3 and come first, followed by Settings and Recents.
    // The two that do not belong to the program have no name at all, rather than an empty one.
    EXPECT_EQ(names(onScreen), (std::vector<std::string>{"Panel", "-", "Settings", "-"}));
    // The minimized window is added at the end, also without a name.
    EXPECT_EQ(names(0), (std::vector<std::string>{"Panel", "-", "Settings", "-", "-"}));
    mac.desktop.setWindowNamesWithheld(false);
    // No window changed between the two reads, so the setting alone must be enough to give a new
    // list.
    EXPECT_EQ(names(onScreen), (std::vector<std::string>{"Panel", "preview.png", "Settings", "Recents"}));
    EXPECT_EQ(names(0), (std::vector<std::string>{"Panel", "preview.png", "Settings", "Recents", "Trash"}));
    mac.desktop.setWindowNamesWithheld(true);
    EXPECT_EQ(names(onScreen), (std::vector<std::string>{"Panel", "-", "Settings", "-"}));
    // The list handed out must equal one built from scratch, so nothing left from before the last
    // switch may remain in it.
    EXPECT_EQ(*mac.windowServer.copyWindowInfo(0, 0), mac.desktop.freshWindowList(0));
}

// Each read tells what the window is now, even when nothing was posted for a change, and a
// list read earlier keeps what it said.
TEST(SimDesktop, EveryReadOfTheWindowListShowsTheWindowAsItIsNow) {
    sim::SimMac mac(scenario(twoWindowScenario));
    // The title and the frame both change below, so the window is followed by its serial.
    const uint64_t serial = mac.desktop.windows(300).front().serial;
    const auto before = onScreen(mac);
    ASSERT_EQ(before, (std::vector<ListedWindow>{{300, "Recents", Rect(50, 60, 800, 500)}}));
    // This list is kept through all the changes, to be compared with a later one at the end.
    const auto earlier = mac.windowServer.copyWindowInfo(platform::WindowListOption::onScreenOnly, 0);

    mac.desktop.setTitle(serial, "Downloads");
    mac.desktop.moveWindow(serial, {70, 80});
    // The loop has not run since the two changes, so the read cannot depend on a notification
    // having been delivered.
    EXPECT_EQ(onScreen(mac), (std::vector<ListedWindow>{{300, "Downloads", Rect(70, 80, 800, 500)}}));
    // Changes a field through a callback instead of a setter of its own. The next read has to show
    // this as well.
    mac.desktop.updateWindow(serial, [](sim::SimWindow& w) { w.alpha = 0.5; });
    const auto faded = mac.windowServer.copyWindowInfo(platform::WindowListOption::onScreenOnly, 0);
    EXPECT_EQ(faded->front().asDictionary()->at(platform::WindowKey::alpha).asDouble(), 0.5);
    // A list that has been handed out is a snapshot: it still has the old title after two later
    // changes to the window.
    EXPECT_EQ(earlier->front().asDictionary()->at(platform::WindowKey::name).asString(), "Recents");
    EXPECT_NE(*earlier, *faded);
    mac.desktop.setMinimized(serial, true);
    EXPECT_TRUE(onScreen(mac).empty());
}

TEST(SimDesktop, TheElementAtAPointIsTheDeepestOfTheTitleArea) {
    // Recents (50, 60, 800 x 500): buttons centred 14 pt down from x 58, one toolbar button at
    // the right, the title between them; a window behind it does not answer for it.
    sim::SimMac mac(scenario(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "running": [{"pid": 300, "bundleID": "com.apple.finder", "windows": [
        {"title": "Recents", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}, "toolbarButtons": 1},
        {"title": "Behind", "frame": {"x": 40, "y": 40, "width": 900, "height": 700}}]}],
      "frontmost": 300})"));
    platform::Accessibility& ax = mac.accessibility;
    const AXUIElement app = ax.createApplication(300);
    // Describes what was found as its role, followed by the subrole if it has one, or as an error
    // with its number, so that hits and misses can be compared in the same way.
    auto roleAt = [&](Point p) -> std::string {
        // The point is converted because this call takes its coordinates as float.
        const auto found = ax.copyElementAtPosition(app, static_cast<float>(p.x), static_cast<float>(p.y));
        if (!found.ok()) return "error " + std::to_string(static_cast<int>(found.error));
        const auto role = ax.copyAttributeValue(found.value, "AXRole");
        const auto subrole = ax.copyAttributeValue(found.value, "AXSubrole");
        std::string text = *role.value.textValue();
        if (subrole.ok() && subrole.value.textValue()) text += " " + *subrole.value.textValue();
        return text;
    };
    // The row of buttons is centred at y 60 + 14 = 74. The first begins at x 58, so 64 is 6 points
    // into it.
    EXPECT_EQ(roleAt({64, 74}), "AXButton AXCloseButton");
    EXPECT_EQ(roleAt({84, 74}), "AXButton AXMinimizeButton");
    EXPECT_EQ(roleAt({820, 74}), "AXButton") << "the toolbar button";
    // The window behind covers this point too, but the front one answers with its title.
    EXPECT_EQ(roleAt({400, 74}), "AXStaticText");
    EXPECT_EQ(roleAt({400, 300}), "AXWindow AXStandardWindow");
    // The point is left of x 50 and above y 60, so it is outside Recents, but inside the other
    // window, which begins at (40, 40).
    EXPECT_EQ(roleAt({45, 45}), "AXWindow AXStandardWindow") << "the window behind, where it shows";
    // Recents ends at (850, 560) and the other window at (940, 740), so neither contains this
    // point.
    EXPECT_EQ(roleAt({1200, 800}), "error " + std::to_string(static_cast<int>(AXError::noValue)));

    const auto title = ax.copyElementAtPosition(app, 400, 74).value;
    const auto window = ax.copyAttributeValue(title, "AXWindow");
    const auto parent = ax.copyAttributeValue(title, "AXParent");
    // The title text hangs directly below the window, so its parent and its window are one and the
    // same element.
    EXPECT_EQ(*window.value.elementValue(), *parent.value.elementValue());
    // The element reached from the point equals the one made from the window's serial, which
    // connects accessibility with the desktop's own record.
    EXPECT_EQ(*window.value.elementValue(), mac.accessibility.windowElement(mac.desktop.windowTitled(300, "Recents")->serial));
    const auto close = ax.copyAttributeValue(*window.value.elementValue(), "AXCloseButton").value;
    const auto position = ax.copyAttributeValue(*close.elementValue(), "AXPosition").value.axValue()->pointValue();
    const auto size = ax.copyAttributeValue(*close.elementValue(), "AXSize").value.axValue()->sizeValue();
    // The middle of the button is its top plus half its height, which has to be the 74 used for
    // the hits above.
    EXPECT_EQ(position->y + size->height / 2, 60 + 14);
}

// Looking an application up by its pid finds what a search of every application finds, for
// pids in and out of the common range and after every change of the application list.
TEST(SimDesktop, LookingAnApplicationUpByPidAgreesWithASearchOfAllApplications) {
    test::SimFixture fixture(twoWindowScenario);
    auto& desktop = fixture.mac.desktop;
    // Gives different text for no application and for one without a name, so that the two cannot
    // pass for each other in a comparison.
    const auto name = [](const std::optional<sim::SimApp>& a) { return a ? a->name.value_or("?") : "<none>"; };
    // The plain search through the whole list is the reference. It goes by pid alone, so it is
    // right for whatever pids the lookup has to handle.
    const auto searched = [&](int32_t pid) {
        for (const auto& a : desktop.apps(true))
            if (a.pid == pid) return std::optional<sim::SimApp>(a);
        return std::optional<sim::SimApp>();
    };
    // Filled in by the steps below. Until then both are 0, which the loop probes anyway.
    int32_t launched = 0;
    int32_t relaunched = 0;
    // The steps run in order on one desktop, so each lookup is made after the changes of all
    // earlier steps. Replacing, quitting and resetting would reveal a lookup that still finds an
    // application that has gone.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"the scenario", [] {}},
        {"small and large pids",
         [&] {
             // 65535 and 65536 lie on either side of a 16-bit limit, and the last pid is close to
             // the top of a signed 32-bit integer, which ends at 2,147,483,647.
             for (const int32_t pid : {301, 65535, 65536, 70000, 2'000'000'000})
                 fixture.addApp(pid, "App" + std::to_string(pid));
         }},
        {"a negative pid", [&] { desktop.addRunning(test::app(-7, "Negative")); }},
        {"an application replaced under its pid", [&] { fixture.addApp(301, "Replaced"); }},
        {"a launch", [&] { launched = desktop.launch("com.apple.TextEdit"); }},
        {"the launch finished", [&] { test::advance(fixture.mac, 1); }},
        {"a quit", [&] { desktop.quit(65536); }},
        {"a relaunch", [&] { relaunched = desktop.relaunch(300); }},
        {"this program set again", [&] { desktop.setProgram(42, "com.example.program", "Program", "/Applications/P.app"); }},
        {"a reset", [&] { desktop.reset(desktop.displays()); }},
        {"an application after the reset", [&] { fixture.addApp(65535, "Again"); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        // The list is built anew for each step, so it takes in the pids of the launch and the
        // relaunch once they are known. It also holds 302, which is not added by any step, and so
        // checks a miss beside a hit.
        for (const int32_t pid : {-7, 0, 42, 300, 301, 302, launched, relaunched, 65535, 65536, 70000, 2'000'000'000})
            EXPECT_EQ(name(desktop.app(pid)), name(searched(pid))) << step << ", pid " << pid;
    }
    // If a launch had given no pid, the probes above would have used 0 and shown nothing about
    // launched applications.
    EXPECT_NE(launched, 0);
    EXPECT_NE(relaunched, 0);
}
