/*
 * Drives a taskbar controller on a simulated Mac and checks what pointer input does to it. Laying
 * out the bar reports a frame for each part into the model; the tests take points from those
 * frames, feed them to the controller directly or as Qt events, and compare the model's state and
 * the calls a recording delegate received. Points of the bar count y downwards from its top, while
 * panel and menu positions on the screen count y upwards. Other tests cover redrawing when shared
 * objects publish, the volume wheel, the border line and the accessible elements.
 */
#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/BarPartElement.h"
#include "app/taskbar/TaskbarBarController.h"
#include "app/taskbar/TaskbarHostingView.h"
#include "app/taskbar/TaskbarStatus.h"
#include "app/tracking/AccessibilityPermission.h"
#include "platform/Events.h"
#include "tests/app/taskbar/QtTestApp.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tamsel {
namespace {

using HK = HitTarget::Kind;

// Targets that carry an ID are written as that ID, such as "app:a", and others as the number of
// their kind. Expectations such as "contextMenu 6" for the clock therefore depend on the order of
// the enumeration.
std::string describe(const std::optional<HitTarget>& target) {
    if (!target) return "none";
    return target->carriesID() ? target->id : std::to_string(static_cast<int>(target->kind));
}

// Writes down every call, as "operation argument".
class RecordingDelegate final : public TaskbarBarDelegate {
public:
    // The order of the entries is part of what the tests check. The drag and drop callbacks below
    // have empty bodies and leave no entry.
    std::vector<std::string> calls;
    // This is what contextMenu() hands back; while it is unset, the controller has no menu to
    // show.
    std::optional<platform::Menu> menu;

    std::optional<platform::MenuAppearance> menuAppearance() override {
        calls.push_back("menuAppearance");
        return platform::MenuAppearance::darkAqua;
    }
    void activate(TaskbarBarController&, const HitTarget& target, uint64_t flags) override {
        calls.push_back("activate " + describe(target) + " " + std::to_string(flags));
    }
    void openNewWindow(const TaskbarItem& item) override { calls.push_back("openNewWindow " + item.id); }
    void closePopups() override { calls.push_back("closePopups"); }
    bool isAnyPopupVisible() override { return false; }
    void hoverChanged(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        calls.push_back("hover " + describe(target));
    }
    std::optional<platform::Menu> contextMenu(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        calls.push_back("contextMenu " + describe(target));
        return menu;
    }
    void pinDraggedButton(TaskbarBarController&, const std::string&, int) override {}
    void commitButtonDrag(const std::string&, const std::vector<TaskbarItem>&) override {}
    void taskbarDraggedToEdge(TaskbarEdge) override {}
    void dragHoverActivate(const std::string&) override {}
    void openDroppedFiles(const std::vector<std::string>&, const std::string&) override {}
    void pinDroppedApps(const std::vector<std::string>&, int) override {}
    void hideWindowList() override { calls.push_back("hideWindowList"); }
};

// The ID comes from appItemID(), which turns the key "a" into "app:a", the form the tests look up.
TaskbarItem app(const std::string& key) {
    TaskbarItem item;
    item.id = TaskbarItem::appItemID(key);
    item.appKey = key;
    item.title = key;
    item.isRunning = true;
    return item;
}

class BarPointer : public ::testing::Test {
protected:
    BarPointer() {
        // Qt needs its application object before any widget exists, so this call precedes the
        // controller, which brings a hosting view.
        qtTestApp();
        bar = std::make_unique<TaskbarBarController>(mac.platform(), primaryDisplay(), true, store);
        bar->delegate = delegate;
        bar->model.items.set({app("a"), app("b")});
        // The frames in the model come from a layout, so the fixture places the bar here, before
        // any test asks for a point.
        bar->applyFrame(false);
    }

    DisplayInfo primaryDisplay() { return *DisplayInfo::make(0, mac.screens.screens().front(), 900, mac.windowServer); }
    // Edits a copy of the current settings and stores it whole, so fields the change leaves alone
    // keep their values.
    void setSettings(const std::function<void(TaskbarSettings&)>& change) {
        auto s = store.settings();
        change(s);
        store.setSettings(s);
    }
    // The target must have a reported frame in the fixture's own bar. Points for a second
    // controller have to come from that controller's model.
    Point centre(const HitTarget& target) {
        const Rect r = bar->model.frames.at(target);
        return {r.midX(), r.midY()};
    }
    // A point of the bar no part covers.
    Point empty() { return {bar->model.frames.at(HitTarget::plain(HK::start)).minX() - 40, 24}; }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> takeCalls() { return std::exchange(delegate->calls, {}); }

