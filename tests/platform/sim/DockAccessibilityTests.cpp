/*
 * Drives the simulated Dock through the accessibility calls a client makes: a JSON scenario sets
 * up the desktop, the tests walk from the Dock's application element down to its list, tiles,
 * menus and items, and perform actions on what they find. A menu is a child of its tile only from
 * an AXShowMenu that works until a press, a cancel or Escape closes it, so it has to be opened
 * before it is read. Each test builds its own simulation, so changed knobs don't carry over. The
 * last test covers pauses on the virtual clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimWorkspace.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXAttributeValue;
using platform::AXError;
using platform::AXUIElement;

namespace {

// Safari with two windows and items of its own in its Dock menu (one with a submenu), Notes
// without windows whose Dock menu never appears.
const char* const dockScenario = R"({
  "displays": [{"id": 1, "uuid": "UUID-1", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "dock": {"thickness": 70},
  "installed": [
    {"bundleID": "com.apple.Safari", "name": "Safari", "path": "/Applications/Safari.app",
     "dockMenuItems": [{"title": "New Window"}, {"title": "Profiles", "children": [{"title": "Work", "checked": true}]}]},
    {"bundleID": "com.apple.Notes", "name": "Notes", "path": "/System/Applications/Notes.app", "dockMenu": "never"}
  ],
  "running": [
    {"pid": 300, "bundleID": "com.apple.Safari", "windows": [
      {"title": "Apple", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}},
      {"title": "News", "frame": {"x": 80, "y": 90, "width": 800, "height": 500}}]},
    {"pid": 301, "bundleID": "com.apple.Notes"}
  ]
})";

// Keeps only a reference to the fixture's accessibility object, so it must not outlive the
// fixture.
struct DockAX {
    platform::Accessibility& ax;

    // Drops the error, so a refused read looks like any other without a usable value. Tests that
    // care about the error call copyAttributeValue themselves.
    AXAttributeValue read(const AXUIElement& e, const char* attribute) { return ax.copyAttributeValue(e, attribute).value; }
    // A value that is no array gives an empty list, and entries that are no elements are skipped.
    // Each call is a fresh read, which matters for a menu that is still growing.
    std::vector<AXUIElement> children(const AXUIElement& e) {
        std::vector<AXUIElement> list;
        const AXAttributeValue value = read(e, "AXChildren");
        if (const auto* array = value.arrayValue())
            for (const auto& v : *array)
                if (v.elementValue()) list.push_back(*v.elementValue());
        return list;
    }
    // An element without a text title gives "", the same as one whose title is empty.
    std::string title(const AXUIElement& e) {
        const auto v = read(e, "AXTitle");
        return v.textValue() ? *v.textValue() : "";
    }
};

}  // namespace

TEST(SimDockAccessibility, TilesStandForTheRunningApplicationsWithTheirLocationAndFrame) {
    test::SimFixture f(dockScenario);
    const auto running = f.mac.workspace.runningApplications();
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(running.front()->bundleIdentifier(), "com.apple.dock");
    EXPECT_EQ(running.front()->activationPolicy(), platform::ActivationPolicy::accessory);

    DockAX d{f.mac.accessibility};
    const AXUIElement dock = f.mac.accessibility.createApplication(running.front()->processIdentifier());
    const auto lists = d.children(dock);
    ASSERT_EQ(lists.size(), 1u);
    const auto tiles = d.children(lists[0]);
    // Safari and Notes each get a tile, in the scenario's order; the Dock runs as well but has
    // none.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(d.title(tiles[0]), "Safari");
    EXPECT_EQ(*d.read(tiles[0], "AXURL").urlValue(), "file:///Applications/Safari.app/");
    const auto position = d.read(tiles[0], "AXPosition").axValue()->pointValue();
    const auto size = d.read(tiles[1], "AXSize").axValue()->sizeValue();
    ASSERT_TRUE(position && size);
    EXPECT_EQ(*size, (Size{48, 48}));
    // Accessibility positions count down from the top of the display, so on a height of 900 a Dock
    // 70 thick begins at y 830.
    EXPECT_GT(position->y, 900 - 70);  // on the Dock's band at the bottom
    EXPECT_TRUE(d.children(tiles[0]).empty());  // no menu before AXShowMenu

    // Without the Dock nothing answers.
    f.mac.desktop.quitDock();
    // The tile was obtained while the Dock still ran; an element kept from then goes invalid with
    // its process.
    EXPECT_EQ(f.mac.accessibility.copyAttributeValue(tiles[0], "AXTitle").error, AXError::invalidUIElement);
}

// The menu grows over several reads, has the Dock's groups, and closes on AXCancel, or on
// Escape when AXCancel is refused; a press is recorded and closes it.
TEST(SimDockAccessibility, AMenuAppearsOverSeveralReadsAndClosesOnCancelEscapeOrPress) {
    test::SimFixture f(dockScenario);
    DockAX d{f.mac.accessibility};
    const AXUIElement dock = f.mac.accessibility.createApplication(*f.mac.desktop.dockPID());
    const auto safari = d.children(d.children(dock)[0])[0];
    ASSERT_EQ(f.mac.accessibility.performAction(safari, "AXShowMenu"), AXError::success);
    const auto menus = d.children(safari);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(*d.read(menus[0], "AXRole").textValue(), "AXMenu");
    std::vector<size_t> counts;
    // Each read of AXChildren lets the menu grow by four until its eleven items are there: 4, 8,
    // then 11 and no more. A single read after opening would see only the first four.
    for (int i = 0; i < 4; ++i) counts.push_back(d.children(menus[0]).size());
    EXPECT_EQ(counts, (std::vector<size_t>{4, 8, 11, 11}));
    std::vector<std::string> titles;
    const auto items = d.children(menus[0]);
    for (const auto& item : items) titles.push_back(d.title(item));
    // The positions in this list are used below: 4 is "Profiles" and 6 is "Options". An empty
    // title stands between two groups.
    EXPECT_EQ(titles, (std::vector<std::string>{"Apple", "News", "", "New Window", "Profiles", "", "Options", "",
                                                "Show All Windows", "Hide", "Quit"}));
    // A submenu lies two steps down: the item has one child, the menu, and that menu holds the
    // items.
    const auto profiles = d.children(items[4]);
    ASSERT_EQ(profiles.size(), 1u);
    const auto work = d.children(profiles[0]);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(*d.read(work[0], "AXMenuItemMarkChar").textValue(), "\u2713");
    EXPECT_EQ(d.children(d.children(items[6])[0]).size(), 3u);  // "Options" has three items

    // A press is recorded and closes the menu.
    f.mac.record();
    ASSERT_EQ(f.mac.accessibility.performAction(work[0], "AXPress"), AXError::success);
    // The press is kept as the path of titles from the top of the menu, so an item in a submenu
    // names its parent first.
    EXPECT_EQ(f.mac.desktop.dockMenuPresses(), (std::vector<std::vector<std::string>>{{"Profiles", "Work"}}));
    EXPECT_TRUE(d.children(safari).empty());
    ASSERT_EQ(f.mac.accessibility.requests().size(), 1u);
    EXPECT_EQ(f.mac.accessibility.requests()[0].name, "AXPress");

    // AXCancel closes it; refused, it fails and a posted Escape closes it instead.
    f.mac.accessibility.performAction(safari, "AXShowMenu");
    EXPECT_EQ(f.mac.accessibility.performAction(d.children(safari)[0], "AXCancel"), AXError::success);
    EXPECT_FALSE(f.mac.desktop.openDockMenu());
    f.mac.desktop.setDockMenuKnobs({.refusesCancel = true, .refusesPress = true});
    f.mac.accessibility.performAction(safari, "AXShowMenu");
    const auto menu = d.children(safari)[0];
    // A refused press must leave the menu open, or the refused cancel after it would have nothing
    // to act on.
    EXPECT_EQ(f.mac.accessibility.performAction(d.children(menu)[0], "AXPress"), AXError::cannotComplete);
    EXPECT_EQ(f.mac.accessibility.performAction(menu, "AXCancel"), AXError::cannotComplete);
    EXPECT_TRUE(f.mac.desktop.openDockMenu());
    // Escape arrives as a keyboard event and not as an accessibility action, so the two refusals
    // set above don't stop it.
    f.mac.events.post(platform::EventTapLocation::hid, platform::Event::keyboard(53, true, 0));
    EXPECT_FALSE(f.mac.desktop.openDockMenu());
}

// A window's title of millions of characters reaches the Dock menu cut as the shell keeps
// titles: "é" is two bytes, and 4096 bytes would end inside one, which is left out whole.
TEST(SimDockAccessibility, AHugeWindowTitleShowsInTheMenuCutWhereACharacterEnds) {
    test::SimFixture f(dockScenario);
    DockAX d{f.mac.accessibility};
    // The single "x" puts every "é" at an odd offset. After 2047 of them the title has 1 + 2 *
    // 2047 = 4095 bytes, and the next would need bytes 4096 and 4097.
    std::string huge = "x";
    for (int i = 0; i < 1'000'000; ++i) huge += "\u00e9";
    f.mac.desktop.setTitle(f.mac.desktop.windowTitled(300, "Apple")->serial, huge);
    const AXUIElement dock = f.mac.accessibility.createApplication(*f.mac.desktop.dockPID());
    const auto safari = d.children(d.children(dock)[0])[0];
    ASSERT_EQ(f.mac.accessibility.performAction(safari, "AXShowMenu"), AXError::success);
    // One read is enough although the menu is still growing, because window titles come first.
    const auto items = d.children(d.children(safari)[0]);
    ASSERT_FALSE(items.empty());
    const std::string title = d.title(items[0]);
    EXPECT_EQ(title.size(), 4095u);
    EXPECT_TRUE(huge.starts_with(title));
}

// The two settings look different to a caller: with "never" the action succeeds but no menu
// follows, with "refused" the action itself fails.
TEST(SimDockAccessibility, TheKnobsLetAMenuNeverAppearOrBeRefused) {
    test::SimFixture f(dockScenario);
    DockAX d{f.mac.accessibility};
    const AXUIElement dock = f.mac.accessibility.createApplication(*f.mac.desktop.dockPID());
    const auto tiles = d.children(d.children(dock)[0]);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(f.mac.accessibility.performAction(tiles[1], "AXShowMenu"), AXError::success);
    EXPECT_TRUE(d.children(tiles[1]).empty());  // Notes: never

    // A changed copy is set back whole, so the application's other behaviour stays as it was.
    auto behaviour = f.mac.desktop.app(300)->behaviour;
    behaviour.dockMenu = sim::DockMenuOpening::refused;
    f.mac.desktop.setBehaviour(300, behaviour);
    EXPECT_EQ(f.mac.accessibility.performAction(tiles[0], "AXShowMenu"), AXError::cannotComplete);
    EXPECT_FALSE(f.mac.desktop.openDockMenu());

    // Comes last, since reads are answered with apiDisabled from here on, even for a tile that was
    // readable before.
    f.mac.accessibility.setTrusted(false);
    EXPECT_EQ(f.mac.accessibility.copyAttributeValue(tiles[0], "AXTitle").error, AXError::apiDisabled);
}

// A pause answers at once and moves the virtual clock by its time.
TEST(SimSleeper, APauseMovesTheClockOn) {
    sim::SimMac mac;
    const double before = mac.loop.uptime();
    mac.sleeper.sleep(0.01);
    mac.sleeper.sleep(0.01);
    // Compared with a tolerance because sums of doubles such as 0.01 + 0.01 on top of the uptime
    // need not be exact.
    EXPECT_NEAR(mac.loop.uptime() - before, 0.02, 1e-9);
    EXPECT_EQ(mac.sleeper.pauses(), 2);
}
