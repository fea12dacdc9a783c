#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tracking/QuickLookPanel.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
namespace Key = platform::WindowKey;
using Dictionary = platform::PropertyValue::Dictionary;

namespace {

constexpr int32_t service = 500;
constexpr int32_t finder = 300;
constexpr const char* servicePath =
    "/System/Library/Frameworks/QuickLookUI.framework/Versions/A/XPCServices/QuickLookUIService.xpc";

sim::SimWindow window(std::string title, const Rect& frame, int layer = 0, std::string subrole = "AXStandardWindow") {
    auto w = test::window(std::move(title), frame);
    w.layer = layer;
    w.subrole = std::move(subrole);
    return w;
}

Dictionary entry(int32_t pid, std::string owner, const Rect& bounds, int layer = 0) {
    return {{Key::ownerPID, pid}, {Key::ownerName, std::move(owner)}, {Key::layer, layer},
            {Key::bounds, platform::dictionaryFromRect(bounds)}, {Key::alpha, 1.0}};
}

std::vector<platform::WindowListEntry> read(const platform::PropertyValue::Array& list) {
    return platform::readWindowList(list).value();
}

// The Finder runs with a document window; the Quick Look service runs in the background and
// shows its floating panel when a test opens it.
struct QuickLook : test::SimTest {
    QuickLook() {
        auto app = test::app(finder, "Finder");
        app.bundleID = "com.apple.finder";
        addApp(app, {window("Documents", Rect(100, 100, 900, 600))});
        app = test::app(service, "QuickLookUIService");
        app.bundleID = "com.apple.quicklook.QuickLookUIService";
        app.bundlePath = servicePath;
        app.policy = platform::ActivationPolicy::accessory;
        addApp(app);
        mac.desktop.startFrontmost(finder);
    }

    uint64_t openPanel(std::string title = "report.pdf") {
        return mac.desktop.openWindow(service, window(std::move(title), Rect(300, 200, 800, 600), 3, "Quick Look"));
    }
    platform::WindowID number(uint64_t serial) const { return mac.desktop.window(serial)->number; }
    std::optional<QuickLookPanel> current() { return QuickLookPanel::current(mac.platform()); }
};

}  // namespace

TEST_F(QuickLook, NothingIsFoundWithoutAPanelOrWithoutAnAnswer) {
    EXPECT_EQ(current(), std::nullopt);
    openPanel();
    mac.desktop.setWindowListUnavailable(true);
    EXPECT_EQ(current(), std::nullopt);
}

TEST_F(QuickLook, TheServicesPanelInFrontIsFoundWithItsListTitle) {
    const auto panel = openPanel();
    const auto found = current();
    EXPECT_EQ(found, (QuickLookPanel{service, "report.pdf", true, number(panel)}));
    EXPECT_EQ(current(), found);

    const auto item = found->taskbarItem("Preview", mac.workspace);
    EXPECT_EQ(item.id, "quicklook.panel");
    EXPECT_EQ(item.kind, TaskbarItem::Kind::window);
    EXPECT_EQ(item.appKey, "quicklook.panel");
    EXPECT_EQ(item.bundleID, std::nullopt);
    EXPECT_EQ(item.processID, service);
    EXPECT_EQ(item.appName, "Preview");
    EXPECT_EQ(item.appPath, servicePath);
    EXPECT_EQ(item.title, "report.pdf");
    EXPECT_TRUE(item.windows.empty());
    EXPECT_FALSE(item.isPinned);
    EXPECT_TRUE(item.isRunning);
    EXPECT_TRUE(item.isActive);

    // A new title is a new value; an empty one is none, and the entry takes the given name.
    mac.desktop.setTitle(panel, "");
    const auto untitled = current();
    EXPECT_NE(untitled, found);
    EXPECT_EQ(untitled->title, std::nullopt);
    EXPECT_EQ(untitled->taskbarItem("Preview", mac.workspace).title, "Preview");
}

TEST_F(QuickLook, APanelBehindAnotherWindowIsFoundAsNotInFront) {
    const auto panel = openPanel();
    // A floating palette of the Finder stands in front of it.
    mac.desktop.openWindow(finder, window("Inspector", Rect(0, 0, 300, 500), 3, "AXFloatingWindow"));
    const auto found = current();
    EXPECT_EQ(found, (QuickLookPanel{service, "report.pdf", false, number(panel)}));
    EXPECT_FALSE(found->taskbarItem("Preview", mac.workspace).isActive);

    // Without the service's panel, nothing.
    mac.desktop.closeWindow(panel);
    EXPECT_EQ(current(), std::nullopt);
}

