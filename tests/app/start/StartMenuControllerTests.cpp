/*
 * Drives the Start menu controller with a bar and a panel that only record what is asked of them,
 * on a simulated Mac whose clock, pointer and displays the tests set. An opening goes from the
 * controller through the placement rules to the panel, which keeps the final frame and, for a
 * slide, its starting frame. Closing runs through the panel's order-out, which reports the loss of
 * key status back to the controller while it is still hiding. The menu shares its query with the
 * search model, so the tests look at both sides.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/start/StartMenuPlacement.h"
#include "app/tracking/AppCatalog.h"
#include "platform/sim/SimMac.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using Kind = HitTarget::Kind;

// A bar on a 1512 x 982 screen whose Start button is where the test puts it.
struct StartBar : InertBar {
    Rect bar{0, 0, 1512, 48};
    // Empty means that the bar knows no frame for the button.
    std::optional<Rect> start;
    int reveals = 0;
    StartBar() {
        info.screen.frame = {0, 0, 1512, 982};
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
    void revealFromAutoHide() override { ++reveals; }
    Rect barFrame() const override { return bar; }
    Rect panelFrame() const override { return bar; }
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        return target.kind == Kind::start ? start : std::nullopt;
    }
};

// The panel as a record of what the controller asked of it.
struct RecordingStartPanel : StartMenuSurface {
    // The controller takes the menu's size from here, so 560 x 620 runs through the expected
    // frames below.
    Size size{560, 620};
    bool visible = false;
    // Set by a slide and cleared by an immediate showing, so a panel used again never reports the
    // start of an earlier slide.
    std::optional<Rect> from;
    Rect frame;
    double duration = 0;
    int orderOuts = 0;
    bool isVisible() const override { return visible; }
    Size fittingSize() override { return size; }
    void showAt(const Rect& f) override {
        from.reset();
        frame = f;
        visible = true;
    }
    void slideIn(const Rect& start, const Rect& f, double d) override {
        from = start;
        frame = f;
        duration = d;
        visible = true;
    }
    void orderOut() override {
        // A key panel resigns as it goes, as a panel does.
        const bool was = visible;
        // Visibility is cleared before the callback runs. The controller may hide again from
        // inside it, and must then find the panel already gone; a nested order-out would not
        // report a second resignation.
        visible = false;
        ++orderOuts;
        if (was && onResignKey) onResignKey();
    }
};

struct StartMenuTest : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel search{mac.platform(), store, catalog, icons};
    int trims = 0;
    // Not owned: the factory below hands the panel to the controller and keeps this pointer for
    // the checks. It is null until the factory has run, and is declared before the controller so
    // that it is initialised before the factory can set it.
    RecordingStartPanel* panel = nullptr;
    StartMenuController menu{mac.platform(), store, search, catalog, [this] { ++trims; }, [this](StartMenuModel&) {
                                 auto made = std::make_unique<RecordingStartPanel>();
                                 panel = made.get();
                                 return made;
                             }};
    StartBar bar;

    void setBar(TaskbarEdge edge, TaskbarAlignment alignment, bool reduceMotion = false) {
        // Starts from the current settings, so only these three values change.
        TaskbarSettings s = store.settings();
        s.edge = edge;
        s.alignment = alignment;
        s.reduceMotion = reduceMotion;
        store.setSettings(s);
    }
};

TEST_F(StartMenuTest, AgainstABarTheMenuLinesUpWithTheStartButtonOrCentresOnTheBar) {
    struct Case {
        const char* name;
        TaskbarEdge edge;
        TaskbarAlignment alignment;
        Rect bar;
        std::optional<Rect> start;
        Rect expected;
    };
    // Coordinates grow upwards. Above the bottom bar y is 48 + 8 = 56; below the top bar it is 910
    // - 8 - 620 = 282. Centring gives (1512 - 560) / 2 = 476. At the sides the menu's top meets
    // the button's top, 840 - 620 = 220, even with centred alignment, and the right bar gives x =
    // 1464 - 8 - 560 = 896. The last two cases are held 6 points inside the screen: 0 becomes 6,
    // and 1300 becomes 1512 - 560 - 6 = 946.
    const Case cases[] = {
        {"bottom, leading: the button's left edge, 8 pt above", TaskbarEdge::bottom, TaskbarAlignment::leading,
         {0, 0, 1512, 48}, Rect{100, 4, 40, 40}, {100, 56, 560, 620}},
        {"bottom, centred: centred on the bar", TaskbarEdge::bottom, TaskbarAlignment::center, {0, 0, 1512, 48},
         Rect{600, 4, 40, 40}, {476, 56, 560, 620}},
        {"top, leading: 8 pt below", TaskbarEdge::top, TaskbarAlignment::leading, {0, 910, 1512, 48},
         Rect{100, 914, 40, 40}, {100, 282, 560, 620}},
        {"left, centred: the button's top, 8 pt right", TaskbarEdge::left, TaskbarAlignment::center,
         {0, 0, 48, 958}, Rect{4, 800, 40, 40}, {56, 220, 560, 620}},
        {"right: 8 pt left", TaskbarEdge::right, TaskbarAlignment::leading, {1464, 0, 48, 958},
         Rect{1468, 800, 40, 40}, {896, 220, 560, 620}},
        {"no button frame: the whole bar", TaskbarEdge::bottom, TaskbarAlignment::leading, {0, 0, 1512, 48},
         std::nullopt, {6, 56, 560, 620}},
        {"past the end: 6 pt inside", TaskbarEdge::bottom, TaskbarAlignment::leading, {0, 0, 1512, 48},
         Rect{1300, 4, 40, 40}, {946, 56, 560, 620}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBar(c.edge, c.alignment, true);
        bar.bar = c.bar;
        bar.start = c.start;
        menu.show(bar);
        EXPECT_EQ(panel->frame, c.expected);
        // Closed before the next case, so each one is a new opening with the changed bar.
        menu.hide();
    }
}

TEST_F(StartMenuTest, TheCentredMenuShrinksToTheVisibleAreaAndStandsALittleHigh) {
    // The width fits and is centred, (1000 - 640) / 2 = 180. The height of 720 does not fit and is
    // cut to the area's 700 less 40.
    EXPECT_EQ(StartMenuPlacement::centredFrame({640, 720}, Rect{0, 0, 1000, 700}), (Rect{180, 48, 640, 660}));
    // The display's own origin counts: x is 1512 + (2560 - 560) / 2 = 2512. The exact middle would
    // put y at 398, so the menu stands 57 points higher.
    EXPECT_EQ(StartMenuPlacement::centredFrame({560, 620}, Rect{1512, 0, 2560, 1416}),
              (Rect{2512, 455, 560, 620}))
        << "whole points on a display of its own";
    // The menu's size serves as the area as well, and the same 40 points come off both sides,
    // giving 520 x 580.
    EXPECT_EQ(StartMenuPlacement::centredFrame({560, 620}, std::nullopt), (Rect{20, 45, 520, 580}))
        << "without any screen, the menu's own size at the origin";
}

TEST_F(StartMenuTest, TheToggleOpensOnTheDisplayUnderThePointerClosesAndIsNotReopenedAtOnce) {
    sim::Scenario s;
    sim::SimDisplay main, side;
    main.id = 1;
    main.frame = {0, 0, 1512, 982};
    side.id = 2;
    side.frame = {1512, 0, 2560, 1440};
    s.displays = {main, side};
    mac.load(s);
    const auto screens = mac.screens.screens();
    ASSERT_EQ(screens.size(), 2u);
    // The second display starts at x = 1512, so this point lies on it.
    mac.events.setPointer({2000, 500});
    setBar(TaskbarEdge::left, TaskbarAlignment::leading);

    menu.toggle();
    ASSERT_TRUE(menu.isVisible());
    const Rect expected = StartMenuPlacement::centredFrame({560, 620}, screens[1].visibleFrame);
    EXPECT_EQ(panel->frame, expected);
    EXPECT_EQ(panel->from, expected.offsetBy(0, -24)) << "the toggle always slides up, whatever the bar's edge";

    mac.loop.advance(1);
    menu.toggle();
    EXPECT_FALSE(menu.isVisible());
    // The clock since the closing now reads 0.2 s, and the toggle is refused.
    mac.loop.advance(0.2);
    menu.toggle();
    EXPECT_FALSE(menu.isVisible()) << "within 0.25 s of the closing";
    // That makes 0.3 s since the closing. The refused toggle did not restart the wait, or only 0.1
    // s would have passed and this one would be refused too.
    mac.loop.advance(0.1);
    menu.toggle();
    EXPECT_TRUE(menu.isVisible());

    // The pointer off every screen: the main one.
    menu.hide();
    // Gets past the wait after closing, so that only the pointer matters for the next toggle.
    mac.loop.advance(1);
    mac.events.setPointer({-500, -500});
    menu.toggle();
    EXPECT_EQ(panel->frame, StartMenuPlacement::centredFrame({560, 620}, screens[0].visibleFrame));
}

TEST_F(StartMenuTest, TheMenuSlidesInFromItsBarsSideUnlessMotionIsReduced) {
    bar.start = Rect{100, 4, 40, 40};
    struct Case {
        const char* name;
        TaskbarEdge edge;
        bool setting, system;
        // Where the slide starts, relative to the final frame; empty when the menu should appear
        // without one.
        std::optional<Point> offset;
    };
    const Case cases[] = {
        {"bottom", TaskbarEdge::bottom, false, false, Point{0, -24}},
        {"top", TaskbarEdge::top, false, false, Point{0, 24}},
        {"left", TaskbarEdge::left, false, false, Point{-24, 0}},
        {"right", TaskbarEdge::right, false, false, Point{24, 0}},
        {"the setting", TaskbarEdge::bottom, true, false, std::nullopt},
        {"the system", TaskbarEdge::bottom, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBar(c.edge, TaskbarAlignment::leading, c.setting);
        mac.appearance.motionReduced = c.system;
        // Calls the last step of an opening directly with a fixed frame, so no placement is
        // involved. The system's preference is not passed in: in the last case the argument is
        // false and the controller still has to leave out the slide.
        menu.present({300, 300, 560, 620}, c.edge, c.setting);
        EXPECT_EQ(panel->frame, (Rect{300, 300, 560, 620}));
        if (c.offset) {
            EXPECT_EQ(panel->from, (Rect{300 + c.offset->x, 300 + c.offset->y, 560, 620}));
            EXPECT_DOUBLE_EQ(panel->duration, 0.16);
        } else {
            EXPECT_FALSE(panel->from) << "at once";
        }
        menu.hide();
    }
}

TEST_F(StartMenuTest, EachOpeningStartsAFreshFocusedMenuAndBringsAnAutoHiddenBarBack) {
    // The model is filled with leftovers before the first opening, to show which of them an
    // opening clears and which it keeps.
    StartMenuModel& model = menu.model();
    model.setQuery("cal");
    model.showAllApps.set(true);
    model.renamingGroup.set(Uuid::random());
    model.groupName.set("Work");
    const int token = model.focusToken.get();

    menu.show(bar);
    EXPECT_TRUE(model.isActive.get());
    EXPECT_EQ(model.query(), "");
    EXPECT_EQ(search.query(), "") << "the shared search follows";
    EXPECT_FALSE(model.showAllApps.get());
    EXPECT_FALSE(model.renamingGroup.get());
    EXPECT_EQ(model.groupName.get(), "Work") << "the name field's text is left";
    // The token is a counter, not a flag, so the view sees a change even when two openings follow
    // each other.
    EXPECT_EQ(model.focusToken.get(), token + 1);
    EXPECT_EQ(bar.reveals, 1);
    EXPECT_TRUE(catalog.isScanning()) << "the first opening scans the catalogue";
    menu.hide();

    menu.show(bar);
    EXPECT_EQ(model.focusToken.get(), token + 2) << "every opening asks for the focus again";
}

TEST_F(StartMenuTest, HidingRecordsTheTimeDropsTheContentAndAsksForATrimOnlyWhenShown) {
    EXPECT_FALSE(menu.hiddenAt()) << "the first opening is never refused";
    // Hiding a menu that was never shown must leave no time behind, or the first toggle could fall
    // within the wait.
    menu.hide();
    EXPECT_EQ(trims, 0);
    EXPECT_FALSE(menu.hiddenAt());

    menu.show(bar);
    mac.loop.advance(2);
    menu.hide();
    EXPECT_EQ(menu.hiddenAt(), mac.loop.uptime());
    EXPECT_FALSE(menu.model().isActive.get());
    EXPECT_EQ(trims, 1) << "the resign while ordering out asks no second time";
    EXPECT_EQ(panel->orderOuts, 1);

    // Hidden already: nothing at all.
    menu.model().isActive.set(true);
    mac.loop.advance(1);
    menu.hide();
    // Still the time of the real closing, one second ago. Overwriting it would lengthen the wait
    // before the menu may open again. The active flag set by hand above also survives, which shows
    // that nothing ran.
    EXPECT_EQ(menu.hiddenAt(), mac.loop.uptime() - 1);
    EXPECT_EQ(trims, 1);
    EXPECT_TRUE(menu.model().isActive.get());

    // The panel resigning key closes the menu.
    menu.show(bar);
    // The resignation arrives first here and the hiding follows from it. Ordering out then reports
    // a second resignation, and the trim count still goes up by just one.
    panel->onResignKey();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(trims, 2);
}

TEST_F(StartMenuTest, TheTextFollowsIntoTheSharedSearchOnlyWhenItChanges) {
    StartMenuModel& model = menu.model();
    int changes = 0;
    auto counted = model.published.connect([&changes] { ++changes; });
    // A selection other than 0, so that the reset caused by new text can be seen.
    model.selection.set(2);
    changes = 0;
    model.setQuery("c");
    EXPECT_EQ(model.selection.get(), 0);
    EXPECT_EQ(search.query(), "c");
    // The shared search keeps a selection of its own, and a change of text resets that one as
    // well, even when the text becomes empty.
    search.selection.set(1);
    model.setQuery("");
    EXPECT_EQ(search.query(), "");
    EXPECT_EQ(search.selection.get(), 0);

    model.selection.set(1);
    changes = 0;
    // The text is empty already, so this is no change: the selection stays and no observer is
    // told.
    model.setQuery("");
    EXPECT_EQ(model.selection.get(), 1) << "the same text resets nothing";
    EXPECT_EQ(changes, 0);

    // A text typed into the taskbar's search meanwhile stays there when the menu resets.
    search.setQuery("notes");
    // The menu's own text is already empty, so resetting it changes nothing and nothing is passed
    // on to the shared search.
    model.reset(true);
    EXPECT_EQ(search.query(), "notes");
}

}  // namespace
}  // namespace tamsel::test
