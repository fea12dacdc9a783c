/*
 * Drives the hidden icons popup on a simulated Mac and checks what it lists, when it opens and
 * closes, and what it reports outward. The fixture gives one accessory application four menu bar
 * items and lets the reader collect them, so the listed ids come from a full read; pinning goes
 * through the settings store. The popup gets its panel from a factory, which here hands out a
 * recorder, so frames and visibility can be checked without a window. The reader has to be started
 * and settled before the entries are asked for, which the constructor does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/LaunchHelpers.h"
#include "app/tray/HiddenIconsPopup.h"
#include "app/tray/MenuBarExtras.h"
#include "core/ScreenGeometry.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// A panel that keeps what it is told.
struct RecordedSurface : HiddenIconsSurface {
    bool visible = false;
    Rect frame;
    bool isVisible() const override { return visible; }
    void orderFrontRegardless() override { visible = true; }
    void orderOut() override { visible = false; }
    void setFrame(const Rect& f) override { frame = f; }
    Size fittingSize() override { return {80, 50}; }
};

// A bottom bar on the simulated display whose chevron reported its frame.
struct ChevronBar : test::InertBar {
    Rect chevron{1200, 4, 24, 40};
    // Only the hidden icons chevron has a frame; every other target yields nothing, as if it were
    // not laid out.
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        if (target == HitTarget::plain(HitTarget::Kind::hiddenIcons)) return chevron;
        return std::nullopt;
    }
};

sim::SimMenuBarExtra popupItem(double x, std::optional<std::string> identifier) {
    sim::SimMenuBarExtra e;
    e.identifier = std::move(identifier);
    e.frame = Rect(x, 0, 24, 24);
    return e;
}

struct Popup : test::SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    MenuBarExtras extras{mac.platform(), diagnostics};
    // Not owned: it points into the panel the popup holds and stays null until the factory runs.
    // It is declared before the popup so that its null initialiser cannot overwrite what the
    // factory stores.
    RecordedSurface* surface = nullptr;
    HiddenIconsPopup popup{mac.platform(), store, extras, [this](HiddenIconsPopup&) {
                               auto made = std::make_unique<RecordedSurface>();
                               // The address is taken before the return, because ownership moves
                               // to the popup there and the local pointer is left empty.
                               surface = made.get();
                               return made;
                           }};
    ChevronBar bar;

    Popup() {
        bar.info.screen = mac.desktop.screens().front();
        sim::SimApp sync = test::app(20, "Sync");
        sync.policy = platform::ActivationPolicy::accessory;
        sync.menuBarExtras = std::vector{popupItem(1100, "sync.a"), popupItem(1130, "sync.wifi"), popupItem(1160, "sync.b"),
                                         popupItem(1190, "sync.c")};
        addApp(sync);
        extras.start();
        settle();
    }
    std::vector<std::string> ids() {
        std::vector<std::string> result;
        for (const auto& e : popup.entries()) result.push_back(e.id);
        return result;
    }
    void pin(const std::string& id) {
        // Settings are changed by taking a copy, editing it and storing it whole. The id must have
        // the form the reader builds, the bundle identifier and the item's identifier joined by a
        // bar.
        TaskbarSettings s = store.settings();
        s.trayPinnedExtras.push_back(id);
        store.setSettings(s);
    }
};

TEST_F(Popup, ListsTheUnpinnedItemsTheTrayWouldShowThenTheCompanionApplications) {
    // Of the four items a, wifi, b and c, pinning removes b and the popup itself leaves out wifi,
    // so a and c remain in their left-to-right order.
    pin("com.example.Sync|sync.b");
    EXPECT_EQ(ids(), (std::vector<std::string>{"com.example.Sync|sync.a", "com.example.Sync|sync.c"}))
        << "the Wi-Fi item gives way to quick settings; the pinned one stands in the tray";

    sim::InstalledApp companion;
    companion.bundleID = companionAudioUtilityID;
    companion.name = "Kit";
    companion.path = "/Applications/Kit.app";
    mac.desktop.install(companion);
    // Nothing is settled between the installation and this call, so a companion application has to
    // show up the next time the entries are asked for.
    const auto entries = popup.entries();
    // Stops the test here if the companion is missing, since the checks below index the third
    // entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].id, companionAudioUtilityID);
    EXPECT_EQ(entries[2].kind, HiddenIconsModel::Entry::Kind::tamselApp);
    EXPECT_EQ(entries[2].image,
              (MenuBarExtraImage::Image{platform::Image{platform::Image::Kind::fileIcon, "/Applications/Kit.app"}}));
    EXPECT_FALSE(entries[2].isTemplate);
}

TEST_F(Popup, PinningAnItemTakesItOutOfTheGrid) {
    int changes = 0;
    const auto counted = popup.contentChanged.connect([&] { ++changes; });
    pin("com.example.Sync|sync.a");
    // Only a lower bound, so the popup may signal more than once for a single settings change.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"com.example.Sync|sync.b", "com.example.Sync|sync.c"}));
}

TEST_F(Popup, OpensAgainstTheChevronAndAClickOnItAgainCloses) {
    popup.show(bar);
    ASSERT_TRUE(popup.isVisible());
    // The expected frame comes from the same geometry helper, fed with the recorder's 80 by 50
    // size and the chevron's rectangle. This checks which inputs the popup passes on, not the
    // placement arithmetic.
    EXPECT_EQ(surface->frame, ScreenGeometry::popupFrame({80, 50}, bar.chevron, PopupAlignment::center(),
                                                         TaskbarEdge::bottom, bar.panelFrame(),
                                                         bar.info.screen.visibleFrame, 8, 6));
    popup.model.hoveredID.set("com.example.Sync|sync.a");
    popup.show(bar);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.model.hoveredID.get(), std::nullopt) << "closing clears the hover";
}

TEST_F(Popup, AClickInAnotherApplicationClosesIt) {
    addApp(30, "Other", {test::window("Doc", Rect(100, 100, 400, 300))});
    // Counted before opening, so that monitors installed by others do not matter; the popup must
    // add one and take exactly that one away again.
    const size_t monitors = mac.events.monitorCount();
    popup.show(bar);
    EXPECT_EQ(mac.events.monitorCount(), monitors + 1);
    // The point lies inside the other application's window, which spans 100 to 500 across and 100
    // to 400 down. The popup hears of the click only once the event is delivered.
    mac.events.click({200, 200});
    deliver();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mac.events.monitorCount(), monitors);
}

TEST_F(Popup, TheRightClickMenuIsTheHoveredEntrysOnly) {
    std::vector<std::string> asked;
    popup.menuForEntry = [&](const std::string& id) {
        asked.push_back(id);
        // An empty menu inside the optional still counts as a menu, which is why the checks below
        // are true.
        return std::optional<platform::Menu>(platform::Menu{});
    };
    EXPECT_FALSE(popup.contextMenuForHovered()) << "nothing hovered";
    popup.model.hoveredID.set("com.example.Sync|sync.c");
    EXPECT_TRUE(popup.contextMenuForHovered());
    EXPECT_EQ(asked, (std::vector<std::string>{"com.example.Sync|sync.c"}));
    // The panel's own right-click hook must lead to the same menu. It comes after the check of the
    // asked ids, because it may ask for the menu again and lengthen that list.
    EXPECT_TRUE(surface->menuForRightClick());
}

TEST_F(Popup, AChoiceReportsWhetherItIsACompanionApplication) {
    std::vector<std::pair<std::string, bool>> chosen;
    popup.onSelect = [&](const std::string& id, bool isApplication) { chosen.emplace_back(id, isApplication); };
    // The model's callback is called directly, as a choice in the grid would. The popup turns the
    // entry's kind into the flag: extra gives false, tamselApp gives true.
    popup.model.onSelect({"com.example.Sync|sync.a", HiddenIconsModel::Entry::Kind::extra, "A", {}, false});
    popup.model.onSelect({companionFileManagerID, HiddenIconsModel::Entry::Kind::tamselApp, "Explorer", {}, false});
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, bool>>{{"com.example.Sync|sync.a", false},
                                                                  {companionFileManagerID, true}}));
}

}  // namespace
