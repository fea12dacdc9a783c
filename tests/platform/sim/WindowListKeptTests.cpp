#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowListReader.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::PropertyValue;
using test::scenario;

namespace {

// Two displays, two Spaces, a menu bar that hides itself, Finder with two windows and Notes
// with one window and a menu-bar item, TextEdit installed, and a named raw entry of the window
// server.
const char* const desktopScenario = R"({
  "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
               {"id": 2, "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "menuBarAutohides": true,
  "spaces": 2,
  "installed": [
    {"bundleID": "com.apple.TextEdit", "name": "TextEdit", "path": "/System/Applications/TextEdit.app",
     "launch": {"windows": [{"title": "Notes.txt", "frame": {"x": 100, "y": 100, "width": 600, "height": 400}}]}}
  ],
  "running": [
    {"pid": 300, "bundleID": "com.apple.finder", "name": "Finder", "windows": [
      {"title": "Recents", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}},
      {"title": "Downloads", "frame": {"x": 1500, "y": 60, "width": 700, "height": 400}}]},
    {"pid": 301, "bundleID": "com.apple.Notes", "name": "Notes", "windows": [
      {"title": "Groceries", "frame": {"x": 300, "y": 200, "width": 500, "height": 400}}]}
  ],
  "windowEntries": [
    {"kCGWindowLayer": 20, "kCGWindowOwnerPID": 612, "kCGWindowOwnerName": "Dock", "kCGWindowName": "Dock",
     "kCGWindowBounds": {"X": 0, "Y": 830, "Width": 1440, "Height": 70}}
  ],
  "frontmost": 300
})";

constexpr uint32_t optionSets[] = {platform::WindowListOption::all, platform::WindowListOption::onScreenOnly,
                                   platform::WindowListOption::onScreenOnly |
                                       platform::WindowListOption::excludeDesktopElements};

// Makes every kind of change the desktop may show, some posting nothing, and hands each to
// `check` to make; the last ones quit Finder.
void eachDesktopChange(sim::SimMac& mac, const std::function<void(const std::string&, const std::function<void()>&)>& check) {
    auto& d = mac.desktop;
    const auto serial = [&](int32_t pid, size_t i) { return d.windows(pid).at(i).serial; };
    sim::SimMenuBarExtra extra;
    extra.title = "Notes";
    extra.frame = Rect(1200, 0, 30, 24);

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"title", [&] { d.setTitle(serial(300, 0), "Documents"); }},
        {"withhold names", [&] { d.setWindowNamesWithheld(true); }},
        {"move", [&] { d.moveWindow(serial(300, 0), {70, 80}); }},
        {"resize", [&] { d.resizeWindow(serial(301, 0), {640, 480}); }},
        {"raise", [&] { d.raise(serial(300, 1)); }},
        {"activate all windows", [&] { d.activate(301, true); }},
        {"minimize", [&] { d.setMinimized(serial(300, 0), true); }},
        {"move while minimized", [&] { d.moveWindow(serial(300, 0), {90, 90}); }},
        {"several windows", [&] {
             d.setTitle(serial(300, 1), "Applications");
             d.resizeWindow(serial(301, 0), {600, 450});
             d.setTitle(serial(300, 1), "Desktop");
         }},
        {"a title, then a raise", [&] {
             d.setTitle(serial(301, 0), "Errands");
             d.raise(serial(301, 0));
         }},
        {"more titles than are patched", [&] {
             for (int i = 0; i < 40; ++i) d.setTitle(serial(300 + i % 2, 0), "Draft " + std::to_string(i));
         }},
        {"unminimize", [&] { d.setMinimized(serial(300, 0), false); }},
        {"alpha and layer, posting nothing", [&] {
             d.updateWindow(serial(301, 0), [](sim::SimWindow& w) {
                 w.alpha = 0.4;
                 w.layer = 3;
             });
         }},
        {"full screen", [&] { d.setFullScreen(serial(300, 0), true); }},
        {"leave full screen", [&] { d.setFullScreen(serial(300, 0), false); }},
        {"zoom", [&] { d.zoom(serial(300, 0)); }},
        {"hide", [&] { d.hide(301); }},
        {"unhide", [&] { d.unhide(301); }},
        {"other Space", [&] { d.setWindowSpace(serial(300, 1), 2); }},
        {"switch Space", [&] { d.setActiveSpace(2); }},
        {"switch back", [&] { d.setActiveSpace(1); }},
        {"open", [&] { d.openWindow(301, test::window("Todo", Rect(400, 300, 300, 200))); }},
        {"close", [&] { d.closeWindow(serial(300, 0)); }},
        {"menu-bar item, posting nothing", [&] { d.setMenuBarExtras(301, std::vector{extra}); }},
        {"inject an entry", [&] {
             d.injectWindowEntry({{{platform::WindowKey::layer, int64_t{0}}, {platform::WindowKey::ownerPID, int64_t{99}},
                                   {platform::WindowKey::bounds, platform::dictionaryFromRect(Rect(0, 0, 10, 10))}}});
         }},
        {"clear entries", [&] { d.clearWindowEntries(); }},
        {"menu bar slides in", [&] {
             d.pointerMoved({700, 0});
             test::advance(mac, 1);
         }},
        {"menu bar slides away", [&] {
             d.pointerMoved({700, 500});
             test::advance(mac, 1);
         }},
        {"primary display", [&] { d.setPrimaryDisplay(2); }},
        {"unplug", [&] { d.unplugDisplay(1); }},
        {"launch", [&] {
             d.launch("com.apple.TextEdit");
             test::settle(mac);
         }},
        {"add a running app", [&] { d.addRunning(test::app(400, "Maps"), {test::window("Map", Rect(10, 10, 400, 300))}); }},
        {"relaunch", [&] { d.relaunch(301); }},
        {"name again", [&] { d.setWindowNamesWithheld(false); }},
        {"quit", [&] { d.quit(300); }},
    };
    for (const auto& [name, change] : changes) check(name, change);
}

}  // namespace

