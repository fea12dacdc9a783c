// Reading several attributes of an element in one call gives what reading each alone gives.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;
using platform::AXUIElement;

namespace {

// What the registry asks of a window, names other elements have, and names nothing has.
constexpr std::string_view mixedNames[] = {"AXSubrole", "AXPosition", "AXSize",     "AXTitle",   "AXMinimized",
                                           "AXDocument", "AXWindows", "AXFrontmost", "AXNothing", "AXIdentifier",
                                           "AXRole",     "AXCloseButton"};

// Application 500 has five windows that differ in what can be read of them, and application 600
// has one, kept for hanging or quitting. The fields hold the serials of the five, so that a test
// can name a window after its title has changed.
struct BatchDesk {
    sim::SimMac mac;
    uint64_t plain = 0, documented = 0, slowSize = 0, panel = 0, closed = 0;

    // The windows are described first and handed over together. Their serials are read back from
    // the desktop afterwards, matched by title, so the five titles must stay different from one
    // another.
    BatchDesk() {
        auto documentWindow = test::window("Notes", Rect(40, 60, 300, 200));
        documentWindow.document = "file:///Users/me/Notes.txt";
        documentWindow.minimized = true;
        auto slow = test::window("Slow", Rect(0, 30, 400, 300));
        // Makes AXSize alone time out for this window: its title and the other attributes can
        // still be read, so a batch over it succeeds with one failed entry.
        slow.sizeReadable = false;
        auto utility = test::window("Inspector", Rect(500, 30, 200, 300));
        utility.subrole = "AXFloatingWindow";
        utility.hasCloseButton = false;
        mac.desktop.addRunning(test::app(500, "Editor"),
                               {test::window("Draft", Rect(10, 30, 500, 400)), documentWindow, slow, utility,
                                test::window("Gone", Rect(0, 0, 100, 100))});
        mac.desktop.addRunning(test::app(600, "Stuck"), {test::window("Busy", Rect(0, 30, 200, 200))});
        const auto windows = mac.desktop.windows(500);
        // A missing title is recorded with ADD_FAILURE and answered with 0, because the ASSERT
        // macros return without a value and cannot be used in a lambda that returns a number.
        const auto serialOf = [&](const std::string& title) {
            for (const auto& w : windows)
                if (w.title == title) return w.serial;
            ADD_FAILURE() << title;
            return uint64_t{0};
        };
        plain = serialOf("Draft");
        documented = serialOf("Notes");
        slowSize = serialOf("Slow");
        panel = serialOf("Inspector");
        closed = serialOf("Gone");
    }
};

// The batch agrees with single reads made just after it: entry by entry, or, when the whole
// call fails, every single read fails with the same error.
void expectSameAsSingleReads(platform::Accessibility& ax, const AXUIElement& element,
                             const platform::AXResult<platform::Accessibility::AXAttributeValues>& batch,
                             std::span<const std::string_view> names, const std::string& what) {
    // The ASSERT below leaves this helper, not the test that called it, so the remaining cases
    // still run. The trace tells which case and which form of read a failure belongs to.
    SCOPED_TRACE(what);
    if (!batch.ok()) {
        // A failed call must hand back no entries at all, also when the list it was given held
        // values from an earlier read.
        EXPECT_TRUE(batch.value.empty());
    } else {
        ASSERT_EQ(batch.value.size(), names.size());
    }
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        const auto single = ax.copyAttributeValue(element, names[i]);
        if (!batch.ok()) {
            EXPECT_EQ(single.error, batch.error);
            continue;
        }
        // An entry's own error does not fail the batch. For the "Draft" window, AXWindows is
        // unsupported both alone and in the batch, yet the batch is ok and still has its 12
        // entries in the order of the names.
        EXPECT_EQ(batch.value[i].error, single.error);
        if (single.ok()) {
            EXPECT_EQ(batch.value[i].value, single.value);
        }
    }
}

}  // namespace

