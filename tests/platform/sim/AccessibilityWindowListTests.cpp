// The elements an application's window list hands out, and what a window's element reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;
using platform::AXUIElement;

namespace {

// Copies the elements out of a list attribute, in its order. A failed read or a value that is no
// list gives an empty result, so callers check the size before indexing. Each entry must be an
// element, as it is dereferenced unchecked.
std::vector<AXUIElement> listed(platform::Accessibility& ax, const AXUIElement& app, const char* attribute) {
    std::vector<AXUIElement> result;
    const auto read = ax.copyAttributeValue(app, attribute);
    if (const auto* list = read.value.arrayValue())
        for (const auto& value : *list) result.push_back(*value.elementValue());
    return result;
}

}  // namespace

// Every read of the list gives each window's element anew: equal to any other element of the
// window, yet an object of its own, whose messaging time-out no other element shares.
TEST(SimAccessibility, WindowListElementsAreTheWindowsEachWithItsOwnTimeOut) {
    sim::SimMac mac;
    auto& ax = mac.accessibility;
    mac.desktop.addRunning(test::app(500, "Editor"), {test::window("One", Rect(0, 30, 300, 200)),
                                                      test::window("Two", Rect(40, 60, 300, 200)),
                                                      test::window("Three", Rect(80, 90, 300, 200))});
    const auto windows = mac.desktop.windows(500);
    const AXUIElement app = ax.createApplication(500);
    const auto first = listed(ax, app, "AXWindows");
    const auto second = listed(ax, app, "AXWindows");
    const auto children = listed(ax, app, "AXChildren");
    // The loops below index all three lists by the position of the desktop's windows, so the sizes
    // have to match before going on.
    ASSERT_EQ(first.size(), windows.size());
    ASSERT_EQ(second.size(), windows.size());
    ASSERT_EQ(children.size(), windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(windows[i].title);
        const AXUIElement own = ax.windowElement(windows[i].serial);
        for (const auto* list : {&first, &second, &children}) {
            EXPECT_EQ((*list)[i], own);
            // Equal elements must have equal hashes, or a hashed container would miss a window
            // looked up through an element from another read.
            EXPECT_EQ((*list)[i].hash(), own.hash());
            EXPECT_EQ(*ax.copyAttributeValue((*list)[i], "AXTitle").value.textValue(), windows[i].title);
        }
        for (size_t j = 0; j < windows.size(); ++j) {
            if (j != i) {
                EXPECT_NE(first[i], first[j]);
            }
        }
    }

    ax.record();
    // Only two of the elements get a time-out of their own, with different values, so the waits
    // recorded later tell which element each read went through.
    ASSERT_EQ(ax.setMessagingTimeout(first[0], 0.5), AXError::success);
    ASSERT_EQ(ax.setMessagingTimeout(first[1], 0.25), AXError::success);
    const AXUIElement copy = first[0];
    mac.desktop.setHung(500, true);
    // The same window read through a later list, an element of the same list, a copy.
    for (const auto& element : {first[0], second[0], first[1], first[2], copy, children[1]})
        EXPECT_EQ(ax.copyAttributeValue(element, "AXTitle").error, AXError::cannotComplete);
    std::vector<double> waited;
    for (const auto& wait : ax.waits()) waited.push_back(wait.seconds);
    // In the order of the reads: first[0] waits its 0.5, second[0] the 6 of an element without a
    // time-out of its own, first[1] its 0.25, first[2] 6, the copy 0.5 like its source, and
    // children[1] 6. Although second[0] and children[1] equal elements that were given a time-out,
    // they do not take it over.
    EXPECT_EQ(waited, (std::vector<double>{0.5, 6, 0.25, 6, 0.5, 6}));
}

