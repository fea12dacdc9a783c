#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;
using platform::AXUIElement;

namespace {

// Every attribute any element has, and names that differ from one of them in a letter (at the
// start, in the middle or at the end), in case or in length, or share their length, first letter and last letter ("AXTable", "AXRule").
const std::vector<std::string> triedNames = {
    "AXRole", "AXSubrole", "AXTitle", "AXWindows", "AXChildren", "AXFocusedWindow", "AXMainWindow", "AXFrontmost",
    "AXHidden", "AXExtrasMenuBar", "AXParent", "AXWindow", "AXPosition", "AXSize", "AXIdentifier", "AXDescription",
    "AXHelp", "AXEnabled", "AXValue", "AXMinimized", "AXFullScreen", "AXMain", "AXFocused", "AXDocument",
    "AXCloseButton", "AXMinimizeButton", "AXZoomButton", "AXFullScreenButton", "AXFocusedApplication", "AXURL",
    "", "A", "AX", "AXTitl", "AXTitles", "axtitle", "AXSizf", "BXRole", "AXRolf", "AXMainWindoW", "AXZ",
    "AXFocusedUIElement", "AXMenuBar", "AXSelected", "AXWindowz", "AXChildrenInNavigationOrder", "AXTable", "AXRule",
    "AXFullScreXnButton", "AXFocusedAXplication", "AXFocusedApplicatioN", "XXFocusedApplication", "AXMinimizeButtom",
    "AXMaiN", "AXPositiom", "AXFocusedWindoX",
};

AXUIElement elementOf(platform::Accessibility& ax, const AXUIElement& e, const char* attribute, size_t index = 0) {
    const auto r = ax.copyAttributeValue(e, attribute);
    if (const auto* list = r.value.arrayValue()) return index < list->size() ? *(*list)[index].elementValue() : AXUIElement();
    return r.value.elementValue() ? *r.value.elementValue() : AXUIElement();
}

}  // namespace

// Each element answers exactly the attributes it has; any other name, however close to one of
// them, is unsupported, for reading and for asking whether it can be written.
TEST(SimAccessibility, EachElementAnswersExactlyItsOwnAttributes) {
    sim::SimMac mac;
    auto& ax = mac.accessibility;
    auto app = test::app(400, "Editor");
    sim::SimMenuBarExtra extra;
    extra.frame = Rect(1000, 0, 30, 24);
    app.menuBarExtras = std::vector<sim::SimMenuBarExtra>{extra};
    auto window = test::window("Draft", Rect(10, 30, 500, 400));
    window.toolbarButtons = 1;
    mac.desktop.addRunning(app, {window});

    const AXUIElement application = ax.createApplication(400);
    const AXUIElement win = elementOf(ax, application, "AXWindows");
    const AXUIElement bar = elementOf(ax, application, "AXExtrasMenuBar");
    // The window's children: close, minimize, zoom, full-screen buttons, the title, a toolbar button.
    struct Case {
        const char* what;
        AXUIElement element;
        std::set<std::string> read;
        std::set<std::string> settable;  // the names `isAttributeSettable` answers for
        bool knowsAll = false;           // it answers for any name (that it cannot be written)
    };
    const std::vector<Case> cases = {
        {"system-wide", ax.createSystemWide(), {"AXRole", "AXFocusedApplication"}, {}, true},
        {"application", application,
         {"AXRole", "AXTitle", "AXWindows", "AXChildren", "AXFocusedWindow", "AXMainWindow", "AXFrontmost", "AXHidden",
          "AXExtrasMenuBar"},
         {"AXRole", "AXTitle", "AXWindows", "AXChildren", "AXFocusedWindow", "AXMainWindow", "AXFrontmost", "AXHidden"}},
        {"window", win,
         {"AXRole", "AXSubrole", "AXTitle", "AXChildren", "AXParent", "AXPosition", "AXSize", "AXIdentifier",
          "AXMinimized", "AXFullScreen", "AXMain", "AXFocused", "AXDocument", "AXCloseButton", "AXMinimizeButton",
          "AXZoomButton", "AXFullScreenButton"},
         {"AXRole", "AXSubrole", "AXTitle", "AXChildren", "AXParent", "AXPosition", "AXSize", "AXMinimized",
          "AXFullScreen", "AXMain", "AXFocused", "AXDocument"}},
        {"close button", elementOf(ax, win, "AXChildren", 0),
         {"AXRole", "AXSubrole", "AXParent", "AXWindow", "AXPosition", "AXSize", "AXEnabled"}, {}, true},
        {"title", elementOf(ax, win, "AXChildren", 4),
         {"AXRole", "AXSubrole", "AXParent", "AXWindow", "AXPosition", "AXSize", "AXValue"}, {}, true},
        {"toolbar button", elementOf(ax, win, "AXChildren", 5),
         {"AXRole", "AXSubrole", "AXParent", "AXWindow", "AXPosition", "AXSize", "AXEnabled"}, {}, true},
        {"extras menu bar", bar, {"AXRole", "AXChildren", "AXParent"}, {}, true},
        {"menu-bar item", elementOf(ax, bar, "AXChildren"),
         {"AXRole", "AXSubrole", "AXTitle", "AXParent", "AXPosition", "AXSize", "AXIdentifier", "AXDescription", "AXHelp"},
         {}, true},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.element.isNull()) << c.what;
        for (const auto& name : triedNames) {
            const bool read = ax.copyAttributeValue(c.element, name).error != AXError::attributeUnsupported;
            EXPECT_EQ(read, c.read.count(name) > 0) << c.what << " " << name;
            const bool settable = ax.isAttributeSettable(c.element, name).error != AXError::attributeUnsupported;
            EXPECT_EQ(settable, c.knowsAll || c.settable.count(name) > 0) << c.what << " " << name;
        }
    }
}