// The desktop keeps the list it built and hands it out again; after any change it shows, the
// list read is the one built anew. Each change follows a read, so a kept list is there to go
// stale.
TEST(SimDesktopWindowList, AKeptListIsNeverStale) {
    sim::SimMac mac(scenario(desktopScenario));
    auto& d = mac.desktop;
    eachDesktopChange(mac, [&](const std::string& name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        for (const uint32_t options : optionSets) d.windowList(options);
        change();
        for (const uint32_t options : optionSets) {
            SCOPED_TRACE(options);
            EXPECT_EQ(d.windowList(options), d.freshWindowList(options));
        }
    });
}

// A list handed out stays as it was for whoever holds it, whatever the desktop does after, while
// the desktop fills the storage of lists nobody holds any more.
TEST(SimDesktopWindowList, AListInHandNeverChanges) {
    sim::SimMac mac(scenario(desktopScenario));
    auto& d = mac.desktop;
    const uint32_t options = platform::WindowListOption::onScreenOnly;
    std::vector<std::pair<std::shared_ptr<const PropertyValue::Array>, PropertyValue::Array>> held;
    int read = 0;
    eachDesktopChange(mac, [&](const std::string& name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        change();
        // Every other list is let go at once, so its storage is there to be filled again.
        auto list = d.sharedWindowList(options);
        if (++read % 2) held.emplace_back(list, *list);
        d.sharedWindowList(0);
    });
    for (const auto& [list, copy] : held) EXPECT_EQ(*list, copy);
}

// The windows of each application, as accessibility lists them, are its windows of the whole
// stack in its order, after any change.
TEST(SimDesktopWindowList, EachApplicationsWindowsFollowTheStack) {
    sim::SimMac mac(scenario(desktopScenario));
    auto& d = mac.desktop;
    eachDesktopChange(mac, [&](const std::string& name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        change();
        const auto all = d.allWindows();
        for (const auto& app : d.apps(true)) {
            std::vector<uint64_t> expected, listed;
            for (const auto& w : all)
                if (w.pid == app.pid) expected.push_back(w.serial);
            for (const auto& w : d.windows(app.pid)) listed.push_back(w.serial);
            EXPECT_EQ(listed, expected) << app.pid;
        }
    });
}