    // The order of these members matters: diagnostics is built from mac, and store from both. The
    // bar comes last, so it is destroyed before the objects it was given.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<TaskbarBarController> bar;
};

TEST_F(BarPointer, FramesReportedAfterLayoutLandInTheModelAndHitTestFindsTheButton) {
    const HitFrames& frames = bar->model.frames;
    for (const auto& target : {HitTarget::plain(HK::start), HitTarget::plain(HK::search), HitTarget::item("app:a"),
                               HitTarget::item("app:b"), HitTarget::plain(HK::clock), HitTarget::plain(HK::showDesktop)})
        EXPECT_EQ(frames.count(target), 1u) << describe(target);
    EXPECT_EQ(bar->hostingView().geometry(), QRect(0, 0, 1440, 48)) << "the hosting view fills the panel";

    const Rect b = frames.at(HitTarget::item("app:b"));
    // Hit testing reads the same frames that the layout reported, so the centre of a frame must
    // lead back to its target.
    EXPECT_EQ(bar->model.hitTest({b.midX(), b.midY()}), HitTarget::item("app:b"));
    EXPECT_EQ(bar->model.hitTest(empty()), std::nullopt);
    EXPECT_TRUE(bar->screenFrame(HitTarget::item("app:b")));
    EXPECT_TRUE(bar->model.lastStartWidth && bar->model.lastTrayWidth) << "the fixed parts were measured";

    // A button that goes loses its frame with the next report.
    bar->model.items.set({app("a")});
    // No applyFrame() comes between, so setting the items must itself bring about the new layout
    // and its report.
    EXPECT_EQ(bar->model.frames.count(HitTarget::item("app:b")), 0u);
}

TEST_F(BarPointer, ReleaseOnThePressedPartActivatesItWithTheReleaseModifiers) {
    const Point a = centre(HitTarget::item("app:a")), b = centre(HitTarget::item("app:b"));

    bar->pointerDown(a);
    EXPECT_EQ(bar->model.pressed.get(), HitTarget::item("app:a"));
    EXPECT_EQ(bar->pressStart, a);
    bar->pointerUp(a, platform::EventFlag::shift);
    // "hover none" comes from the press, which ends the hover even if nothing was hovered; the
    // release adds the activation. The flags are those given to pointerUp(): shift is 131072.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "activate app:a 131072"}));
    EXPECT_EQ(bar->model.pressed.get(), std::nullopt);
    EXPECT_EQ(bar->pressStart, std::nullopt);

    // Moving away before the release cancels the click.
    bar->pointerDown(a);
    bar->pointerUp(b, 0);
    bar->pointerDown(a);
    bar->pointerUp(empty(), 0);
    // One "hover none" for each of the two presses and no activation, whether the release falls on
    // another button or on the empty bar.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "hover none"}));

    // A press on the empty bar closes the popups at once; its release does nothing.
    bar->pointerDown(empty());
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"closePopups", "hover none"}));
    bar->pointerUp(empty(), 0);
    EXPECT_TRUE(takeCalls().empty());

    // A bar move or a button drag ends without activating.
    bar->pointerDown(a);
    // The flags are set by hand between press and release, in place of a real move or drag. The
    // release must clear them, or the next click would be taken for the end of a drag.
    bar->isMovingBar = true;
    bar->pointerUp(a, 0);
    EXPECT_FALSE(bar->isMovingBar);
    bar->pointerDown(a);
    bar->isDragging = true;
    bar->model.draggingID.set("app:a");
    bar->pointerUp(a, 0);
    EXPECT_FALSE(bar->isDragging);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "hover none"}));
}

TEST_F(BarPointer, HoverIsReportedOnlyWhenThePartUnderThePointerChanges) {
    const Rect a = bar->model.frames.at(HitTarget::item("app:a"));
    // Both points lie inside the same button, 1 point from its left and right ends, so the second
    // move reports nothing. The same holds for the two points of the empty bar below.
    bar->pointerMoved({a.minX() + 1, a.midY()});
    bar->pointerMoved({a.maxX() - 1, a.midY()});
    EXPECT_EQ(bar->model.hovered.get(), HitTarget::item("app:a"));
    bar->pointerMoved(empty());
    bar->pointerMoved({empty().x + 1, 24});
    EXPECT_EQ(bar->model.hovered.get(), std::nullopt);
    bar->pointerExited();
    bar->pointerExited();
    // The four moves give the first two entries. Each exit then reports "hover none" again,
    // although nothing was hovered any more: the filter on changes applies to moves, not to exits.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover app:a", "hover none", "hover none", "hover none"}));
}