TEST(SimAccessibility, ABatchReadGivesWhatEachSingleReadGives) {
    BatchDesk desk;
    auto& ax = desk.mac.accessibility;
    struct Case {
        std::string what;
        // Making the element is put off until the case's turn, so each case starts from the desk
        // as the earlier cases left it.
        std::function<AXUIElement()> element;
        std::function<void()> before = [] {};
        // The error expected of the call as a whole. It stays success where single attributes
        // fail, and differs where the element itself cannot be read.
        AXError whole = AXError::success;
    };
    const std::vector<Case> cases = {
        {"standard window", [&] { return ax.windowElement(desk.plain); }},
        {"minimized window with a document", [&] { return ax.windowElement(desk.documented); }},
        {"window whose size times out", [&] { return ax.windowElement(desk.slowSize); }},
        {"floating window without buttons", [&] { return ax.windowElement(desk.panel); }},
        {"application", [&] { return ax.createApplication(500); }},
        {"system-wide", [&] { return ax.createSystemWide(); }},
        {"closed window", [&] { return ax.windowElement(desk.closed); },
         [&] { desk.mac.desktop.closeWindow(desk.closed); }, AXError::invalidUIElement},
        {"ended application", [&] { return ax.createApplication(600); }, [&] { desk.mac.desktop.quit(600); },
         AXError::invalidUIElement},
        {"no such application", [&] { return ax.createApplication(999); }, [] {}, AXError::invalidUIElement},
        {"null element", [] { return AXUIElement(); }, [] {}, AXError::illegalArgument},
    };
    // Kept from case to case, as a reader of many elements keeps it.
    platform::AXResult<platform::Accessibility::AXAttributeValues> kept, keptByDefault;
    // The order of the cases matters for the kept lists. The six that succeed come first, so
    // "closed window" receives a list still holding 12 entries from "system-wide" and has to empty
    // it.
    for (const auto& c : cases) {
        // Made before the change, as a reader holding the element would.
        const AXUIElement element = c.element();
        c.before();
        const auto batch = ax.copyMultipleAttributeValues(element, mixedNames);
        EXPECT_EQ(batch.error, c.whole) << c.what;
        expectSameAsSingleReads(ax, element, batch, mixedNames, c.what);
        // The interface's own loop, which fakes inherit, agrees as well.
        const auto looped = ax.platform::Accessibility::copyMultipleAttributeValues(element, mixedNames);
        expectSameAsSingleReads(ax, element, looped, mixedNames, c.what + " (loop)");
        // So do reads into a list that holds the last case's values.
        kept.error = ax.copyMultipleAttributeValuesInto(element, mixedNames, kept.value);
        expectSameAsSingleReads(ax, element, kept, mixedNames, c.what + " (into)");
        // Naming the base class in the call bypasses virtual dispatch, so this runs the
        // interface's default and not the simulator's override. It has a kept list of its own, so
        // neither form can profit from what the other left behind.
        keptByDefault.error =
            ax.platform::Accessibility::copyMultipleAttributeValuesInto(element, mixedNames, keptByDefault.value);
        expectSameAsSingleReads(ax, element, keptByDefault, mixedNames, c.what + " (into, by default)");
    }
}