// Without a change the very same array comes back, through the window server too; the
// unavailable window server still gives none.
TEST(SimDesktopWindowList, AnUnchangedDesktopHandsOutTheSameArray) {
    sim::SimMac mac(scenario(desktopScenario));
    const uint32_t options = platform::WindowListOption::onScreenOnly;
    const auto first = mac.windowServer.copySharedWindowInfo(options, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(mac.windowServer.copySharedWindowInfo(options, 0), first);
    EXPECT_EQ(*mac.windowServer.copyWindowInfo(options, 0), *first);
    EXPECT_NE(mac.windowServer.copySharedWindowInfo(0, 0), first);

    mac.desktop.setTitle(mac.desktop.windows(300).front().serial, "Documents");
    const auto after = mac.windowServer.copySharedWindowInfo(options, 0);
    EXPECT_NE(after, first);
    EXPECT_NE(*after, *first);
    mac.desktop.setWindowListUnavailable(true);
    EXPECT_FALSE(mac.windowServer.copySharedWindowInfo(options, 0));
    EXPECT_EQ(mac.windowServer.windowListReads(), 6);
}

// The Dock's tiles are looked up one at a time; they follow applications that come, go and
// change their badge, a launch still under way and tiles set by a test, posting nothing.
TEST(SimDesktopWindowList, DockTilesFollowTheApplications) {
    sim::SimMac mac(scenario(desktopScenario));
    auto& d = mac.desktop;
    const auto titles = [&] {
        std::vector<std::string> result;
        for (const auto& tile : d.dockTiles()) result.push_back(tile.title + (tile.statusLabel ? "(" + *tile.statusLabel + ")" : ""));
        return result;
    };
    const auto countAndEachTile = [&] {
        auto guard = d.lock();
        std::vector<std::string> result;
        for (size_t i = 0; i < d.dockTileCountLocked(); ++i) {
            const auto tile = d.dockTileLocked(i);
            result.push_back(tile->title + (tile->statusLabel ? "(" + *tile->statusLabel + ")" : ""));
        }
        EXPECT_FALSE(d.dockTileLocked(d.dockTileCountLocked()));
        return result;
    };
    using Titles = std::vector<std::string>;
    EXPECT_EQ(titles(), (Titles{"Finder", "Notes"}));

    d.setDockBadge(301, "3");
    EXPECT_EQ(titles(), (Titles{"Finder", "Notes(3)"}));
    d.addRunning(test::app(400, "Maps"));
    sim::SimDockTile trash;
    trash.title = "Trash";
    d.setExtraDockTiles({trash});
    EXPECT_EQ(titles(), (Titles{"Trash", "Finder", "Notes(3)", "Maps"}));
    d.quit(300);
    EXPECT_EQ(titles(), (Titles{"Trash", "Notes(3)", "Maps"}));
    d.launch("com.apple.TextEdit");
    EXPECT_EQ(titles(), (Titles{"Trash", "Notes(3)", "Maps", "TextEdit"}));
    const int32_t relaunched = d.relaunch(301);
    EXPECT_EQ(titles(), (Titles{"Trash", "Maps", "TextEdit", "Notes(3)"}));
    d.setDockBadge(relaunched, "1");
    EXPECT_EQ(titles(), (Titles{"Trash", "Maps", "TextEdit", "Notes(1)"}));
    EXPECT_EQ(countAndEachTile(), titles());
    d.quitDock();
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(countAndEachTile().empty());
}

// A reader that keeps what it read of the lists before reads, after each change the desktop
// shows, what a fresh read of the list built anew gives.
TEST(SimDesktopWindowList, AReaderOfTheKeptListsIsNeverStale) {
    sim::SimMac mac(scenario(desktopScenario));
    auto& d = mac.desktop;
    const uint32_t options = platform::WindowListOption::onScreenOnly | platform::WindowListOption::excludeDesktopElements;
    platform::WindowListReader reader;
    const auto check = [&](const std::string& name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        change();
        const auto* read = reader.read(mac.windowServer);
        if (d.windowListUnavailable()) {
            EXPECT_FALSE(read);
            return;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, platform::readWindowList(d.freshWindowList(options)));
    };
    check("nothing", [] {});
    check("unavailable", [&] { d.setWindowListUnavailable(true); });
    check("available", [&] { d.setWindowListUnavailable(false); });
    eachDesktopChange(mac, check);
}