TEST_F(BarPointer, WithoutADelegateTheBarStateStillChanges) {
    // Only the controller lets go of the delegate. The fixture still holds it, so its empty list
    // at the end shows that nothing reached it.
    bar->delegate.reset();
    const Point a = centre(HitTarget::item("app:a"));
    bar->pointerMoved(a);
    bar->pointerDown(a);
    EXPECT_EQ(bar->model.hovered.get(), HitTarget::item("app:a"));
    EXPECT_EQ(bar->model.pressed.get(), HitTarget::item("app:a"));
    bar->pointerUp(a, 0);
    EXPECT_EQ(bar->model.pressed.get(), std::nullopt);
    // The menu's content comes from the delegate, so without one there is no menu.
    EXPECT_FALSE(bar->contextMenu(a));
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(BarPointer, QtMouseEventsReachTheControllerAtPointsOfTheBar) {
    TaskbarHostingView& view = bar->hostingView();
    const Point a = centre(HitTarget::item("app:a"));
    const QPointF at(a.x, a.y);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        // As Qt does, a release no longer lists its button among those held down. sendEvent()
        // delivers at once, so the calls can be checked right after it.
        QMouseEvent event(type, at, view.mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          modifiers);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    // Qt's Control and Alt modifiers arrive as the platform's control and option flags, taken from
    // the release, since the press had none.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "hover none",
                               "activate app:a " + std::to_string(platform::EventFlag::control | platform::EventFlag::option)}));

    // Only the middle button opens a new window; further buttons do nothing.
    send(QEvent::MouseButtonRelease, Qt::ExtraButton1, Qt::NoModifier);
    EXPECT_TRUE(takeCalls().empty());
    // The release alone is enough for the middle button; no press was sent before it.
    send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoModifier);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hideWindowList", "openNewWindow app:a"}));
}

// A tray whose menu-bar items the test sets.
class ListedTray final : public TraySources {
public:
    std::vector<MenuBarExtra> list;
    std::vector<MenuBarExtra> extras() const override { return list; }
};

TEST_F(BarPointer, TheBarRedrawsWhenTheSharedObjectsPublish) {
    // The permission starts out untrusted, so the first layout already contains the permission
    // part whose disappearance is checked below.
    mac.accessibility.setTrusted(false);
    AccessibilityPermission permission(mac.platform(), diagnostics);
    TaskbarStatus status(mac.platform());
    ListedTray tray;
    // A second controller on the same display and store, this time with the shared objects. They
    // are declared before it, so they outlive it.
    TaskbarBarController shared(mac.platform(), primaryDisplay(), true, store, {&status, &permission, &tray});
    shared.applyFrame(false);
    // Returns a copy of the frames as they are at the call, so each check sees the newest report.
    const auto frames = [&] { return shared.model.frames; };
    EXPECT_EQ(frames().count(HitTarget::plain(HK::permission)), 1u);

    mac.accessibility.setTrusted(true);
    // The refresh makes the permission object read the new trust and publish it; the bar follows
    // that publication.
    permission.refresh();
    EXPECT_EQ(frames().count(HitTarget::plain(HK::permission)), 0u) << "gone with the next publication";

    // Pinning the ID alone shows nothing, since the tray does not list such an item yet. Filling
    // the list shows nothing either until the tray emits its signal.
    setSettings([](TaskbarSettings& s) { s.trayPinnedExtras = {"x"}; });
    MenuBarExtra pinned;
    pinned.id = "x";
    pinned.bundleID = "org.x";
    pinned.name = "X";
    tray.list = {pinned};
    EXPECT_EQ(frames().count(HitTarget::trayIcon("x")), 0u) << "not told yet";
    tray.changed.emit();
    EXPECT_EQ(frames().count(HitTarget::trayIcon("x")), 1u);

    const Rect icon = frames().at(HitTarget::trayIcon("x"));
    shared.pointerMoved({icon.midX(), icon.midY()});
    EXPECT_EQ(shared.hostingView().toolTip().toStdString(), "X") << "a menu-bar item's name";
    shared.pointerExited();
    EXPECT_TRUE(shared.hostingView().toolTip().isEmpty());

    status.hasTamselApps.set(true);
    // The hidden icons part appears as soon as this value is set, without a call to the
    // controller.
    EXPECT_EQ(frames().count(HitTarget::plain(HK::hiddenIcons)), 1u);
}

platform::Menu oneItemMenu() {
    platform::Menu menu;
    platform::MenuItem item;
    item.title = "Close";
    menu.items.push_back(item);
    return menu;
}

