/*
 * Checks a single taskbar controller against a simulated Mac: the panel it creates, where that
 * panel stands, and what reaches its delegate. Each test builds the controller from the platform,
 * a display description and the settings store, with no coordinator in between. Settings are
 * therefore written to the store first and put into effect by a direct call such as applyFrame or
 * applyCollectionBehavior. Results are read back from the panel and from the model that the
 * controller publishes.
 */
#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/TaskbarBarController.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// Writes down every call, as "operation target".
class RecordingDelegate final : public TaskbarBarDelegate {
public:
    // The context menu and drag methods return without writing here, so an empty list does not
    // prove that they were not called.
    std::vector<std::string> calls;

    std::optional<platform::MenuAppearance> menuAppearance() override {
        calls.push_back("menuAppearance");
        return std::nullopt;
    }
    void activate(TaskbarBarController&, const HitTarget& target, uint64_t flags) override {
        // The kind goes in as its enum number: "activate app:a 2 0" means kind 2 with no flags,
        // and reordering HitTarget::Kind would change the expected text.
        calls.push_back("activate " + target.id + " " + std::to_string(static_cast<int>(target.kind)) + " " +
                        std::to_string(flags));
    }
    void openNewWindow(const TaskbarItem& item) override { calls.push_back("openNewWindow " + item.id); }
    void closePopups() override { calls.push_back("closePopups"); }
    bool isAnyPopupVisible() override { return false; }
    void hoverChanged(TaskbarBarController&, const std::optional<HitTarget>&) override { calls.push_back("hover"); }
    std::optional<platform::Menu> contextMenu(TaskbarBarController&, const std::optional<HitTarget>&) override {
        return std::nullopt;
    }
    void pinDraggedButton(TaskbarBarController&, const std::string&, int) override {}
    void commitButtonDrag(const std::string&, const std::vector<TaskbarItem>&) override {}
    void taskbarDraggedToEdge(TaskbarEdge) override {}
    void dragHoverActivate(const std::string&) override {}
    void openDroppedFiles(const std::vector<std::string>&, const std::string&) override {}
    void pinDroppedApps(const std::vector<std::string>&, int) override {}
};

class BarController : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget; the panels are made in the test
    // bodies, after this has run.
    BarController() { qtTestApp(); }

    void setEdge(TaskbarEdge edge) {
        auto s = store.settings();
        s.edge = edge;
        store.setSettings(s);
    }
    DisplayInfo primaryDisplay() {
        return *DisplayInfo::make(0, mac.screens.screens().front(), 900, mac.windowServer);
    }

    // Declared first because the diagnostics and the store are built from its platform; it is also
    // destroyed last.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
};

TEST_F(BarController, PanelIsAFloatingNonActivatingBorderlessPanel) {
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    const TamselPanel& panel = bar.panel();
    EXPECT_EQ(bar.model.displayID, primaryDisplay().area.id);
    EXPECT_TRUE(bar.model.isMainBar.get());
    EXPECT_EQ(panel.level, 3);
    EXPECT_TRUE(panel.isFloatingPanel);
    EXPECT_FALSE(panel.hidesOnDeactivate || panel.isOpaque || panel.hasShadow || panel.isMovable ||
                 panel.isReleasedWhenClosed);
    EXPECT_FALSE(panel.canBecomeMainWindow());
    EXPECT_FALSE(panel.canBecomeKeyWindow());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel.accessibleName().toStdString(), "Taskbar");
}

TEST_F(BarController, CollectionBehaviourFollowsPinToDesktopsOnTheSamePanel) {
    ASSERT_TRUE(store.settings().pinToDesktops);
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    const TamselPanel* panel = &bar.panel();
    EXPECT_EQ(panel->collectionBehavior(), 0x50u);

    auto s = store.settings();
    s.pinToDesktops = false;
    store.setSettings(s);
    // The new setting changes only the lowest bit, 0x50 to 0x51, and the panel must stay the same
    // object, which the address comparison below checks.
    bar.applyCollectionBehavior();
    EXPECT_EQ(bar.panel().collectionBehavior(), 0x51u);
    EXPECT_EQ(&bar.panel(), panel);

    s.pinToDesktops = true;
    store.setSettings(s);
    bar.applyCollectionBehavior();
    EXPECT_EQ(bar.panel().collectionBehavior(), 0x50u);
}

TEST_F(BarController, AppliedFrameStandsOnTheEdgeAndPublishesTheWidth) {
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    const Rect visible = bar.display.area.visibleFrame;  // top-left origin
    // Panel frames count y from the bottom of the 900-point screen. If the visible area ended 830
    // points from the top, this would be 70, and the widget's top would be 830 - 48 = 782, the
    // same as 900 - 70 - 48.
    const double dockTop = 900 - visible.maxY();

    bar.applyFrame(false);
    ASSERT_GE(dockTop, 12) << "the simulated Mac shows its Dock at the bottom";
    EXPECT_EQ(bar.panel().frame(), Rect(0, dockTop, 1440, 48));
    EXPECT_EQ(bar.panel().geometry(), QRect(0, static_cast<int>(visible.maxY()) - 48, 1440, 48))
        << "the widget stands in top-left coordinates";
    EXPECT_EQ(bar.model.width.get(), 1440);
    EXPECT_FALSE(bar.model.isVertical);

    setEdge(TaskbarEdge::left);
    bar.applyFrame(false);
    EXPECT_EQ(bar.panel().frame(), Rect(0, dockTop, 80, visible.height()));
    EXPECT_EQ(bar.model.width.get(), 80);
    EXPECT_TRUE(bar.model.isVertical);

    // Hiding shifts the left bar by 78 of its 80 points, so a strip 2 points wide stays on the
    // screen.
    bar.isHiddenByAutoHide = true;
    bar.applyFrame(false);
    EXPECT_EQ(bar.panel().frame(), Rect(-78, dockTop, 80, visible.height()));
}

