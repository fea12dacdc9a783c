#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/DockMenuReader.h"
#include "platform/WorkGuard.h"
#include "platform/host/ThreadQueues.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

// Mail runs with two windows and items of its own; its Dock menu is the Dock's four groups.
const char* const readerDesk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app",
     "dockMenuItems": [{"title": "New Message"}, {"title": "Accounts", "children": [
       {"title": "Work", "checked": true}, {"title": "Home", "enabled": false}]}]}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Sent", "frame": {"x": 200, "y": 100, "width": 700, "height": 500}}]}
  ]
})";

const std::string mailPath = "/Applications/Mail.app";

struct DockReader : SimTest {
    DockReader() : SimTest(readerDesk) {}
    DiagnosticsCenter diagnostics{mac.platform()};
    DockMenuReader reader{mac.platform(), diagnostics};

    std::vector<std::string> logLines() {
        mac.loop.runUntilIdle();
        std::vector<std::string> lines;
        for (const auto& e : diagnostics.log.entries) lines.push_back(e.message);
        return lines;
    }
    bool logged(std::string_view prefix) {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }

    // Mail's own items in its Dock menu, which it gives or not.
    const std::vector<std::string> ownTitles = {"New Message", "Accounts"};
    const sim::AppBehaviour withOwnItems = mac.desktop.app(501)->behaviour;
    void giveOwnItems(bool gives) {
        sim::AppBehaviour behaviour = withOwnItems;
        if (!gives) behaviour.dockMenuItems.clear();
        mac.desktop.setBehaviour(501, behaviour);
    }
};

std::vector<std::string> entryTitles(const std::vector<DockMenuEntry>& entries) {
    std::vector<std::string> titles;
    for (const auto& e : entries) titles.push_back(e.isSeparator ? "-" : e.title);
    return titles;
}

}  // namespace

// The menu is taken once the same count was seen three times in a row, read whole, closed,
// and only the application's own group is kept; the log holds counts, never titles.
TEST_F(DockReader, ReadsTheApplicationsOwnItemsOnceTheMenuSettled) {
    const auto entries = reader.dockMenuRead(mailPath, {"Inbox", "Sent"});
    ASSERT_TRUE(entries);
    EXPECT_EQ(entryTitles(*entries), (std::vector<std::string>{"New Message", "Accounts"}));
    ASSERT_EQ((*entries)[1].children.size(), 2u);
    EXPECT_TRUE((*entries)[1].children[0].checked);
    EXPECT_FALSE((*entries)[1].children[1].enabled);
    // 4, 8, 11, 11, 11 items: five polls, four pauses of 10 ms between them.
    EXPECT_EQ(mac.sleeper.pauses(), 4);
    EXPECT_FALSE(mac.desktop.openDockMenu());
    EXPECT_TRUE(logged("dock menu: shown after 40 ms"));
    EXPECT_TRUE(logged("dock menu: 11 read, 2 kept, 40 ms"));
}

// The caller may not know the application's windows yet, and the application may not answer
// (hung, or busy after launch): the window list the Dock puts first is never kept, whether or
// not items of the application's own follow it, and the read waits on an application that does
// not answer for one messaging time-out, not one per window.
TEST_F(DockReader, NoWindowTitleIsKeptWhateverIsKnownOfTheWindows) {
    enum class Answer { answers, hung, busyAfterLaunch };
    struct Case {
        Answer answer;
        bool ownItems;
        std::set<std::string> given;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{Answer::answers, true, {}, ownTitles}, Case{Answer::answers, true, {"Inbox"}, ownTitles},
                          Case{Answer::answers, false, {}, {}}, Case{Answer::answers, false, {"Inbox", "Sent"}, {}},
                          Case{Answer::hung, true, {}, ownTitles}, Case{Answer::hung, false, {}, {}},
                          Case{Answer::busyAfterLaunch, true, {}, ownTitles},
                          Case{Answer::busyAfterLaunch, false, {}, {}}}) {
        const std::string what = std::to_string(static_cast<int>(c.answer)) + " " + std::to_string(c.ownItems) + " " +
                                 std::to_string(c.given.size());
        giveOwnItems(c.ownItems);
        if (c.answer == Answer::hung) mac.desktop.setHung(501, true);
        if (c.answer == Answer::busyAfterLaunch) mac.desktop.hangFor(501, 5);
        const double start = mac.loop.uptime();
        const auto entries = reader.dockMenuRead(mailPath, c.given);
        ASSERT_TRUE(entries) << what;
        EXPECT_EQ(entryTitles(*entries), c.kept) << what;
        const int waits = c.answer == Answer::answers ? 0 : 1;
        EXPECT_LT(mac.loop.uptime() - start, (waits + 1) * DockMenuReader::messagingTimeout) << what;
        mac.desktop.setHung(501, false);
    }
}