TEST_F(BarPointer, RightClickOnAButtonOfAVerticalBarStandsTheMenuBesideTheBarAtTheButtonsTop) {
    setSettings([](TaskbarSettings& s) { s.edge = TaskbarEdge::left; });
    // Moves the panel to the left edge and lays the bar out again, so the button's anchor and the
    // panel's frame are read only after it.
    bar->applyFrame(false);
    delegate->menu = oneItemMenu();
    const HitTarget a = HitTarget::item("app:a");
    const Rect anchor = *bar->screenFrame(a);
    const Rect panel = bar->panel().frame();

    mac.menus.dismiss();
    bar->showContextMenu(centre(a));
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    // The location is the menu's top-left corner in screen coordinates: 6 points to the right of
    // the bar and level with the button's top.
    EXPECT_EQ(mac.menus.shown[0].location, (Point{panel.maxX() + 6, anchor.maxY()}));
    EXPECT_EQ(mac.menus.shown[0].menu.appearance, platform::MenuAppearance::darkAqua);
    // The old popups are closed before the delegate is asked for the menu; the appearance is asked
    // for last and put on the menu shown.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "closePopups", "contextMenu app:a", "menuAppearance"}));

    // A menu too tall to hang from the button is pushed up, 4 points inside the visible frame.
    mac.menus.entryHeight = 700;
    const double height = mac.menus.size(*delegate->menu).height;
    const Rect visible = bar->display.screen.visibleFrame;
    // Makes sure the case is real: hung from the button's top, the menu would end lower than 4
    // points above the visible frame's lower edge. y counts upwards here, so minY is that lower
    // edge.
    ASSERT_LT(anchor.maxY() - height, visible.minY() + 4);
    mac.menus.dismiss();
    bar->showContextMenu(centre(a));
    // The location is the menu's top, so its height is added to the lowest allowed end, minY + 4.
    EXPECT_EQ(mac.menus.shown[1].location, (Point{panel.maxX() + 6, visible.minY() + 4 + height}));
}

TEST_F(BarPointer, RightClickElsewhereOpensTheMenuAtThePointerAndNoMenuShowsNothing) {
    delegate->menu = oneItemMenu();
    const Rect panel = bar->panel().frame();
    const Point clock = centre(HitTarget::plain(HK::clock));
    mac.menus.dismiss();
    bar->showContextMenu(clock);
    mac.menus.dismiss();
    bar->showContextMenu(empty());
    ASSERT_EQ(mac.menus.shown.size(), 2u);
    // The click's y counts down from the panel's top and the screen's counts up, hence maxY minus
    // y. A click 10 points below the top of the bar opens the menu 10 points below the panel's
    // maxY.
    EXPECT_EQ(mac.menus.shown[0].location, (Point{panel.minX() + clock.x, panel.maxY() - clock.y}));
    EXPECT_EQ(mac.menus.shown[1].location, (Point{panel.minX() + empty().x, panel.maxY() - empty().y}));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hover none", "closePopups", "contextMenu 6", "menuAppearance",
                                                     "hover none", "closePopups", "contextMenu none", "menuAppearance"}));

    delegate->menu.reset();
    bar->showContextMenu(clock);
    // The count stays at 2: a delegate that returns no menu leaves nothing to show.
    EXPECT_EQ(mac.menus.shown.size(), 2u);
}

TEST_F(BarPointer, MiddleClickOpensANewWindowOnlyOnAButton) {
    // Start and the clock are parts of the bar but not application buttons, so they are ignored
    // just like the empty bar.
    for (const Point p : {centre(HitTarget::plain(HK::start)), centre(HitTarget::plain(HK::clock)), empty()})
        bar->middleClick(p);
    EXPECT_TRUE(takeCalls().empty());
    bar->middleClick(centre(HitTarget::item("app:b")));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hideWindowList", "openNewWindow app:b"}));
    bar->delegate.reset();
    bar->middleClick(centre(HitTarget::item("app:b")));
    EXPECT_TRUE(delegate->calls.empty());
}

// An output device whose volume the test reads back.
class VolumeTray final : public TraySources {
public:
    bool settable = true;
    double level = 0.5;
    bool volumeSettable() const override { return settable; }
    double volume() const override { return level; }
    void setVolume(double value) override { level = value; }
};