TEST_F(BarController, FrameChangesAreImmediateWhenMotionIsReduced) {
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    bar.applyFrame(true);
    EXPECT_TRUE(bar.panel().isAnimating());
    // A frame applied without animation also ends the one still running, so the checks below start
    // from a panel at rest.
    bar.applyFrame(false);
    EXPECT_FALSE(bar.panel().isAnimating());

    mac.appearance.motionReduced = true;
    bar.applyFrame(true);
    EXPECT_FALSE(bar.panel().isAnimating()) << "the system's option";

    // The system's option goes back off so that the setting alone accounts for the last result.
    mac.appearance.motionReduced = false;
    auto s = store.settings();
    s.reduceMotion = true;
    store.setSettings(s);
    bar.applyFrame(true);
    EXPECT_FALSE(bar.panel().isAnimating()) << "the setting";
}

TEST_F(BarController, MenuBarPushMovesOnlyAShownTopBar) {
    setEdge(TaskbarEdge::top);
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    bar.applyFrame(false);
    // Every push is measured from this unpushed frame and they do not add up: 24 and later 10 give
    // -10, not -34.
    const Rect band = bar.panel().frame();

    bar.applyMenuBarOffset(24);
    EXPECT_EQ(bar.panel().frame(), band.offsetBy(0, -24));
    // Half a point more than the stored push is too small a change: both the stored value and the
    // frame stay at 24.
    bar.applyMenuBarOffset(24.5);
    EXPECT_EQ(bar.menuBarPush, 24);
    EXPECT_EQ(bar.panel().frame(), band.offsetBy(0, -24));

    bar.isHiddenForFullScreen = true;
    bar.applyMenuBarOffset(0);
    EXPECT_EQ(bar.menuBarPush, 0) << "stored while hidden";
    EXPECT_EQ(bar.panel().frame(), band.offsetBy(0, -24)) << "but the panel stays";
    bar.isHiddenForFullScreen = false;
    bar.applyMenuBarOffset(10);
    EXPECT_EQ(bar.panel().frame(), band.offsetBy(0, -10));
    EXPECT_EQ(bar.model.width.get(), 1440);

    bar.applyFrame(false);
    EXPECT_EQ(bar.panel().frame(), band.offsetBy(0, -10)) << "the next frame keeps the push";

    setEdge(TaskbarEdge::bottom);
    // The push stored before this was 10, so the 0 shows that it is cleared and not merely left
    // unchanged.
    bar.applyMenuBarOffset(30);
    EXPECT_EQ(bar.menuBarPush, 0) << "a bottom bar drops its push";
}

TEST_F(BarController, ScreenFrameOfAReportedPart) {
    TaskbarBarController bar(mac.platform(), primaryDisplay(), true, store);
    EXPECT_EQ(bar.screenFrame(HitTarget::plain(HitTarget::Kind::clock)), std::nullopt) << "not laid out yet";
    bar.applyFrame(false);
    const Rect panel = bar.panel().frame();

    // Parts report frames from the top of the bar: y 4 plus height 40 puts the lower edge 44 below
    // the panel's top, hence maxY - 44 on the screen.
    bar.model.frames[HitTarget::plain(HitTarget::Kind::clock)] = Rect(1300, 4, 80, 40);
    EXPECT_EQ(bar.screenFrame(HitTarget::plain(HitTarget::Kind::clock)),
              Rect(1300, panel.maxY() - 44, 80, 40));
    EXPECT_EQ(bar.screenFrame(HitTarget::item("app:x")), std::nullopt);
}

TEST_F(BarController, ModelActivationReachesTheDelegateWhileBothExist) {
    auto bar = std::make_unique<TaskbarBarController>(mac.platform(), primaryDisplay(), true, store);
    // This copy of the callback outlives the controller, so it can be called after the reset
    // below. The delegate still exists then, and its unchanged call count shows that nothing is
    // forwarded once the controller is gone.
    auto activate = bar->model.onActivate;
    activate(HitTarget::item("app:a"));  // no delegate yet: nothing, no crash

    auto delegate = std::make_shared<RecordingDelegate>();
    bar->delegate = delegate;
    activate(HitTarget::item("app:a"));
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"activate app:a 2 0"});

    bar.reset();
    activate(HitTarget::item("app:a"));
    EXPECT_EQ(delegate->calls.size(), 1u);
}

}  // namespace
}  // namespace tamsel