// Without the screen-recording permission the window server names no window of another
// application: the application names its windows itself when it answers, even to a caller whose
// titles are out of date; when no one names them, the group that may list them goes, unless the
// application has no windows at all.
TEST_F(DockReader, WithWindowNamesWithheldNoWindowTitleIsKept) {
    mac.desktop.setWindowNamesWithheld(true);
    struct Case {
        bool hung;
        bool ownItems;
        bool windows;
        std::set<std::string> given;
        std::vector<std::string> kept;
    };
    // The cases without windows come last: their windows stay closed.
    for (const Case& c : {Case{false, true, true, {}, ownTitles}, Case{false, true, true, {"Drafts"}, ownTitles},
                          Case{false, false, true, {}, {}}, Case{true, true, true, {}, ownTitles},
                          Case{true, false, true, {}, {}},
                          Case{false, true, false, {}, ownTitles}, Case{true, true, false, {}, ownTitles}}) {
        const std::string what = std::to_string(c.hung) + " " + std::to_string(c.ownItems) + " " +
                                 std::to_string(c.windows) + " " + std::to_string(c.given.size());
        giveOwnItems(c.ownItems);
        if (!c.windows)
            for (const auto& window : mac.desktop.windows(501)) mac.desktop.closeWindow(window.serial);
        mac.desktop.setHung(501, c.hung);
        const auto entries = reader.dockMenuRead(mailPath, c.given);
        ASSERT_TRUE(entries) << what;
        EXPECT_EQ(entryTitles(*entries), c.kept) << what;
        mac.desktop.setHung(501, false);
    }
}

// Only the window list goes: an own command titled like one of the windows stays.
TEST_F(DockReader, AnOwnCommandTitledLikeAWindowStays) {
    sim::SimWindow window;
    window.title = "New Message";
    window.frame = Rect(300, 200, 600, 400);
    mac.desktop.openWindow(501, window);
    using Titles = std::set<std::string>;
    for (const Titles& given : {Titles{}, Titles{"New Message", "Inbox"}}) {
        const auto entries = reader.dockMenuRead(mailPath, given);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entryTitles(*entries), (std::vector<std::string>{"New Message", "Accounts"})) << given.size();
    }
}

TEST_F(DockReader, TheTileIsFoundByLocationBeforeTitleAndTheNameLosesOnlyATrailingApp) {
    // An earlier tile titled like the application but elsewhere loses to the one at its path.
    mac.desktop.setExtraDockTiles({{std::string("/Volumes/Old/Mail.app"), "Mail", {}, {}}});
    const auto tile = reader.dockMenuFindTile(mailPath);
    ASSERT_TRUE(tile.element);
    EXPECT_EQ(tile.looked, 2);
    EXPECT_EQ(*mac.accessibility.copyAttributeValue(tile.element, "AXURL").value.urlValue(), "file:///Applications/Mail.app/");

    // Without a location the title decides: "Foo.apple Tool.app" is named "Foo.apple Tool".
    mac.desktop.setExtraDockTiles({{std::nullopt, "Foo Tool", {}, {}}, {std::nullopt, "Foo.apple Tool", {}, {}}});
    const auto byTitle = reader.dockMenuFindTile("/Applications/Foo.apple Tool.app");
    ASSERT_TRUE(byTitle.element);
    EXPECT_EQ(*mac.accessibility.copyAttributeValue(byTitle.element, "AXTitle").value.textValue(), "Foo.apple Tool");
    EXPECT_EQ(byTitle.looked, 3);

    EXPECT_FALSE(reader.dockMenuRead("/Applications/Absent.app", {}));
    EXPECT_TRUE(logged("dock menu: app not in the Dock (3 Dock items)"));
    EXPECT_TRUE(reader.dockMenuTileFrame(mailPath));
}

