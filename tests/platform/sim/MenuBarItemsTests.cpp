/*
 * Checks how menu-bar items and the menu bar itself appear through the simulated Mac's
 * accessibility, window-list and screen-capture interfaces, and what pictures the items are drawn
 * with. Two fixtures start from a JSON scenario: one has an application with three items, the
 * other a menu bar that hides itself. Items are reached through their owner's extras bar, and the
 * same items are seen as windows at the status level. Results of captures arrive through
 * callbacks, so those tests call deliver() before looking at them. The glyph tests need no
 * simulated Mac and examine the pixels directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/WindowServer.h"
#include "platform/sim/StatusItemGlyph.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;

namespace {

// One display with a menu bar of 24 pt and two applications with menu-bar items: one with
// three items (the second refuses a press, the third is taller than a status window may be),
// one without an extras bar.
constexpr const char* itemsScenario = R"({
  "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "permissions": {"screenCapture": true},
  "running": [
    {"pid": 40, "bundleID": "com.example.sync", "name": "Sync", "policy": "accessory",
     "menuBarExtras": [
       {"identifier": "sync.status", "description": "Sync", "help": "Synced",
        "frame": {"x": 1200, "y": 0, "width": 28, "height": 24}},
       {"title": "Up", "refusesPress": true, "colourful": true, "frame": {"x": 1240, "y": 0, "width": 30, "height": 24}},
       {"frame": {"x": 1280, "y": 0, "width": 20, "height": 60}}
     ]},
    {"pid": 41, "bundleID": "com.example.plain", "name": "Plain"}
  ]
})";

// Wraps the raw attribute calls in readers that return an empty result on failure. A test that
// cares which error came back calls copyAttributeValue itself.
struct MenuBarItems : test::SimTest {
    MenuBarItems() : test::SimTest(itemsScenario) {}

    platform::Accessibility& ax() { return mac.accessibility; }
    // Goes from the application element to its extras bar and from there to the bar's children. A
    // failure on the way gives an empty list, so callers check the size before they index it.
    std::vector<platform::AXUIElement> items(int32_t pid) {
        const auto bar = ax().copyAttributeValue(ax().createApplication(pid), "AXExtrasMenuBar");
        if (!bar.ok() || !bar.value.elementValue()) return {};
        std::vector<platform::AXUIElement> result;
        const auto children = ax().copyAttributeValue(*bar.value.elementValue(), "AXChildren");
        if (children.ok() && children.value.arrayValue())
            for (const auto& child : *children.value.arrayValue())
                if (child.elementValue()) result.push_back(*child.elementValue());
        return result;
    }
    // An error and a value that isn't text both become nullopt.
    std::optional<std::string> text(const platform::AXUIElement& e, const char* attribute) {
        const auto read = ax().copyAttributeValue(e, attribute);
        return read.ok() && read.value.textValue() ? std::optional<std::string>(*read.value.textValue()) : std::nullopt;
    }
    // Accessibility gives position and size as two attributes, so both must be read before there
    // is a rectangle.
    std::optional<Rect> frame(const platform::AXUIElement& e) {
        const auto p = ax().copyAttributeValue(e, "AXPosition"), s = ax().copyAttributeValue(e, "AXSize");
        if (!p.ok() || !s.ok() || !p.value.axValue() || !s.value.axValue()) return std::nullopt;
        return Rect(*p.value.axValue()->pointValue(), *s.value.axValue()->sizeValue());
    }
    // The on-screen entries of one layer.
    std::vector<platform::WindowListEntry> layer(int level) {
        std::vector<platform::WindowListEntry> result;
        // A list that can't be had counts as empty. value_or returns a vector of its own, which
        // lives as long as the loop; iterating over the dereferenced temporary instead could leave
        // the loop with a dangling reference.
        for (const auto& e : platform::onScreenWindowList(mac.windowServer).value_or(std::vector<platform::WindowListEntry>{}))
            if (e.layer == level) result.push_back(e);
        return result;
    }
};

TEST_F(MenuBarItems, AnApplicationsExtrasBarListsItsItemsWithTheirAttributes) {
    const auto children = items(40);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(text(children[0], "AXIdentifier"), "sync.status");
    EXPECT_EQ(text(children[0], "AXDescription"), "Sync");
    EXPECT_EQ(text(children[0], "AXHelp"), "Synced");
    // An attribute the scenario leaves out reports noValue, not an empty string. The error is read
    // directly because text() would hide it.
    EXPECT_EQ(ax().copyAttributeValue(children[0], "AXTitle").error, AXError::noValue);
    EXPECT_EQ(text(children[1], "AXTitle"), "Up");
    EXPECT_EQ(frame(children[1]), Rect(1240, 0, 30, 24));
    EXPECT_EQ(ax().copyAttributeValue(ax().createApplication(41), "AXExtrasMenuBar").error, AXError::noValue)
        << "no items, no extras bar";
}

// The refused press is recorded too: a record says what was asked, not whether it worked.
// menuBarExtra is the item's index within its owner, counted from 0.
TEST_F(MenuBarItems, PressesAreRecordedAndAnItemMayRefuse) {
    mac.record();
    const auto children = items(40);
    EXPECT_EQ(ax().performAction(children[0], "AXPress"), AXError::success);
    EXPECT_EQ(ax().performAction(children[1], "AXPress"), AXError::cannotComplete);
    const auto requests = mac.accessibility.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].pid, 40);
    EXPECT_EQ(requests[0].name, "AXPress");
    EXPECT_EQ(requests[0].menuBarExtra, 0u);
    EXPECT_EQ(requests[1].menuBarExtra, 1u);
}

TEST_F(MenuBarItems, AHungOwnerAnswersNothingWithinTheTimeOut) {
    // The owner must hang before the bar is read, since the read itself is what has to fail. A
    // hung owner and an item that refuses a press give the same error, so that error alone doesn't
    // tell them apart.
    mac.desktop.setHung(40, true);
    const auto app = ax().createApplication(40);
    ax().setMessagingTimeout(app, 0.25);
    EXPECT_EQ(ax().copyAttributeValue(app, "AXExtrasMenuBar").error, AXError::cannotComplete);
}

// An element belongs to the process it was read from. Whoever keeps elements must read them again
// under the new pid after a relaunch, and can recognise the same item by its identifier.
TEST_F(MenuBarItems, ARelaunchGivesTheSameItemsANewProcessAndTheOldElementsDie) {
    const auto old = items(40);
    const int32_t pid = mac.desktop.relaunch(40);
    ASSERT_NE(pid, 0);
    ASSERT_NE(pid, 40);
    EXPECT_EQ(ax().performAction(old[0], "AXPress"), AXError::invalidUIElement);
    const auto fresh = items(pid);
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(text(fresh[0], "AXIdentifier"), "sync.status");
    EXPECT_EQ(ax().performAction(fresh[0], "AXPress"), AXError::success);
}

TEST_F(MenuBarItems, EachItemIsAStatusWindowOfItsOwnerAtMost40High) {
    const auto status = layer(platform::WindowLevel::status);
    ASSERT_EQ(status.size(), 3u);
    for (const auto& e : status) EXPECT_EQ(e.ownerPID, 40);
    EXPECT_EQ(status[0].bounds, Rect(1200, 0, 28, 24));
    // The third item asks for a height of 60 and its window is cut to 40, while the 24 of the
    // first is left alone.
    EXPECT_EQ(status[2].bounds.height(), 40);
    mac.desktop.quit(40);
    EXPECT_TRUE(layer(platform::WindowLevel::status).empty());
}

TEST_F(MenuBarItems, CapturesShowATemplateOrAColourfulPicture) {
    std::optional<platform::ShareableContent> content;
    // The answer comes later through the callback, so content is still empty until deliver() has
    // run. The scenario grants the screen-capture permission this call relies on.
    mac.screenCapture.shareableContent(false, false, [&](auto c, auto) { content = std::move(c); });
    deliver();
    ASSERT_TRUE(content);
    std::vector<platform::ShareableWindow> status;
    for (const auto& w : content->windows)
        if (w.windowLayer == platform::WindowLevel::status) status.push_back(w);
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[1].owningProcessID, 40);
    EXPECT_EQ(status[1].owningBundleIdentifier, "com.example.sync");

    // Colours of the opaque pixels: black and grey only, or something else too.
    const auto colours = [&](platform::WindowID number) {
        std::optional<platform::CapturedImage> picture;
        mac.screenCapture.captureWindow(number, {56, 48, false, true}, [&](auto p, auto) { picture = std::move(p); });
        deliver();
        std::set<uint32_t> seen;
        // The top byte of a pixel is its alpha and the lower 24 bits are its colour. Fully
        // transparent pixels are skipped, as their colour can't be seen.
        if (picture)
            for (uint32_t p : picture->pixels)
                if (p >> 24) seen.insert(p & 0xFFFFFF);
        return seen;
    };
    EXPECT_EQ(colours(status[0].windowID), (std::set<uint32_t>{0x000000}));
    const auto colourful = colours(status[1].windowID);
    EXPECT_TRUE(std::any_of(colourful.begin(), colourful.end(), [](uint32_t c) {
        const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        // The distance between the strongest and weakest channel tells a real colour from grey:
        // 0x808080 gives 0, while 0xFF8000 gives 255. The limit of 100 leaves out greys with a
        // slight tint.
        return std::max({r, g, b}) - std::min({r, g, b}) > 100;
    })) << "colourful";
}

// Each glyph is a picture of its own, a template's only colour is black, and its edges are
// partly transparent, as a drawn icon's are.
TEST(StatusItemGlyph, EachGlyphDrawsItsOwnPicture) {
    // The entry without a name has to stay first, because the last check compares an unknown name
    // with seen.front().
    const std::vector<std::optional<std::string>> names = {
        std::nullopt, "cloud", "arrow.up", "clipboard", "gauge", "memorychip", "network", "note", "lock", "timer"};
    std::vector<platform::CapturedPixels> seen;
    for (const auto& name : names) {
        SCOPED_TRACE(name.value_or("dot"));
        const platform::CapturedImage picture = sim::statusItemPicture(name, false, 56, 48);
        std::set<uint32_t> colours, alphas;
        for (uint32_t p : picture.pixels)
            if (p >> 24) {
                colours.insert(p & 0xFFFFFF);
                alphas.insert(p >> 24);
            }
        EXPECT_EQ(colours, (std::set<uint32_t>{0x000000}));
        EXPECT_TRUE(alphas.count(255));
        // More than two alpha values means that besides the full 255 there are at least two
        // partial ones, which a hard-edged picture wouldn't have.
        EXPECT_GT(alphas.size(), 2u) << "smooth edges";
        // Comparing with the pictures gathered so far covers each pair of glyphs once.
        for (const auto& other : seen) EXPECT_NE(picture.pixels, other);
        seen.push_back(picture.pixels);
    }
    // An unknown name draws the dot.
    EXPECT_EQ(sim::statusItemPicture("star", false, 56, 48).pixels, seen.front());
}

// A colourful item is drawn whole in colours of its own: at the size a tray draws it, it still
// reads as its glyph, not as a speck of two colours.
TEST(StatusItemGlyph, AColourfulPictureFillsItsGlyphInColoursOfItsOwn) {
    using Colour = bool (*)(int r, int g, int b);
    // The ranges are wide on purpose: they accept shades of a colour, so small changes to the
    // drawing don't break the test.
    const Colour amber = [](int r, int g, int b) { return r > 200 && g > 110 && g < 210 && b < 110; };
    const Colour white = [](int r, int g, int b) { return std::min({r, g, b}) > 230; };
    const Colour blue = [](int r, int, int b) { return b > r + 80; };
    const Colour grey = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) < 30 && r < 210; };
    const Colour red = [](int r, int g, int b) { return r > 180 && g < 140 && r > b + 40; };
    struct Case {
        const char* glyph;
        std::vector<Colour> shows;
    };
    for (const Case& c : {Case{"clipboard", {amber, white, blue, grey}}, Case{"lock", {amber, grey}},
                          Case{"cloud", {red, blue}}}) {
        SCOPED_TRACE(c.glyph);
        // A menu-bar item of 28 x 37 points at 2x.
        const platform::CapturedImage picture = sim::statusItemPicture(std::string(c.glyph), true, 56, 74);
        size_t opaque = 0;
        // One flag for each expected colour, set once any pixel matches and never cleared again.
        std::vector<bool> found(c.shows.size());
        for (uint32_t p : picture.pixels) {
            // Leaves out the soft edges, whose pixels are partly transparent, so neither the
            // colours nor the covered area depend on them.
            if ((p >> 24) < 250) continue;
            ++opaque;
            for (size_t i = 0; i < c.shows.size(); ++i)
                found[i] = found[i] || c.shows[i](p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        }
        EXPECT_EQ(found, std::vector<bool>(c.shows.size(), true));
        // The glyph's square is 80 % of the width: a filled glyph covers a good part of it.
        EXPECT_GT(static_cast<double>(opaque), 0.3 * (0.8 * 56) * (0.8 * 56));
    }
}

// The menu bar that hides itself: listed at the main-menu level only while it shows.
constexpr const char* hidingScenario = R"({
  "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}, "menuBarHeight": 24}],
  "menuBarAutohides": true
})";

struct HidingMenuBar : test::SimTest {
    HidingMenuBar() : test::SimTest(hidingScenario) {}
    // Gives the bar's current position, or nothing while it is hidden, so a test can tell a bar
    // that is sliding from one that is gone.
    std::optional<Rect> menuBar() {
        for (const auto& e : platform::onScreenWindowList(mac.windowServer).value_or(std::vector<platform::WindowListEntry>{}))
            if (e.layer == platform::WindowLevel::mainMenu) return e.bounds;
        return std::nullopt;
    }
};

TEST_F(HidingMenuBar, SlidesInFrameByFrameWhileThePointerIsAtTheTopAndOutAfter) {
    EXPECT_FALSE(menuBar());
    mac.events.setPointer({700, 0});
    // The bar starts just above the screen at -24. Twelve steps for 24 points make 2 points a
    // step, so the first one brings it to -22.
    advance(sim::SimDesktop::menuBarSlideFrame);
    ASSERT_TRUE(menuBar());
    EXPECT_EQ(*menuBar(), Rect(0, -22, 1440, 24)) << "one step of twelve";
    // Twenty more frames are more than the eleven steps still needed, which also shows that the
    // bar stops at 0.
    advance(sim::SimDesktop::menuBarSlideFrame * 20);
    EXPECT_EQ(*menuBar(), Rect(0, 0, 1440, 24));
    // A height of 20 is no longer the top edge but still inside the bar's 24 points.
    mac.events.setPointer({700, 20});
    advance(1);
    EXPECT_EQ(*menuBar(), Rect(0, 0, 1440, 24)) << "stays while the pointer is over it";

    mac.events.setPointer({700, 300});
    // Six whole steps move the bar up by 6 * 2 = 12 points. The extra half frame keeps the reading
    // away from the moment of a step, where rounding could decide the result.
    advance(sim::SimDesktop::menuBarSlideFrame * 6.5);
    ASSERT_TRUE(menuBar());
    EXPECT_EQ(menuBar()->minY(), -12) << "half way out";
    advance(1);
    EXPECT_FALSE(menuBar());
    EXPECT_EQ(mac.desktop.menuBarShown(1), 0);
}

}  // namespace