TEST_F(BarPointer, TheWheelOverQuickSettingsStepsTheVolumeWithinItsRange) {
    VolumeTray tray;
    // The status and the permission are null here; the bar works with a tray alone.
    TaskbarBarController withTray(mac.platform(), primaryDisplay(), true, store, {nullptr, nullptr, &tray});
    withTray.delegate = delegate;
    withTray.applyFrame(false);
    // The point comes from this controller's own frames, because centre() reads the fixture's bar.
    const Rect q = withTray.model.frames.at(HitTarget::plain(HK::quickSettings));
    const Point over{q.midX(), q.midY()};

    // Without precise deltas only the sign counts, and a step is 0.04: -3 takes 0.5 to 0.46.
    // Precise deltas count 0.004 per point: 10 gives 0.04 and -2.5 gives -0.01. The result is held
    // between 0 and 1, so 0.98 + 0.04 ends at 1.
    const struct {
        double start, dy;
        bool precise;
        double expected;
    } cases[] = {
        {0.5, 1, false, 0.54},   {0.5, -3, false, 0.46}, {0.5, 10, true, 0.54}, {0.5, -2.5, true, 0.49},
        {0.98, 1, false, 1.0},   {0.02, -1, false, 0.0}, {0.5, 0, false, 0.5},
    };
    for (const auto& c : cases) {
        tray.level = c.start;
        withTray.scrollVolume(c.dy, c.precise, over);
        // The steps are not exact in binary, so the comparison allows for rounding.
        EXPECT_NEAR(tray.level, c.expected, 1e-9) << c.start << " " << c.dy << " " << c.precise;
    }

    tray.level = 0.5;
    withTray.scrollVolume(1, false, centre(HitTarget::plain(HK::clock)));
    withTray.scrollVolume(1, false, empty());
    tray.settable = false;
    withTray.scrollVolume(1, false, over);
    // An exact comparison fits here, as no scroll may write the level. One check covers all three:
    // the first two miss the part, the third hits it while the volume is fixed.
    EXPECT_EQ(tray.level, 0.5) << "other parts, the empty bar and a fixed volume ignore the wheel";
}

TEST_F(BarPointer, TheBorderLineIsPaintedOnTheInnerSide) {
    mac.appearance.transparencyReduced = true;
    for (const auto edge : {TaskbarEdge::bottom, TaskbarEdge::top}) {
        setSettings([edge](TaskbarSettings& s) { s.edge = edge; });
        bar->applyFrame(false);
        const QImage image = bar->hostingView().grab().toImage();
        // The inner side faces away from the screen's edge: the top row of a bottom bar and the
        // last row of a top bar. The line is compared with the pixel 3 rows further in, in the
        // same column.
        const int inner = edge == TaskbarEdge::bottom ? 0 : image.height() - 1;
        const int inside = edge == TaskbarEdge::bottom ? 3 : image.height() - 4;
        EXPECT_NE(image.pixelColor(2, inner), image.pixelColor(2, inside)) << toString(edge);
    }
}

TEST_F(BarPointer, EveryPartIsAnAccessibleButtonThatActivatesLikeAClick) {
    TaskbarItem active = app("b");
    active.isActive = true;
    bar->model.items.set({app("a"), active});
    // Held by reference, so the last check of this test sees the list after a button has gone.
    const auto& elements = bar->hostingView().elements();
    ASSERT_EQ(elements.size(), bar->model.frames.size()) << "one element per reported part";

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&bar->hostingView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(QAccessible::Name).toStdString(), "Taskbar");
    // The widget's accessible children are the elements, in the order of the layout: Start,
    // Search, then the buttons. The indices below rely on that order.
    ASSERT_EQ(view->childCount(), static_cast<int>(elements.size()));
    std::vector<std::string> names;
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface* child = view->child(i);
        EXPECT_EQ(child->role(), QAccessible::Button);
        names.push_back(child->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(names[0], "Start");
    EXPECT_EQ(names[1], "Search");
    EXPECT_EQ(names[2], "a");
    EXPECT_FALSE(view->child(2)->state().selected);
    EXPECT_TRUE(view->child(3)->state().selected) << "the active button";
    const auto clock = std::find_if(elements.begin(), elements.end(),
                                    [](const BarPartElement* e) { return e->target == HitTarget::plain(HK::clock); });
    ASSERT_NE(clock, elements.end());
    EXPECT_FALSE((*clock)->accessibleName().isEmpty()) << "the clock reads its time";

    view->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press action activates directly with no modifiers: there is no "hover none", as there
    // would be after a pointer press.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"activate app:b 0"})) << "through the model's onActivate";

    bar->model.items.set({app("a")});
    EXPECT_EQ(elements.size(), bar->model.frames.size()) << "a removed button loses its element";
}

}  // namespace
}  // namespace tamsel
