/*
 * Tests the reader that collects other applications' menu bar items through accessibility, names
 * and orders them, captures their pictures and passes presses on. Reads run on a queue, so the
 * list is filled only after the simulated Mac has settled; later reads follow on a timer, after a
 * launch or on request, until the reader is stopped. One id, made of the owner and the item's
 * identifier or position, ties together the list, the pictures and the presses. Listeners are told
 * only when something they would draw has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/MenuBarExtras.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

sim::SimMenuBarExtra item(double x, std::optional<std::string> identifier = {}, std::optional<std::string> description = {},
                          std::optional<std::string> title = {}, double width = 24) {
    sim::SimMenuBarExtra e;
    e.identifier = std::move(identifier);
    e.description = std::move(description);
    e.title = std::move(title);
    e.frame = Rect(x, 0, width, 24);
    return e;
}

sim::SimApp withItems(sim::SimApp app, std::vector<sim::SimMenuBarExtra> items) {
    app.policy = platform::ActivationPolicy::accessory;
    app.menuBarExtras = std::move(items);
    return app;
}

struct Reader : test::SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    MenuBarExtras reader{mac.platform(), diagnostics};
    int publishes = 0;
    // Declared after the reader and the counter, so it is destroyed first and the callback cannot
    // run on a counter that is gone.
    Signal<>::ScopedConnection counted = reader.published.connect([this] { ++publishes; });

    Reader() { mac.record(); }
    // Not part of the constructor, because tests add their applications first so that the first
    // read finds them. Settling lets that read finish before the list is checked.
    void start() {
        reader.start();
        settle();
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> result;
        for (const auto& e : reader.extras()) result.push_back(e.id);
        return result;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& e : reader.extras()) result.push_back(e.name);
        return result;
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> result;
        for (const auto& e : diagnostics.log.entries)
            if (e.level == DiagnosticsEntry::Level::warning) result.push_back(e.message);
        return result;
    }
};

TEST_F(Reader, ItemsAreNamedByOwnerAndIdentifierOrPositionLeftToRight) {
    sim::SimApp nameless = test::app(21, "Nameless");
    nameless.bundleID.reset();
    // Positions follow the owner's own order, not the screen: the item at 1300 is 0, the 1 pt one
    // at 1290 is 1 and the one at 1330 is 2. The last carries an identifier, which takes the place
    // of its position 3.
    addApp(withItems(test::app(20, "Sync"),
                     {item(1300, std::nullopt, "Sync"), item(1290, std::nullopt, std::nullopt, std::nullopt, 1),
                      item(1330, std::nullopt, "  ", "Wi "), item(1360, "sync.status")}));
    // Without a bundle identifier the application's name becomes the owner part of the id. At 1100
    // this item stands furthest left, so it is listed first although its application was added
    // second.
    addApp(withItems(nameless, {item(1100)}));
    addApp(withItems(test::app(22, "Silent"), {}));
    sim::SimApp system = withItems(test::app(23, "Clock"), {item(1400, "clock")});
    system.bundleID = "com.apple.clock";
    addApp(system);
    start();
    EXPECT_EQ(ids(), (std::vector<std::string>{"Nameless|0", "com.example.Sync|0", "com.example.Sync|2",
                                               "com.example.Sync|sync.status"}))
        << "the 1 pt item is left out but keeps its place; the system's items are never read";
    // The third name comes from the title, since a description of blanks is passed over and the
    // title is trimmed. The last item has no text of its own and takes its application's name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Nameless", "Sync", "Wi", "Sync"}));
    EXPECT_EQ(reader.extras()[1].pid, 20);
    EXPECT_EQ(reader.extras()[1].frame, Rect(1300, 0, 24, 24));
}

TEST(MenuBarExtraName, FirstNonBlankOfDescriptionTitleHelpElseTheApplication) {
    struct Case {
        const char* name;
        std::optional<std::string> description, title, help;
        std::string appName, expected;
    };
    // Whitespace alone counts as blank, and the chosen text is trimmed, line breaks included: a
    // description of a space and a line break gives way to the title, which comes out as "Wi". If
    // the application's name is empty too, the result is an empty string.
    const Case cases[] = {
        {"description", "Battery", "B", "Help", "App", "Battery"},
        {"blank description: the title, trimmed", " \n", "Wi ", std::nullopt, "App", "Wi"},
        {"only help", std::nullopt, "", "Shows the time\n", "App", "Shows the time"},
        {"nothing: the application", std::nullopt, std::nullopt, std::nullopt, "App", "App"},
        {"nothing, no application name", "", std::nullopt, std::nullopt, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuBarExtras::itemName(c.description, c.title, c.help, c.appName), c.expected) << c.name;
}

TEST_F(Reader, MovedItemsPublishNothingRenamedOnesRepublish) {
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a", "A"), item(1330, "b", "B")}));
    start();
    ASSERT_EQ(publishes, 1);
    // Both items move 100 pt to the left while ids and names stay the same, so the frames are
    // updated but the publish count stays at 1.
    mac.desktop.setMenuBarExtras(20, std::vector{item(1200, "a", "A"), item(1230, "b", "B")});
    advance(MenuBarExtras::refreshInterval);
    EXPECT_EQ(publishes, 1);
    EXPECT_EQ(reader.extras()[0].frame.minX(), 1200) << "the new frame is taken without a redraw";
    mac.desktop.setMenuBarExtras(20, std::vector{item(1200, "a", "A"), item(1230, "b", "Bee")});
    advance(MenuBarExtras::refreshInterval);
    EXPECT_EQ(publishes, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Bee"}));
}

TEST_F(Reader, AfterARelaunchAPressReachesTheNewProcessWithoutARepublish) {
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a", "A")}));
    start();
    // The relaunch gives the application a new process id. The item's id is built from the bundle
    // identifier and so survives, which lets the reader swap the process without telling its
    // listeners.
    const int32_t pid = mac.desktop.relaunch(20);
    advance(MenuBarExtras::launchRefreshDelay);
    EXPECT_EQ(publishes, 1);
    ASSERT_EQ(reader.extras().size(), 1u);
    EXPECT_EQ(reader.extras()[0].pid, pid);
    reader.press("com.example.Sync|a");
    const auto requests = mac.accessibility.requests();
    // Guards the calls to back() below, which need at least one request.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().pid, pid);
    EXPECT_EQ(requests.back().name, "AXPress");
    EXPECT_EQ(mac.beeper.beeps, 0);
}

TEST_F(Reader, PressesBeepForAnUnknownItemAndLogARefusal) {
    auto refusing = item(1330, "b", "B");
    refusing.refusesPress = true;
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a", "A"), refusing}));
    start();
    // An id that is not in the list beeps at once, before any accessibility request is made.
    reader.press("com.example.Sync|gone");
    EXPECT_EQ(mac.beeper.beeps, 1);
    EXPECT_TRUE(mac.accessibility.requests().empty()) << "no accessibility call for an unknown id";
    // A refusal beeps as well, bringing the count to 2, and is the only one of the three presses
    // that logs a warning.
    reader.press("com.example.Sync|b");
    EXPECT_EQ(mac.beeper.beeps, 2);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"menu bar extra refused press"}));
    reader.press("com.example.Sync|a");
    EXPECT_EQ(mac.beeper.beeps, 2);
}

TEST_F(Reader, AHungOwnerContributesNothingAndHoldsTheReadForItsTimeOutOnly) {
    addApp(withItems(test::app(20, "Hung"), {item(1300, "a")}));
    addApp(withItems(test::app(21, "Fine"), {item(1330, "b")}));
    mac.desktop.setHung(20, true);
    start();
    EXPECT_EQ(ids(), (std::vector<std::string>{"com.example.Fine|b"}));
    const auto waits = mac.accessibility.waits();
    // A single wait shows that the hung application is given up after its first unanswered
    // request, rather than costing one time-out for each attribute or item.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].seconds, MenuBarExtras::readTimeout);
}

// A reader gone while its read waits for a hung application: the read stops before the next
// application and touches nothing of the gone reader.
TEST_F(Reader, AReaderGoneWhileItsReadWaitsStopsTheReadBeforeTheNextApplication) {
    for (const int32_t pid : {20, 21, 22}) {
        addApp(withItems(test::app(pid, "Hung" + std::to_string(pid)), {item(1300 + pid, "a")}));
        mac.desktop.setHung(pid, true);
    }
    auto gone = std::make_unique<MenuBarExtras>(mac.platform(), diagnostics);
    // The waiter runs in the middle of the read, so the reader is destroyed while its own read is
    // under way. All three applications hang, so a read that carried on would show up as further
    // waits for 21 and 22.
    mac.accessibility.setWaiter([&](double) { gone.reset(); });
    gone->start();
    settle();
    const auto waits = mac.accessibility.waits();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].pid, 20);
}

TEST_F(Reader, ARefreshDuringAReadOrWhileStoppedOrUntrustedDoesNothing) {
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a")}));
    // Even a forced refresh is ignored before the start.
    reader.refresh(true);
    settle();
    EXPECT_TRUE(reader.extras().empty()) << "stopped";
    reader.start();
    // The start has already queued a read, so this request must not add another; running the
    // queues then finds one job, not two.
    reader.refresh(true);
    EXPECT_EQ(mac.queues.runAll(), 1u) << "one read in flight";
    settle();
    EXPECT_EQ(ids().size(), 1u);
    // The second item added below would make the list two long if the timed read still went ahead.
    // Losing the permission keeps the old list instead of emptying it.
    mac.accessibility.setTrusted(false);
    mac.desktop.setMenuBarExtras(20, std::vector{item(1300, "a"), item(1330, "b")});
    advance(MenuBarExtras::refreshInterval);
    EXPECT_EQ(ids().size(), 1u) << "untrusted: the last list stays";
}

TEST_F(Reader, StopEmptiesEverythingAndPressesOnlyBeep) {
    // Allowed before the start so that there are pictures to lose; otherwise the emptiness check
    // after the stop would prove nothing.
    mac.screenCapture.setAllowed(true);
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a")}));
    start();
    ASSERT_FALSE(reader.images().empty());
    reader.stop();
    EXPECT_FALSE(reader.isRunning());
    EXPECT_TRUE(reader.extras().empty());
    EXPECT_TRUE(reader.images().empty());
    reader.press("com.example.Sync|a");
    EXPECT_EQ(mac.beeper.beeps, 1);
    // Two whole intervals pass, so a timer left running would have filled the list again.
    advance(MenuBarExtras::refreshInterval * 2);
    EXPECT_TRUE(reader.extras().empty()) << "no timer after a stop";
}

TEST_F(Reader, CapturesTheItemsPicturesWhenScreenRecordingIsAllowed) {
    auto colourful = item(1330, "b");
    colourful.colourful = true;
    addApp(withItems(test::app(20, "Sync"), {item(1300, "a"), colourful}));
    start();
    EXPECT_TRUE(reader.images().empty()) << "no screen recording";

    mac.screenCapture.setAllowed(true);
    mac.screenCapture.record();
    // Forced, so the pictures are taken now rather than when the next pass is due.
    reader.refresh(true);
    settle();
    ASSERT_EQ(reader.images().size(), 2u);
    EXPECT_TRUE(reader.images().at("com.example.Sync|a").isTemplate);
    EXPECT_FALSE(reader.images().at("com.example.Sync|b").isTemplate);
    const auto configurations = mac.screenCapture.captureConfigurations();
    ASSERT_EQ(configurations.size(), 2u);
    // An item of 24 by 24 pt is captured as 48 by 48 pixels, which is a scale of 2.
    EXPECT_EQ(configurations[0], (platform::CaptureConfiguration{48, 48, false, true})) << "at the screen's scale";

    const int captures = mac.screenCapture.captureCalls();
    advance(MenuBarExtras::refreshInterval);
    EXPECT_EQ(mac.screenCapture.captureCalls(), captures) << "at most one pass per 15 s";
    // A forced refresh passes over the pause between capture passes and takes both items again,
    // hence two more calls.
    reader.refresh(true);
    settle();
    EXPECT_EQ(mac.screenCapture.captureCalls(), captures + 2) << "forced";
}

// Builds an image from rows of pixels written as alpha, red, green, blue. The height is the pixel
// count divided by the width, so 4 pixels at width 2 make 2 by 2; the width must not be 0 and
// should divide the count.
platform::CapturedImage picture(std::vector<uint32_t> pixels, int width) {
    return {width, static_cast<int>(pixels.size()) / width, platform::Pixels(pixels.begin(), pixels.end())};
}

TEST(MenuBarExtraTemplate, BlackAndGreyOnClearIsATemplateColoursOrNothingAreNot) {
    // The faint colour is full red at alpha 0x28, which is 40, the highest alpha that is still
    // ignored.
    const uint32_t clear = 0x00000000, black = 0xFF000000, grey = 0xFF808080, faint = 0x28FF0000;
    struct Case {
        const char* name;
        platform::CapturedImage image;
        bool expected;
    };
    // A template needs at least one pixel above alpha 40 and no colour among such pixels. Faint
    // red beside black therefore changes nothing, but faint red alone leaves nothing to judge and
    // gives false, as does an image without pixels.
    const Case cases[] = {
        {"black and grey", picture({black, grey, clear, black}, 2), true},
        {"one opaque pixel of (200, 100, 100)", picture({black, 0xFFC86464, black, grey}, 2), false},
        {"nothing opaque", picture({clear, faint, clear, clear}, 2), false},
        {"colour only at alpha 40 or less", picture({black, faint, grey, black}, 2), true},
        {"no pixels", platform::CapturedImage{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuBarExtras::isTemplate(c.image), c.expected) << c.name;
}

TEST_F(Reader, ImagesFallBackFromCaptureToSymbolToTheOwnersIcon) {
    EXPECT_EQ(MenuBarExtras::symbolName("com.vendor.WiFi.Battery"), "wifi") << "the first row wins";
    EXPECT_EQ(MenuBarExtras::symbolName(std::nullopt), std::nullopt);
    EXPECT_EQ(MenuBarExtras::symbolName("meter.cpu"), std::nullopt);

    // Screen recording is still off, so no captures exist. The vpn identifier has a symbol and the
    // cpu one has none, which brings out the second and third choices.
    addApp(withItems(test::app(20, "Sync"), {item(1300, "sync.vpn"), item(1330, "sync.cpu")}));
    start();
    const auto symbol = reader.image(reader.extras()[0]);
    EXPECT_EQ(symbol.image, (MenuBarExtraImage::Image{platform::Image{platform::Image::Kind::symbol,
                                                                       "network.badge.shield.half.filled"}}));
    EXPECT_TRUE(symbol.isTemplate);
    const auto icon = reader.image(reader.extras()[1]);
    EXPECT_EQ(icon.image,
              (MenuBarExtraImage::Image{platform::Image{platform::Image::Kind::fileIcon, "/Applications/Sync.app"}}));
    EXPECT_FALSE(icon.isTemplate);
    // No new read follows, so the check for a missing symbol happens when the image is asked for.
    mac.icons.missingSymbols.insert("network.badge.shield.half.filled");
    EXPECT_FALSE(reader.image(reader.extras()[0]).isTemplate) << "a missing symbol falls to the icon";

    mac.screenCapture.setAllowed(true);
    reader.refresh(true);
    settle();
    // The symbol is still marked missing here, and the capture is used before symbols are
    // considered at all.
    const auto captured = reader.image(reader.extras()[0]);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const platform::CapturedImage>>(captured.image));
    EXPECT_TRUE(captured.isTemplate);
}

}  // namespace