// An element outlives the list it came in, and the lists read after it.
TEST(SimAccessibility, AWindowElementOutlivesItsList) {
    sim::SimMac mac;
    auto& ax = mac.accessibility;
    mac.desktop.addRunning(test::app(500, "Editor"),
                           {test::window("One", Rect(0, 30, 300, 200)), test::window("Two", Rect(40, 60, 300, 200))});
    const AXUIElement app = ax.createApplication(500);
    AXUIElement kept;
    {
        const auto read = ax.copyAttributeValue(app, "AXWindows");
        ASSERT_TRUE(read.ok());
        // The element is copied out before the read result, which owns the list, goes away at the
        // end of this block.
        kept = *read.value.arrayValue()->at(1).elementValue();
    }
    // Further reads of the list must not disturb or reuse the element still held.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(listed(ax, app, "AXWindows").size(), 2u);
    ASSERT_EQ(ax.setMessagingTimeout(kept, 0.5), AXError::success);
    EXPECT_EQ(*ax.copyAttributeValue(kept, "AXTitle").value.textValue(), "Two");
    EXPECT_EQ(kept, ax.windowElement(mac.desktop.windows(500).at(1).serial));
}

// A window's subrole reads as the window has it, whichever it is.
TEST(SimAccessibility, AWindowsSubroleReadsAsItStands) {
    sim::SimMac mac;
    auto& ax = mac.accessibility;
    // Besides the usual names there is a text with a space in it and an empty one, so a read that
    // knew just a fixed set of subroles would fail here.
    const std::vector<std::string> subroles = {"AXStandardWindow", "AXFloatingWindow", "AXDialog",
                                               "AXSystemFloatingWindow", "Quick Look", ""};
    std::vector<sim::SimWindow> windows;
    for (const auto& subrole : subroles) {
        // Building the title from the subrole lets a failure message name the case, even for the
        // empty subrole.
        auto w = test::window(subrole + " window", Rect(0, 30, 300, 200));
        w.subrole = subrole;
        windows.push_back(w);
    }
    mac.desktop.addRunning(test::app(500, "Editor"), windows);
    for (const auto& w : mac.desktop.windows(500)) {
        const auto element = ax.windowElement(w.serial);
        const auto single = ax.copyAttributeValue(element, "AXSubrole");
        // Holds for the empty subrole too: it reads as a text of length zero, not as a missing
        // value.
        ASSERT_TRUE(single.ok()) << w.title;
        EXPECT_EQ(*single.value.textValue(), w.subrole);
        constexpr std::string_view names[] = {"AXTitle", "AXSubrole"};
        const auto batch = ax.copyMultipleAttributeValues(element, names);
        ASSERT_TRUE(batch.ok()) << w.title;
        // Index 1 is AXSubrole, the second of the two names.
        EXPECT_EQ(*batch.value[1].value.textValue(), w.subrole);
        EXPECT_EQ(batch.value[1].value, single.value);
    }
}

// A title read keeps the title it read when the window's title changes after, and a read
// after the change gives the new one.
TEST(SimAccessibility, ATitleReadKeepsWhatItRead) {
    sim::SimMac mac;
    auto& ax = mac.accessibility;
    mac.desktop.addRunning(test::app(500, "Editor"), {test::window("Chapter one — a long draft", Rect(0, 30, 300, 200))});
    const uint64_t serial = mac.desktop.windows(500).front().serial;
    const AXUIElement element = ax.windowElement(serial);
    constexpr std::string_view names[] = {"AXTitle"};
    const auto before = ax.copyAttributeValue(element, "AXTitle");
    const auto beforeBatch = ax.copyMultipleAttributeValues(element, names);
    // A second read before the change, so that a text held between reads would have been handed
    // out more than once by the time the title changes.
    const auto again = ax.copyAttributeValue(element, "AXTitle");
    mac.desktop.setTitle(serial, "Chapter two — another long draft");
    const auto after = ax.copyAttributeValue(element, "AXTitle");
    const auto afterBatch = ax.copyMultipleAttributeValues(ax.windowElement(serial), names);
    // Compared after the change on purpose: a value that merely referred to the window's current
    // title would show "Chapter two" here.
    EXPECT_EQ(*before.value.textValue(), "Chapter one — a long draft");
    EXPECT_EQ(*beforeBatch.value[0].value.textValue(), "Chapter one — a long draft");
    EXPECT_EQ(again.value, before.value);
    EXPECT_EQ(*after.value.textValue(), "Chapter two — another long draft");
    EXPECT_EQ(*afterBatch.value[0].value.textValue(), "Chapter two — another long draft");
    mac.desktop.setTitle(serial, "");
    // An emptied title is still a text. Were it read as no value, `textValue` would have nothing
    // to point to.
    EXPECT_EQ(*ax.copyAttributeValue(element, "AXTitle").value.textValue(), "");
}
