/*
 * Covers what happens when something is dragged on the taskbar: a button, the bar itself, a file
 * or an application bundle. The tests hand BarDrops the outcome of a gesture, such as the order at
 * release or a drop index, instead of simulating mouse moves. They then compare the bar's titles,
 * the stored pins, the recorded calls, the beeps and the requests to open files. Some changes
 * refresh the bars at once and others wait for the shell to settle, so where a check stands
 * relative to settle matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/OrrinEvent.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

const PinnedApp notesPin{"com.example.Notes", "/Applications/Notes.app", "Notes"};
// Maps has no window on the simulated Mac, so it appears in the bar only as a pin under its own
// name, while a Notes pin shows as the Shopping button.
const PinnedApp mapsPin{"com.example.Maps", "/Applications/Maps.app", "Maps"};
const PinnedApp mailPin{"com.example.Mail", "/Applications/Mail.app", "Mail"};

class Drops : public LiveShell {
protected:
    BarDrops& drops() { return coordinator->drops(); }
    std::vector<std::string> titles() {
        std::vector<std::string> list;
        for (const TaskbarItem& item : bar().items()) list.push_back(item.title);
        return list;
    }
    std::vector<std::string> pinIDs() {
        std::vector<std::string> ids;
        for (const PinnedApp& pin : coordinator->store().pinned()) ids.push_back(pin.bundleID);
        return ids;
    }
    const TaskbarItem& titled(const std::string& title) {
        const auto& items = bar().items();
        const auto found = std::find_if(items.begin(), items.end(), [&](const TaskbarItem& i) { return i.title == title; });
        EXPECT_NE(found, items.end()) << title;
        return *found;
    }
    // The bar's buttons in the order of the titles given.
    std::vector<TaskbarItem> ordered(const std::vector<std::string>& list) {
        std::vector<TaskbarItem> order;
        for (const auto& title : list) order.push_back(titled(title));
        return order;
    }
    // A button the bar shows without it coming from the simulated Mac.
    const TaskbarItem& shows(TaskbarItem item) {
        bar().shown.push_back(std::move(item));
        return bar().shown.back();
    }
    bool logged(const std::string& message) {
        const auto& entries = diagnostics.log.entries;
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.message == message; });
    }
};

// The released order is read around the dragged button. Shopping before Inbox carries Notes ahead
// of both Mail windows; Inbox after Shopping takes Sent along, giving Shopping, Inbox, Sent. With
// pins Notes and Maps, Inbox released between their buttons pins Mail between them, and the bar
// then shows Shopping, Inbox, Sent, Maps.
TEST_F(Drops, AReleasedDragReordersTheRunningButtonsOrThePinsAndRefreshesTheBars) {
    struct Case {
        const char* name;
        std::vector<PinnedApp> pins;
        std::string dragged;
        std::vector<std::string> released;
        std::vector<std::string> shown;
        std::vector<std::string> pinned;
    };
    const Case cases[] = {
        {"a window before its sibling reorders the windows", {}, "Sent", {"Sent", "Inbox", "Shopping"},
         {"Sent", "Inbox", "Shopping"}, {}},
        {"a window before another application moves the whole application", {}, "Shopping",
         {"Shopping", "Inbox", "Sent"}, {"Shopping", "Inbox", "Sent"}, {}},
        {"past the last button the application goes to the end", {}, "Inbox", {"Sent", "Shopping", "Inbox"},
         {"Shopping", "Inbox", "Sent"}, {}},
        {"a dragged pin reorders the pins", {notesPin, mapsPin}, "Maps", {"Maps", "Shopping", "Inbox", "Sent"},
         {"Maps", "Shopping", "Inbox", "Sent"}, {"com.example.Maps", "com.example.Notes"}},
        {"a running button before a pin is pinned there", {notesPin, mapsPin}, "Inbox",
         {"Shopping", "Inbox", "Maps", "Sent"}, {"Shopping", "Inbox", "Sent", "Maps"},
         {"com.example.Notes", "com.example.Mail", "com.example.Maps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        coordinator->store().setPinned(c.pins);
        settle();
        const std::string id = titled(c.dragged).id;
        drops().commitButtonDrag(id, ordered(c.released));
        EXPECT_EQ(titles(), c.shown) << "refreshed at once";
        settle();
        // Checked again after settling, because a later refresh from the store must not undo the
        // order shown at once.
        EXPECT_EQ(titles(), c.shown);
        EXPECT_EQ(pinIDs(), c.pinned);
        coordinator->stop();
    }
}

TEST_F(Drops, ADragOfAButtonThatWentOnlyRefreshesTheBars) {
    launch();
    const auto before = titles();
    // The released order puts Shopping first, yet it is not applied when the dragged id is
    // unknown; the one refresh leaves the bar in the order it had before.
    drops().commitButtonDrag("app:com.example.Gone", ordered({"Shopping", "Inbox", "Sent"}));
    EXPECT_EQ(calls({"buttons"}), std::vector<std::string>{"buttons U1"});
    EXPECT_EQ(titles(), before);
    EXPECT_TRUE(coordinator->store().pinned().empty());
}

TEST_F(Drops, ARunningButtonDroppedOnTheQuickLaunchStripIsPinnedOrItsPinMoves) {
    launch([](TaskbarSettings& s) { s.separateQuickLaunch = true; });
    coordinator->store().setPinned({notesPin, mapsPin});
    settle();
    calls();
    drops().pinDraggedButton(bar(), titled("Inbox").id, 1);
    EXPECT_EQ(pinIDs(), (std::vector<std::string>{"com.example.Notes", "com.example.Mail", "com.example.Maps"}));
    EXPECT_EQ(coordinator->store().pinned()[1], mailPin);
    EXPECT_EQ(calls({"buttons"}), std::vector<std::string>{"buttons U1"}) << "the bars are refreshed at once";

    // The index counts after the moved pin has been taken out: removing Notes from Notes, Mail,
    // Maps leaves Mail, Maps, and index 2 is then the end. Counted before the removal, it would
    // have landed between Mail and Maps.
    drops().pinDraggedButton(bar(), titled("Shopping").id, 2);
    EXPECT_EQ(pinIDs(), (std::vector<std::string>{"com.example.Mail", "com.example.Maps", "com.example.Notes"}));
    EXPECT_EQ(mac.beeper.beeps, 0);

    // This application is known by its process number and has no bundle identifier or path, so
    // there is nothing a pin could be stored under. Dropping it beeps just like a button that is
    // gone, and the pins stay as they were.
    TaskbarItem bare;
    bare.id = "app:pid:777";
    bare.appKey = "pid:777";
    bare.processID = 777;
    bare.isRunning = true;
    for (const std::string& id : {shows(bare).id, std::string("app:com.example.Gone")}) {
        SCOPED_TRACE(id);
        const int beeps = mac.beeper.beeps;
        drops().pinDraggedButton(bar(), id, 0);
        EXPECT_EQ(mac.beeper.beeps, beeps + 1);
        EXPECT_EQ(pinIDs(), (std::vector<std::string>{"com.example.Mail", "com.example.Maps", "com.example.Notes"}));
    }
}

TEST_F(Drops, TheDraggedBarHidesTheWindowListMovesTheTaskbarAndSaysWhere) {
    launch();
    factory.windowList->shown = titled("Inbox");
    for (const TaskbarEdge edge : {TaskbarEdge::left, TaskbarEdge::top, TaskbarEdge::right, TaskbarEdge::bottom}) {
        const std::string message = "taskbar dragged to " + std::string(toString(edge));
        SCOPED_TRACE(message);
        drops().taskbarDraggedToEdge(edge);
        EXPECT_EQ(coordinator->store().settings().edge, edge);
        EXPECT_TRUE(logged(message));
    }
    // Four moves but one hide: the list is closed by the first move and is not hidden again when
    // nothing is shown.
    EXPECT_EQ(factory.calls.count("window list hidden"), 1u);
    EXPECT_EQ(factory.windowList->shown, std::nullopt);
}

TEST_F(Drops, AFileDragRestingOnARunningButtonBringsItsPrimaryWindowOrItsApplicationForward) {
    launch();
    // Three buttons without windows: one running as process 503, one not running, and one marked
    // as running but with no process number. Just the first can be brought forward, as an
    // application, because activation needs a process.
    TaskbarItem windowless;
    windowless.id = "app:com.example.Quiet";
    windowless.appKey = "com.example.Quiet";
    windowless.processID = 503;
    windowless.isRunning = true;
    TaskbarItem notRunning = windowless;
    notRunning.id = "app:com.example.Maps";
    notRunning.processID.reset();
    notRunning.isRunning = false;
    TaskbarItem noProcess = windowless;
    noProcess.id = "app:com.example.Ghost";
    noProcess.processID.reset();
    shows(windowless);
    shows(notRunning);
    shows(noProcess);
    struct Case {
        const char* name;
        std::string id;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a window button: its window", titled("Sent").id, {"activate window " + windowID(501, "Sent")}},
        {"a running application without windows: the application", windowless.id, {"activate app 503"}},
        {"an application that does not run: nothing", notRunning.id, {}},
        {"a running application without a process: nothing", noProcess.id, {}},
        {"a button that went: nothing", "app:com.example.Gone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drops().dragHoverActivate(bar(), c.id);
        EXPECT_EQ(calls({"activate"}), c.expected);
    }
}

TEST_F(Drops, FilesDroppedOnAButtonOpenWithItsApplicationAndWithoutOneBeep) {
    launch();
    const size_t before = mac.workspace.requests().size();
    const std::vector<std::string> files = {"/Users/me/Notes list.txt", "/Users/me/b.txt"};
    // Both files go out in one request, so the application gets them together, and the space in
    // the first path becomes %20 in its URL.
    drops().openDroppedFiles(bar(), files, titled("Shopping").id);
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& opened = requests.back();
    EXPECT_EQ(opened.kind, sim::SimWorkspace::Request::Kind::documents);
    EXPECT_EQ(opened.application, "/Applications/Notes.app");
    EXPECT_EQ(opened.urls, (std::vector<std::string>{"file:///Users/me/Notes%20list.txt", "file:///Users/me/b.txt"}));
    EXPECT_TRUE(opened.configuration.activates);

    TaskbarItem bare;
    bare.id = "app:pid:777";
    bare.appKey = "pid:777";
    bare.isRunning = true;
    for (const std::string& id : {shows(bare).id, std::string("app:com.example.Gone")}) {
        SCOPED_TRACE(id);
        const int beeps = mac.beeper.beeps;
        drops().openDroppedFiles(bar(), files, id);
        EXPECT_EQ(mac.beeper.beeps, beeps + 1);
        EXPECT_EQ(mac.workspace.requests().size(), before + 1);
    }
}

TEST_F(Drops, DroppedBundlesArePinnedInDragOrderFromTheDropIndex) {
    // The pin's name drops just the last .app, so the inner one survives in Web.app Tools. The
    // second bundle has no identifier and cannot be pinned.
    mac.files.addBundle({"/Applications/Web.app Tools.app", {{"CFBundleIdentifier", "com.example.WebTools"}}});
    mac.files.addBundle({"/Applications/Nameless.app", {}});
    launch();
    coordinator->store().setPinned({notesPin, mapsPin});
    const auto pinnedBefore = diagnostics.eventCounts()[std::string(toString(OrrinEvent::pinnedApp))];
    EXPECT_EQ(pinnedBefore, 0);

    // Positions run on from 1 over the dropped list: the tools bundle goes to 1, the nameless one
    // uses up 2, and Mail goes to 3, after Maps. Had the nameless one not counted, Mail would
    // stand before Maps.
    drops().pinDroppedApps({"/Applications/Web.app Tools.app", "/Applications/Nameless.app", "/Applications/Mail.app"},
                           1);
    const std::vector<PinnedApp> expected = {
        notesPin, {"com.example.WebTools", "/Applications/Web.app Tools.app", "Web.app Tools"}, mapsPin, mailPin};
    EXPECT_EQ(coordinator->store().pinned(), expected)
        << "a bundle without identifier is passed over but still takes its place in the count";
    EXPECT_EQ(diagnostics.eventCounts()[std::string(toString(OrrinEvent::pinnedApp))], 1) << "counted once ever";

    // Index 0 would move Mail to the front if a repeated drop counted as a move; the text file is
    // not an application and is passed over.
    drops().pinDroppedApps({"/Applications/Mail.app", "/Users/me/notes.txt"}, 0);
    EXPECT_EQ(coordinator->store().pinned(), expected) << "an application pinned already stays where it is";
    EXPECT_EQ(calls({"buttons"}), std::vector<std::string>{}) << "the pins refresh the bars through the debouncer";
    settle();
    EXPECT_EQ(calls({"buttons"}), std::vector<std::string>{"buttons U1"});
}

}  // namespace
}  // namespace tamsel::test