TEST_F(QuickLook, WindowsThatDoNotCountInFrontArePassedOver) {
    const auto panel = openPanel();
    const Rect big(0, 0, 500, 500);
    struct Case {
        const char* what;
        Dictionary front;
        bool passedOver;
    };
    auto with = [](Dictionary d, const char* key, platform::PropertyValue value) {
        d[key] = std::move(value);
        return d;
    };
    const auto base = entry(finder, "Finder", big, 3);
    const Case cases[] = {
        {"this program's own window", entry(mac.processInfo.pid, "Tamsel", big, 3), true},
        {"99 pt wide", entry(finder, "Finder", Rect(0, 0, 99, 500), 3), true},
        {"99 pt high", entry(finder, "Finder", Rect(0, 0, 500, 99), 3), true},
        {"alpha 0.01", with(base, Key::alpha, 0.01), true},
        {"no alpha", [&] { auto d = base; d.erase(Key::alpha); return d; }(), true},
        {"no owner name", [&] { auto d = base; d.erase(Key::ownerName); return d; }(), true},
        {"layer 1000", entry(finder, "Finder", big, 1000), true},
        {"100 × 100, alpha 0.02", with(entry(finder, "Finder", Rect(0, 0, 100, 100), 3), Key::alpha, 0.02), false},
        {"layer 999", entry(finder, "Finder", big, 999), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mac.desktop.clearWindowEntries();
        mac.desktop.injectWindowEntry({c.front});
        EXPECT_EQ(current(), (QuickLookPanel{service, "report.pdf", c.passedOver, number(panel)}));
    }
}

TEST_F(QuickLook, AnOrdinaryApplicationsFloatingPanelIsConfirmedThroughAccessibility) {
    // The service's panel waits behind. The Finder's own panel is listed at the floating
    // layer; its accessibility window (on another Space here, so that only the list entry
    // stands for it) has the subrole "Quick Look" and a width that may differ a little.
    const auto servicePanel = openPanel("behind.pdf");
    mac.desktop.setSpaceCount(2);
    struct Case {
        double widthOff;
        bool trusted;
        bool confirmed;
    };
    const Case cases[] = {{0, true, true}, {3.9, true, true}, {-3.9, true, true}, {4.0, true, false},
                          {-4.0, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.widthOff) + (c.trusted ? " trusted" : " untrusted"));
        auto own = window("Quick Look", Rect(50, 50, 640 + c.widthOff, 480), 3, "Quick Look");
        own.space = 2;
        const auto serial = mac.desktop.openWindow(finder, own);
        mac.accessibility.setTrusted(c.trusted);
        auto listed = entry(finder, "Finder", Rect(50, 50, 640, 480), 3);
        listed[Key::number] = 9001;
        listed[Key::name] = "notes.txt";
        mac.desktop.clearWindowEntries();
        mac.desktop.injectWindowEntry({listed});

        const auto found = current();
        if (c.confirmed)
            EXPECT_EQ(found, (QuickLookPanel{finder, std::nullopt, true, 9001}));
        else
            EXPECT_EQ(found, (QuickLookPanel{service, "behind.pdf", false, number(servicePanel)}));
        mac.desktop.closeWindow(serial);
    }

    // Another subrole is no panel.
    mac.accessibility.setTrusted(true);
    auto palette = window("Palette", Rect(50, 50, 640, 480), 3, "AXFloatingWindow");
    palette.space = 2;
    mac.desktop.openWindow(finder, palette);
    EXPECT_EQ(current()->processID, service);
}

TEST_F(QuickLook, PanelsBehindAreReadFromTheirEntriesAsTheyStand) {
    // The entry behind needs no alpha, and a missing window number reads as 0; only the first
    // entry after the front window that qualifies counts.
    auto behind = entry(service, "qlmanage", Rect(0, 0, 400, 300));
    behind.erase(Key::alpha);
    behind[Key::name] = "";
    const auto front = entry(finder, "Finder", Rect(0, 0, 300, 300));
    const auto list = read({front, entry(service, "qlmanage", Rect(0, 0, 99, 300)), behind,
                            entry(service, "qlmanage", Rect(0, 0, 500, 500))});
    EXPECT_EQ(QuickLookPanel::panelBehind(list[0], list), (QuickLookPanel{service, std::nullopt, false, 0}));

    // Everything up to the entry with the front window's number is skipped.
    auto numbered = front;
    numbered[Key::number] = 7;
    auto before = entry(service, "qlmanage", Rect(0, 0, 400, 300));
    before[Key::number] = 1;
    auto after = before;
    after[Key::number] = 2;
    const auto front7 = read({numbered})[0];
    EXPECT_EQ(QuickLookPanel::panelBehind(front7, read({before, before, numbered, after}))->windowNumber, 2);
    EXPECT_EQ(QuickLookPanel::panelBehind(front7, read({before, numbered})), std::nullopt);
}

TEST_F(QuickLook, AFrontEntryWithAnOwnerThatIsNotAWholeNumberIsNoPanel) {
    // A panel entry in front of the service's own panel, owned by a process id of 500.5.
    const auto panel = openPanel();
    auto odd = entry(service, "QuickLookUIService", Rect(0, 0, 500, 500), 3);
    odd[Key::ownerPID] = 500.5;
    odd[Key::name] = "odd.pdf";
    mac.desktop.injectWindowEntry({odd});
    EXPECT_EQ(current(), (QuickLookPanel{service, "report.pdf", true, number(panel)}));
}