TEST_F(DockReader, APressDescendsByTitlesAndAMissingItemClosesTheMenu) {
    EXPECT_TRUE(reader.dockMenuPress(mailPath, {"Accounts", "Work"}));
    EXPECT_EQ(mac.desktop.dockMenuPresses(), (std::vector<std::vector<std::string>>{{"Accounts", "Work"}}));

    EXPECT_FALSE(reader.dockMenuPress(mailPath, {"Accounts", "Gone"}));
    EXPECT_FALSE(mac.desktop.openDockMenu());
    EXPECT_TRUE(logged("dock menu: item not found when pressing"));

    // A refused cancel: the Escape key closes the menu instead.
    mac.desktop.setDockMenuKnobs({.refusesCancel = true, .refusesPress = false});
    EXPECT_FALSE(reader.dockMenuPress(mailPath, {"Nothing"}));
    EXPECT_FALSE(mac.desktop.openDockMenu());
}

TEST_F(DockReader, MenusThatNeverShowOrAreRefusedReadAsNothing) {
    struct Case {
        sim::DockMenuOpening opening;
        const char* logged;
    };
    for (const Case c : {Case{sim::DockMenuOpening::refused, "dock menu: AXShowMenu refused"},
                         Case{sim::DockMenuOpening::never, "dock menu: no menu appeared"}}) {
        auto behaviour = mac.desktop.app(501)->behaviour;
        behaviour.dockMenu = c.opening;
        mac.desktop.setBehaviour(501, behaviour);
        EXPECT_FALSE(reader.dockMenuRead(mailPath, {})) << c.logged;
        EXPECT_TRUE(logged(c.logged));
    }
    EXPECT_EQ(mac.sleeper.pauses(), 100);  // the menu that never showed was polled a second long
}

// A menu of this program tracking refuses reads; the flag counts for 60 s at most.
TEST_F(DockReader, AnOwnMenuOpenRefusesReadsForAMinute) {
    reader.dockMenuTrackOwnMenus();
    reader.dockMenuTrackOwnMenus();
    mac.notifications.post({platform::NotificationName::menuDidBeginTracking, {}, {}});
    mac.loop.runUntilIdle();
    EXPECT_TRUE(reader.dockMenuOwnMenuOpen());
    EXPECT_FALSE(reader.dockMenuRead(mailPath, {}));
    EXPECT_TRUE(logged("dock menu: not read, a Tamsel menu is open"));
    mac.loop.advance(60);
    EXPECT_FALSE(reader.dockMenuOwnMenuOpen());
    mac.notifications.post({platform::NotificationName::menuDidBeginTracking, {}, {}});
    mac.notifications.post({platform::NotificationName::menuDidEndTracking, {}, {}});
    mac.loop.runUntilIdle();
    EXPECT_FALSE(reader.dockMenuOwnMenuOpen());

    // Reads on the queue answer on the main thread.
    std::optional<std::optional<std::vector<DockMenuEntry>>> answer;
    reader.dockMenuReadOnQueue(mailPath, {"Inbox"}, [&](auto entries) { answer = std::move(entries); });
    EXPECT_FALSE(answer);
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(entryTitles(**answer), (std::vector<std::string>{"New Message", "Accounts"}));
}

// As `tamsel` runs it, the read runs on a thread of this machine. The reader goes while the
// read polls for a menu that does not come: the read stops at that poll and the reader waits
// for it, instead of the read going on with the reader gone; nothing comes back.
TEST_F(DockReader, AReaderGoneWhileItsReadRunsOnAThreadStopsTheReadAndWaitsForIt) {
    auto threads = std::make_unique<host::ThreadQueues>();
    platform::Platform onThreads = mac.platform();
    onThreads.queues = threads.get();
    auto gone = std::make_unique<DockMenuReader>(onThreads, diagnostics);
    auto behaviour = mac.desktop.app(501)->behaviour;
    behaviour.dockMenu = sim::DockMenuOpening::never;
    mac.desktop.setBehaviour(501, behaviour);
    // The first poll holds the read until the reader is gone, or until its going stops the read.
    std::atomic<bool> polling = false;
    std::atomic<bool> destroyed = false;
    mac.sleeper.setWaiter([&](double) {
        polling = true;
        polling.notify_all();
        while (!destroyed && !platform::WorkGuard::blockCancelled()) std::this_thread::yield();
    });
    bool answered = false;
    gone->dockMenuReadOnQueue(mailPath, {}, [&](auto) { answered = true; });
    polling.wait(false);
    gone.reset();
    destroyed = true;
    threads.reset();  // whatever still runs ends
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.sleeper.pauses(), 1);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(logged("dock menu: no menu appeared"));
}

}  // namespace tamsel::test