// Tells one wait for the whole call from one wait for each name: the batch asks for 12 attributes,
// so a plain loop over the hung application would record 12 waits of 0.4 seconds where one is
// expected.
TEST(SimAccessibility, ABatchReadOfAnElementThatCannotBeReadFailsWholeAndWaitsOnce) {
    BatchDesk desk;
    auto& ax = desk.mac.accessibility;
    ax.record();
    const AXUIElement stuck = ax.createApplication(600);
    ax.setMessagingTimeout(stuck, 0.4);
    // The hang is far longer than the element's time-out of 0.4, so the read ends by timing out
    // and not by the application answering again.
    desk.mac.desktop.hangFor(600, 60);
    const auto hung = ax.copyMultipleAttributeValues(stuck, mixedNames);
    EXPECT_EQ(hung.error, AXError::cannotComplete);
    EXPECT_TRUE(hung.value.empty());
    ASSERT_EQ(ax.waits().size(), 1u);
    EXPECT_EQ(ax.waits()[0].seconds, 0.4);

    // An attribute that times out waits once, as its single read does; the others are read.
    const AXUIElement slow = ax.windowElement(desk.slowSize);
    // Application 500 is not hung, so the one wait here comes from AXSize. In the list of names
    // AXSize has index 2 and AXTitle index 3, which shows that reading goes on past the entry that
    // timed out.
    const auto read = ax.copyMultipleAttributeValues(slow, mixedNames);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value[2].error, AXError::cannotComplete);
    EXPECT_EQ(*read.value[3].value.textValue(), "Slow");
    // The waits add up over the test: one from the hung application and one from the size.
    EXPECT_EQ(ax.waits().size(), 2u);

    ax.setTrusted(false);
    // The missing permission is found before the element is looked at: the null element, which
    // gives illegalArgument while trusted, gives apiDisabled here.
    for (const auto& element : {ax.windowElement(desk.plain), ax.createSystemWide(), AXUIElement()}) {
        const auto denied = ax.copyMultipleAttributeValues(element, mixedNames);
        EXPECT_EQ(denied.error, AXError::apiDisabled);
        EXPECT_TRUE(denied.value.empty());
    }
}

// A window's texts are held for its readers between reads: after each change, single and batch
// reads of every window give what the desktop holds now.
TEST(SimAccessibility, TextsReadAgainFollowEachChangeOfTheWindow) {
    BatchDesk desk;
    auto& ax = desk.mac.accessibility;
    auto& desktop = desk.mac.desktop;
    constexpr std::string_view texts[] = {"AXTitle", "AXSubrole", "AXDocument"};
    // The steps run in order on one desk and their changes add up. "nothing" comes first so that
    // every window has been read once before anything changes, which gives a stale text the chance
    // to show in the later steps.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"title", [&] { desktop.setTitle(desk.plain, "Draft 2, now with a longer title"); }},
        {"same title again", [&] { desktop.setTitle(desk.plain, "Draft 2, now with a longer title"); }},
        {"title through an update", [&] { desktop.updateWindow(desk.plain, [](auto& w) { w.title = "D"; }); }},
        {"document", [&] { desktop.updateWindow(desk.documented, [](auto& w) { w.document = "file:///tmp/Other.txt"; }); }},
        {"no document", [&] { desktop.updateWindow(desk.documented, [](auto& w) { w.document.reset(); }); }},
        {"dialog", [&] { desktop.updateWindow(desk.panel, [](auto& w) { w.subrole = "AXDialog"; }); }},
        {"standard", [&] { desktop.updateWindow(desk.panel, [](auto& w) { w.subrole = "AXStandardWindow"; }); }},
        {"new window", [&] { desktop.openWindow(500, test::window("Draft", Rect(20, 40, 300, 200))); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        // The windows are listed anew after each step, so the expected texts are the current ones
        // and the window opened in the last step is checked too.
        for (const auto& w : desktop.windows(500)) {
            SCOPED_TRACE(w.title);
            const AXUIElement element = ax.windowElement(w.serial);
            const auto batch = ax.copyMultipleAttributeValues(element, texts);
            ASSERT_TRUE(batch.ok());
            // Title and subrole always have a value here. The document may have none, as after "no
            // document", and then both forms of read must give noValue instead of an empty text.
            const std::optional<std::string> expected[] = {w.title, w.subrole, w.document};
            for (size_t i = 0; i < std::size(texts); ++i) {
                const auto single = ax.copyAttributeValue(element, texts[i]);
                for (const auto* read : {&batch.value[i], &single}) {
                    if (!expected[i]) {
                        EXPECT_EQ(read->error, AXError::noValue) << texts[i];
                        continue;
                    }
                    ASSERT_TRUE(read->ok()) << texts[i];
                    ASSERT_NE(read->value.textValue(), nullptr) << texts[i];
                    EXPECT_EQ(*read->value.textValue(), *expected[i]) << texts[i];
                }
            }
        }
    }
}
