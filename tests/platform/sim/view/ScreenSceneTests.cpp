#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "core/WindowTitle.h"
#include "platform/sim/SimMac.h"
#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/SimScreenView.h"
#include "tests/platform/host/QtTestApp.h"
#include "tests/platform/sim/view/ScreenFixture.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <thread>

namespace tamsel::sim {
namespace {

TEST_F(ScreenFixture, EachDisplayShowsItsWindowsOnTheActiveSpaceBackToFront) {
    const auto main = sceneOf(mac.desktop, 1);
    const auto side = sceneOf(mac.desktop, 2);
    ASSERT_TRUE(main && side);
    // Minimized, hidden, other-Space and other-display windows are not drawn.
    EXPECT_EQ(titles(*main), (std::vector<std::string>{"B1", "A1"}));
    EXPECT_EQ(titles(*side), (std::vector<std::string>{"B2"}));
    EXPECT_EQ(side->windows[0].frame, Rect(100, 50, 200, 100));  // in the display's own coordinates
    EXPECT_TRUE(main->windows[1].active);
    EXPECT_FALSE(main->windows[0].active);
    EXPECT_FALSE(sceneOf(mac.desktop, 3));

    mac.desktop.setActiveSpace(2);
    EXPECT_EQ(titles(*sceneOf(mac.desktop, 1)), (std::vector<std::string>{"B3"}));
}

// A capture draws one window as its display's scene shows it, or alone where no display does.
TEST_F(ScreenFixture, OneWindowIsTheOneItsDisplaysSceneShows) {
    const auto shownOn = [&](platform::DisplayID display, uint64_t serial) {
        const auto scene = sceneOf(mac.desktop, display);
        for (const SceneWindow& w : scene->windows)
            if (w.serial == serial) return w;
        return SceneWindow{};
    };
    EXPECT_EQ(sceneWindow(mac.desktop, *mac.desktop.window(a1)), shownOn(1, a1));
    EXPECT_TRUE(sceneWindow(mac.desktop, *mac.desktop.window(a1)).active);
    EXPECT_EQ(sceneWindow(mac.desktop, *mac.desktop.window(b2)), shownOn(2, b2));

    // A window no display shows (minimized) is drawn inactive at its own frame.
    const SimWindow a2 = *mac.desktop.windowTitled(10, "A2");
    const SceneWindow alone = sceneWindow(mac.desktop, a2);
    EXPECT_EQ(std::tie(alone.title, alone.frame, alone.active), std::make_tuple(std::string("A2"), a2.frame, false));
}

TEST_F(ScreenFixture, MenuBarAndDockFollowTheDesktop) {
    auto main = *sceneOf(mac.desktop, 1);
    EXPECT_EQ(main.menuBar, Rect(0, 0, 1000, 24));
    EXPECT_EQ(main.menuTitle, "Alpha");
    EXPECT_EQ(main.dock, Rect(0, 730, 1000, 70));
    // Running applications in launch order, the hidden one too, this program not.
    // Each tile takes its colour from what the bar's icon of it takes: the bundle path, else the name.
    EXPECT_EQ(main.dockApps, (std::vector<SceneDockApp>{{"Alpha", "Alpha"}, {"Beta", "Beta"},
                                                        {"Gamma", "/Applications/Gamma.app"}}));
    EXPECT_EQ(sceneOf(mac.desktop, 2)->dock, std::nullopt);

    mac.desktop.setDock({DockOrientation::left, false, 60});
    EXPECT_EQ(sceneOf(mac.desktop, 1)->dock, Rect(0, 0, 60, 800));
    mac.desktop.setDock({DockOrientation::bottom, true, 70});
    mac.setMenuBarAutohides(true);
    main = *sceneOf(mac.desktop, 1);
    EXPECT_EQ(main.dock, std::nullopt);
    EXPECT_EQ(main.menuBar, std::nullopt);

    // A full-screen window covers its display's menu bar and Dock.
    mac.setMenuBarAutohides(false);
    mac.desktop.setDock({DockOrientation::bottom, false, 70});
    mac.desktop.setFullScreen(a1, true);
    main = *sceneOf(mac.desktop, 1);
    EXPECT_EQ(main.menuBar, std::nullopt);
    EXPECT_EQ(main.dock, std::nullopt);
}

// A scene read over the one before is the scene read afresh, whatever the one before held:
// more or fewer windows, longer titles, a Dock or none, a full-screen window.
TEST_F(ScreenFixture, ASceneReadOverAnotherIsTheSceneReadAfresh) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as it is", [] {}},
        {"a long title", [&] { mac.desktop.setTitle(a1, std::string(80, 'x')); }},
        {"a short title", [&] { mac.desktop.setTitle(a1, "A"); }},
        {"another application in front", [&] { mac.desktop.activate(20); }},
        {"a window fewer", [&] { mac.desktop.closeWindow(b1); }},
        {"an application more", [&] { mac.desktop.addRunning(app(40, "Delta"), {window("D1", Rect(10, 10, 90, 90))}); }},
        {"an application gone", [&] { mac.desktop.quit(30); }},
        {"the Dock hidden", [&] { mac.desktop.setDock({DockOrientation::bottom, true, 70}); }},
        {"the Dock back", [&] { mac.desktop.setDock({DockOrientation::left, false, 60}); }},
        {"full screen", [&] { mac.desktop.setFullScreen(a1, true); }},
        {"full screen no more", [&] { mac.desktop.setFullScreen(a1, false); }},
    };
    ScreenScene main, side;
    for (const auto& [what, change] : changes) {
        change();
        ASSERT_TRUE(sceneOf(mac.desktop, 1, main)) << what;
        ASSERT_TRUE(sceneOf(mac.desktop, 2, side)) << what;
        EXPECT_EQ(main, *sceneOf(mac.desktop, 1)) << what;
        EXPECT_EQ(side, *sceneOf(mac.desktop, 2)) << what;
    }
    // An application that ended has no tile; one that came has.
    EXPECT_EQ(main.dockApps, (std::vector<SceneDockApp>{{"Alpha", "Alpha"}, {"Beta", "Beta"}, {"Delta", "Delta"}}));
    // No such display: the scene stays as it was.
    const ScreenScene kept = main;
    EXPECT_FALSE(sceneOf(mac.desktop, 9, main));
    EXPECT_EQ(main, kept);
}

// A scene read against the last one is the scene read afresh: updated where it stands when
// only windows changed in place, with the changes sceneChanges finds; else written whole over
// the next one, the last left as it was.
TEST_F(ScreenFixture, AScreenReadAgainstTheLastIsTheSceneReadAfresh) {
    using enum SceneRead;
    std::vector<uint64_t> many;
    const auto c1 = [&] { return mac.desktop.windowTitled(30, "C1")->serial; };
    const std::tuple<const char*, std::function<void()>, std::optional<SceneRead>> changes[] = {
        {"as it is", [] {}, inPlace},
        {"a title", [&] { mac.desktop.setTitle(a1, "Renamed"); }, inPlace},
        {"a title on the other display", [&] { mac.desktop.setTitle(b2, "Elsewhere"); }, inPlace},
        {"a move", [&] { mac.desktop.moveWindow(a1, {130, 90}); }, inPlace},
        {"a resize", [&] { mac.desktop.resizeWindow(b1, {320, 180}); }, inPlace},
        {"a raise", [&] { mac.desktop.raise(b1); }, whole},
        {"a move to the other display", [&] { mac.desktop.moveWindow(b1, {1150, 100}); }, whole},
        {"another application in front", [&] { mac.desktop.activate(20); }, whole},
        {"minimised", [&] { mac.desktop.setMinimized(a1, true); }, whole},
        {"hidden", [&] { mac.desktop.hide(10); }, std::nullopt},
        {"shown again", [&] { mac.desktop.unhide(30); }, whole},
        {"closed", [&] { mac.desktop.closeWindow(c1()); }, whole},
        {"opened", [&] { mac.desktop.openWindow(20, window("B4", Rect(300, 300, 200, 150))); }, whole},
        {"another Space", [&] { mac.desktop.setActiveSpace(2); }, whole},
        {"back to the first Space", [&] { mac.desktop.setActiveSpace(1); }, whole},
        {"a window to the other Space", [&] { mac.desktop.setWindowSpace(b1, 2); }, std::nullopt},
        {"the Dock hidden", [&] { mac.desktop.setDock({DockOrientation::bottom, true, 70}); }, whole},
        {"an application of many windows",
         [&] {
             std::vector<SimWindow> windows;
             for (int i = 0; i < 80; ++i) windows.push_back(window("M" + std::to_string(i), Rect(200 + i, 200, 300, 200)));
             mac.desktop.addRunning(app(50, "Many"), windows);
             for (const auto& w : mac.desktop.windows(50)) many.push_back(w.serial);
         },
         whole},
        {"every one of them renamed",
         [&] {
             for (const uint64_t serial : many) mac.desktop.setTitle(serial, "Renamed " + std::to_string(serial));
         },
         whole},
        {"one of them renamed", [&] { mac.desktop.setTitle(many.front(), "Once more"); }, inPlace},
        {"an application without a name",
         [&] {
             SimApp nameless;
             nameless.pid = 60;
             mac.desktop.addRunning(nameless, {window("N1", Rect(600, 500, 200, 100))});
             mac.desktop.activate(60);
         },
         whole},
        {"the other display primary", [&] { mac.desktop.setPrimaryDisplay(2); }, whole},
        // Windows that change alone, read by themselves where the revision is known. The first
        // display now stands left of the primary one.
        {"the application of many windows in front", [&] { mac.desktop.activate(50); }, whole},
        {"another window main", [&] { mac.desktop.setMainWindow(many[1]); }, inPlace},
        {"a title twice", [&] {
             mac.desktop.setTitle(many[2], "Once");
             mac.desktop.setTitle(many[2], "Twice");
         }, inPlace},
        {"a title and a move of two windows", [&] {
             mac.desktop.setTitle(many[3], "Moved too");
             mac.desktop.moveWindow(many[4], {-740, 230});
         }, inPlace},
        {"a move and back", [&] {
             mac.desktop.moveWindow(many[5], {-990, 10});
             mac.desktop.moveWindow(many[5], {-795, 200});
         }, inPlace},
        {"zoomed", [&] { mac.desktop.zoom(many[6]); }, inPlace},
        {"zoomed back", [&] { mac.desktop.zoom(many[6]); }, inPlace},
        {"a move onto both displays", [&] { mac.desktop.moveWindow(many[7], {-150, 100}); }, std::nullopt},
        {"a move off every display", [&] { mac.desktop.moveWindow(many[7], {5000, 5000}); }, std::nullopt},
        {"a title of a window on no display", [&] { mac.desktop.setTitle(many[7], "Nowhere"); }, inPlace},
        {"full screen", [&] { mac.desktop.setFullScreen(many[8], true); }, whole},
        {"a title while full screen", [&] { mac.desktop.setTitle(many[8], "Full"); }, inPlace},
        {"full screen no more", [&] { mac.desktop.setFullScreen(many[8], false); }, whole},
        {"the application hidden", [&] { mac.desktop.hide(50); }, whole},
        {"a hidden window renamed", [&] { mac.desktop.setTitle(many[9], "Hidden"); }, inPlace},
        {"the application shown", [&] { mac.desktop.unhide(50); }, whole},
        {"more windows renamed than are kept track of",
         [&] {
             for (const uint64_t serial : many) mac.desktop.setTitle(serial, "Again " + std::to_string(serial));
         },
         whole},
    };
    ScreenScene last[] = {*sceneOf(mac.desktop, 1), *sceneOf(mac.desktop, 2)};
    // The next scenes start out stale, as a screen's spare scene is.
    ScreenScene next[] = {last[1], last[0]};
    // The same read knowing the revision of the last scene, as a screen reads.
    ScreenScene known[] = {last[0], last[1]}, knownNext[] = {last[1], last[0]};
    std::optional<uint64_t> revision[2];
    for (const auto& [what, change, kind] : changes) {
        change();
        for (int d = 0; d < 2; ++d) {
            const ScreenScene before = last[d], fresh = *sceneOf(mac.desktop, d + 1);
            {
                const ScreenScene was = known[d];
                SceneChanges found;
                if (readSceneOver(mac.desktop, d + 1, known[d], knownNext[d], found, revision[d]) == inPlace) {
                    EXPECT_EQ(known[d], fresh) << what << " on display " << d + 1 << ", revision known";
                    EXPECT_EQ(found, sceneChanges(was, fresh)) << what << " on display " << d + 1 << ", revision known";
                } else {
                    EXPECT_EQ(knownNext[d], fresh) << what << " on display " << d + 1 << ", revision known";
                    std::swap(known[d], knownNext[d]);
                }
                EXPECT_TRUE(revision[d]) << what;
            }
            SceneChanges found;
            const SceneRead read = readSceneOver(mac.desktop, d + 1, last[d], next[d], found);
            if (d == 0 && kind) {
                EXPECT_EQ(read, *kind) << what;
            }
            if (read == inPlace) {
                EXPECT_EQ(last[d], fresh) << what << " on display " << d + 1;
                EXPECT_EQ(found, sceneChanges(before, fresh)) << what << " on display " << d + 1;
            } else {
                ASSERT_EQ(read, whole) << what;
                EXPECT_EQ(next[d], fresh) << what << " on display " << d + 1;
                EXPECT_EQ(last[d], before) << what << " on display " << d + 1;
                EXPECT_EQ(found, SceneChanges{}) << what;
                std::swap(last[d], next[d]);
            }
        }
    }
    ASSERT_TRUE(mac.desktop.unplugDisplay(1) || mac.desktop.unplugDisplay(2));
    const ScreenScene kept[] = {last[0], last[1]};
    SceneChanges found;
    const int unplugged = sceneOf(mac.desktop, 1) ? 1 : 0;
    EXPECT_EQ(readSceneOver(mac.desktop, unplugged + 1, last[unplugged], next[unplugged], found), SceneRead::gone);
    EXPECT_EQ(last[unplugged], kept[unplugged]);
}

// A title of millions of characters is drawn from its start alone, and a scene read again over
// it finds nothing changed, so the screen neither measures it whole nor repaints for it.
TEST_F(ScreenFixture, AHugeTitleIsDrawnFromItsStartAndReadsUnchangedWhenItIs) {
    mac.desktop.setTitle(a1, std::string(10'000'000, 'A'));
    ScreenScene scene = *sceneOf(mac.desktop, 1);
    const auto shown = std::find_if(scene.windows.begin(), scene.windows.end(),
                                    [&](const SceneWindow& w) { return w.serial == a1; });
    ASSERT_NE(shown, scene.windows.end());
    EXPECT_EQ(shown->title, std::string(WindowTitle::byteLimit, 'A'));
    ScreenScene next = scene;
    SceneChanges found;
    EXPECT_EQ(readSceneOver(mac.desktop, 1, scene, next, found), SceneRead::inPlace);
    EXPECT_EQ(found, SceneChanges{});
}

// The desktop tells which windows alone changed since a revision, the window that stopped
// being main among them, and that it cannot tell once anything else changed.
TEST_F(ScreenFixture, TheDesktopTellsWhichWindowsAloneChanged) {
    const auto a2 = mac.desktop.windowTitled(10, "A2")->serial;
    const auto since = [&](uint64_t revision) -> std::optional<std::vector<uint64_t>> {
        auto guard = mac.desktop.lock();
        std::vector<uint64_t> serials;
        if (!mac.desktop.windowsChangedSinceLocked(revision, serials)) return std::nullopt;
        return serials;
    };
    const auto now = [&] {
        auto guard = mac.desktop.lock();
        return mac.desktop.revisionLocked();
    };
    using Serials = std::vector<uint64_t>;
    const uint64_t start = now();
    EXPECT_EQ(since(start), Serials{});
    mac.desktop.setTitle(a1, "Renamed");
    const uint64_t renamed = now();
    EXPECT_GT(renamed, start);
    mac.desktop.moveWindow(b2, {1120, 60});
    EXPECT_EQ(since(start), (Serials{a1, b2}));
    EXPECT_EQ(since(renamed), Serials{b2});
    mac.desktop.setMainWindow(b2);
    EXPECT_EQ(since(renamed), (Serials{b2, b2, b2, b1})) << "the window that was main too";
    const uint64_t beforeMain = now();
    mac.desktop.setMinimized(a2, false);
    mac.desktop.setMainWindow(a1);
    EXPECT_EQ(since(beforeMain), std::nullopt) << "a window came forward";
    const uint64_t raised = now();
    mac.desktop.setMainWindow(a2);
    EXPECT_EQ(since(raised), (Serials{a2, a2, a1}));
    EXPECT_EQ(since(now() + 1), std::nullopt) << "a revision not reached";
    const uint64_t full = now();
    mac.desktop.setFullScreen(a1, true);
    EXPECT_EQ(since(full), std::nullopt) << "full screen takes the bars away";
    const uint64_t many = now();
    for (int i = 0; i < 100; ++i) mac.desktop.setTitle(a1, "Title " + std::to_string(i));
    EXPECT_EQ(since(many), std::nullopt) << "too many to keep";
    EXPECT_EQ(since(now()), Serials{});
}

// This program's status items stand in the primary display's menu bar with what their buttons
// show; an item without a button, and every item while the menu bar is away, draws nothing.
TEST_F(ScreenFixture, TheMenuBarDrawsThisProgramsStatusItems) {
    auto shown = mac.statusBar.statusItem(platform::StatusBar::variableLength);
    shown->button()->setImage(*mac.icons.symbol("gearshape"), "Gear", true);
    shown->button()->setImagePosition(platform::ImagePosition::imageLeading);
    shown->button()->setTitle("12% · 46%");
    mac.statusBar.givesNoButton = true;
    auto buttonless = mac.statusBar.statusItem(platform::StatusBar::variableLength);
    const auto main = *sceneOf(mac.desktop, 1);
    ASSERT_EQ(main.statusItems.size(), 1u);
    EXPECT_TRUE(main.statusItems[0].hasImage);
    EXPECT_EQ(main.statusItems[0].title, "12% · 46%");
    EXPECT_EQ(main.statusItems[0].frame, *mac.desktop.statusItems()[0].frame);
    EXPECT_TRUE(sceneOf(mac.desktop, 2)->statusItems.empty());

    shown->button()->setTitle("13% · 46%");
    EXPECT_FALSE(changedArea(main, *sceneOf(mac.desktop, 1)).empty()) << "a new title is drawn again";
    mac.setMenuBarAutohides(true);
    EXPECT_TRUE(sceneOf(mac.desktop, 1)->statusItems.empty());
}

TEST_F(ScreenFixture, PointsFindTheFrontWindowButNotThroughTheBars) {
    const auto main = *sceneOf(mac.desktop, 1);
    struct Case {
        Point at;
        std::optional<std::string> window;
    };
    const Case cases[] = {
        {{200, 160}, "A1"},           // where A1 covers B1
        {{420, 320}, "B1"},           // only B1
        {{600, 600}, std::nullopt},   // the desktop
        {{200, 10}, std::nullopt},    // the menu bar
        {{200, 760}, std::nullopt},   // the Dock
    };
    for (const auto& c : cases) {
        const auto found = main.windowAt(c.at);
        EXPECT_EQ(found ? std::optional(found->title) : std::nullopt, c.window) << c.at.x << "," << c.at.y;
    }
    const auto a = *main.windowAt({200, 160});
    EXPECT_TRUE(ScreenScene::inTitleBar(a, {200, 110}));
    EXPECT_FALSE(ScreenScene::inTitleBar(a, {200, 140}));
}

TEST_F(ScreenFixture, ClicksAndKeysBecomeTheMacsInputWhichItsApplicationsActOn) {
    qtTestApp();
    mac.record();
    SimScreenView view(mac.desktop, mac.events, 1);
    auto mouse = [&](QEvent::Type type, Point at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        mac.loop.runUntilIdle();
        view.refresh();
    };
    // B1's title bar, outside A1.
    mouse(QEvent::MouseButtonPress, {420, 160}, Qt::LeftButton);
    EXPECT_EQ(mac.desktop.frontmostPID(), 20);
    EXPECT_EQ(titles(*view.scene()).back(), "B1");
    mouse(QEvent::MouseMove, {470, 190}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {470, 190}, Qt::NoButton);
    EXPECT_EQ(mac.desktop.window(b1)->frame, Rect(200, 180, 300, 200));
    EXPECT_EQ(view.scene()->windows.back().frame, Rect(200, 180, 300, 200));

    // A press in a window's body brings it forward but does not move it.
    mouse(QEvent::MouseButtonPress, {150, 250}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {250, 350}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {250, 350}, Qt::NoButton);
    EXPECT_EQ(mac.desktop.frontmostPID(), 10);
    EXPECT_EQ(mac.desktop.window(a1)->frame, Rect(100, 100, 300, 200));

    // A swallowed press does nothing.
    auto tap = mac.events.tapCreate(platform::allEventsMask, [](platform::Event&) { return platform::TapResult::swallow; });
    mouse(QEvent::MouseButtonPress, {420, 320}, Qt::LeftButton);
    EXPECT_EQ(mac.desktop.frontmostPID(), 10);
    tap->invalidate();

    // Alt, then Alt-Tab: Option's flag change with the left key's code, then Tab with Option.
    auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(&view, &event);
        mac.loop.runUntilIdle();
    };
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::AltModifier);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    std::vector<std::tuple<platform::EventType, uint16_t, uint64_t>> got;
    for (const auto& e : mac.events.received(10))
        if (e.type != platform::EventType::leftMouseDown && e.type != platform::EventType::leftMouseUp &&
            e.type != platform::EventType::leftMouseDragged)
            got.emplace_back(e.type, e.keyCode, e.flags);
    const uint64_t option = platform::EventFlag::option;
    EXPECT_EQ(got, (std::vector<std::tuple<platform::EventType, uint16_t, uint64_t>>{
                       {platform::EventType::flagsChanged, 58, option},
                       {platform::EventType::keyDown, 48, option},
                       {platform::EventType::flagsChanged, 58, 0}}));
}

TEST_F(ScreenFixture, ThePainterDrawsWindowsOverTheDesktopAndTheDockOverWindows) {
    qtTestApp();
    const QImage image = renderScene(*sceneOf(mac.desktop, 1));
    ASSERT_EQ(image.size(), QSize(1000, 800));
    EXPECT_EQ(QColor(image.pixel(250, 250)), QColor(250, 250, 250));  // A1's body
    EXPECT_NE(QColor(image.pixel(700, 500)), QColor(250, 250, 250));  // the desktop
    EXPECT_NE(image.pixel(700, 500), image.pixel(700, 10));           // the menu bar over it
}

}  // namespace
}  // namespace tamsel::sim

namespace tamsel::sim {
namespace {

SceneWindow shown(uint64_t serial, Rect frame, std::string title = "w", bool active = false) {
    return {serial, 1, std::move(title), frame, active};
}

ScreenScene sceneWith(std::vector<SceneWindow> windows) {
    ScreenScene s;
    s.display = 1;
    s.frame = Rect(0, 0, 1000, 800);
    s.menuBar = Rect(0, 0, 1000, 24);
    s.menuTitle = "Alpha";
    s.dock = Rect(0, 730, 1000, 70);
    s.dockApps = {{"Alpha", "/Applications/Alpha.app"}};
    s.windows = std::move(windows);
    return s;
}

// The pixels two pictures differ in by more than a unit: the desktop's gradient may round a
// unit apart where it was filled in other spans.
int pixelsApart(const QImage& a, const QImage& b) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            apart += std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 || std::abs(qBlue(p) - qBlue(q)) > 1;
        }
    return apart;
}

// Only where the scene changed is drawn again: the frames (with shadows below them) of the
// windows that changed, the bars that changed, or the whole display when its frame did.
TEST(ScreenSceneChanges, OnlyWhatChangedIsDrawnAgain) {
    const Rect a(100, 100, 300, 200), b(150, 150, 300, 200), c(600, 300, 200, 100);
    const ScreenScene before = sceneWith({shown(1, a), shown(2, b), shown(3, c)});
    const auto shadowed = [](Rect r) { return Rect(r.minX() - 1, r.minY() - 1, r.width() + 2, r.height() + 10); };
    struct Case {
        const char* what;
        std::function<void(ScreenScene&)> change;
        std::vector<Rect> area;
    } cases[] = {
        {"nothing", [](ScreenScene&) {}, {}},
        {"a window raised: only its frame",
         [](ScreenScene& s) { std::rotate(s.windows.begin(), s.windows.begin() + 1, s.windows.end()); }, {shadowed(a)}},
        {"a window moved: old and new frames", [&](ScreenScene& s) { s.windows[2].frame = c.offsetBy(10, 0); },
         {shadowed(c), shadowed(c.offsetBy(10, 0))}},
        {"a title changed", [](ScreenScene& s) { s.windows[1].title = "new"; }, {shadowed(b)}},
        {"a window came", [](ScreenScene& s) { s.windows.push_back(shown(4, Rect(0, 0, 50, 50))); },
         {shadowed(Rect(0, 0, 50, 50))}},
        {"a window went", [](ScreenScene& s) { s.windows.erase(s.windows.begin()); }, {shadowed(a)}},
        {"another application in front",
         [](ScreenScene& s) {
             s.menuTitle = "Beta";
             s.windows[1].active = true;
         },
         {Rect(0, 0, 1000, 24), shadowed(b)}},
        {"the Dock's applications changed", [](ScreenScene& s) { s.dockApps.push_back({"Beta", "Beta"}); },
         {Rect(0, 730, 1000, 70), Rect(0, 730, 1000, 70)}},
        {"the display resized", [](ScreenScene& s) { s.frame = Rect(0, 0, 1200, 800); }, {Rect(0, 0, 1200, 800)}},
    };
    for (const auto& c : cases) {
        ScreenScene after = before;
        c.change(after);
        EXPECT_EQ(changedArea(before, after), c.area) << c.what;
    }
}

// Where the desktop says a change shows holds every pixel each display draws differently; a
// change it cannot place is told as showing anywhere.
TEST_F(ScreenFixture, TheDesktopTellsWhereItsChangesShow) {
    qtTestApp();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool placed;
    } cases[] = {
        {"a window behind raised", [&] { mac.desktop.raise(b1); }, true},
        {"another application in front", [&] { mac.desktop.activate(20); }, true},
        {"another main window in front", [&] { mac.desktop.setMainWindow(b2); }, true},
        {"back, all its windows", [&] { mac.desktop.activate(10, true); }, true},
        {"a title", [&] { mac.desktop.setTitle(a1, "A1 — edited"); }, true},
        {"a move", [&] { mac.desktop.moveWindow(a1, Point{400, 420}); }, false},
        {"a hidden application shown", [&] { mac.desktop.unhide(30); }, false},
    };
    for (const auto& c : cases) {
        const ScreenScene main = *sceneOf(mac.desktop, 1), side = *sceneOf(mac.desktop, 2);
        const uint64_t revision = [&] {
            const auto lock = mac.desktop.lock();
            return mac.desktop.revisionLocked();
        }();
        c.change();
        std::vector<Rect> areas;
        {
            const auto lock = mac.desktop.lock();
            ASSERT_EQ(mac.desktop.areasChangedSinceLocked(revision, areas), c.placed) << c.what;
        }
        if (!c.placed) continue;
        QRegion told;
        for (const Rect& a : areas)
            told += QRect(QPoint(int(std::floor(a.minX())), int(std::floor(a.minY()))),
                          QPoint(int(std::ceil(a.maxX())) - 1, int(std::ceil(a.maxY())) - 1));
        int changed = 0, untold = 0;
        for (const ScreenScene* before : {&main, &side}) {
            const QImage was = renderScene(*before), is = renderScene(*sceneOf(mac.desktop, before->display));
            for (int y = 0; y < was.height(); ++y)
                for (int x = 0; x < was.width(); ++x) {
                    if (was.pixel(x, y) == is.pixel(x, y)) continue;
                    ++changed;
                    untold += !told.contains(QPoint(x + int(before->frame.minX()), y + int(before->frame.minY())));
                }
        }
        EXPECT_GT(changed, 0) << c.what;
        EXPECT_EQ(untold, 0) << c.what;
    }
}

// Painting only the changed region over the old picture gives the new picture: nothing a
// change draws (a shadow, an edge, a window showing through) falls outside it.
TEST(ScreenScenePainting, RepaintingTheChangedRegionGivesTheNewPicture) {
    qtTestApp();
    // Overlapping windows, a fractional frame among them, the last one active.
    const ScreenScene before = sceneWith({shown(1, Rect(100, 100, 300, 200)), shown(2, Rect(130.5, 140.5, 300, 200)),
                                          shown(3, Rect(380, 110, 250, 180)), shown(4, Rect(160, 170, 300, 200), "w", true),
                                          shown(5, Rect(600, 500, 300, 240))});
    // The active window's shadow falls below its frame: a repaint must reach that far.
    EXPECT_NE(renderScene(before).pixel(300, 376), renderScene(sceneWith({})).pixel(300, 376));
    struct Case {
        const char* what;
        std::function<void(ScreenScene&)> change;
    } cases[] = {
        {"the back window raised and active",
         [](ScreenScene& s) {
             s.windows.back().active = false;
             std::rotate(s.windows.begin(), s.windows.begin() + 1, s.windows.end());
             s.windows.back().active = true;
             s.menuTitle = "Beta";
         }},
        {"the front window moved", [](ScreenScene& s) { s.windows[3].frame = s.windows[3].frame.offsetBy(-40, 25); }},
        {"a window in the middle went", [](ScreenScene& s) { s.windows.erase(s.windows.begin() + 1); }},
        {"a window behind renamed", [](ScreenScene& s) { s.windows[0].title = "renamed"; }},
        // A title of plain letters repaints only its band of the title bar.
        {"the front window renamed", [](ScreenScene& s) { s.windows[3].title = "WWWW@@@@MMMM%%%% gjpqy"; }},
        {"a title elided", [](ScreenScene& s) { s.windows[3].title = std::string(200, 'W'); }},
        {"a title emptied", [](ScreenScene& s) { s.windows[3].title.clear(); }},
        {"a title of other scripts", [](ScreenScene& s) { s.windows[3].title = "\u0634\u0645\u0633 \ufdfd\ufdfd"; }},
        {"a title of lines", [](ScreenScene& s) { s.windows[3].title = "one\ttwo\nthree"; }},
        {"a window with a fractional frame renamed", [](ScreenScene& s) { s.windows[1].title = "fractional"; }},
        {"the front window over the Dock", [](ScreenScene& s) { s.windows[3].frame = Rect(560, 600, 300, 200); }},
        // Only the name in the menu bar changes: the bar is drawn again as far as either name reaches.
        {"a longer name", [](ScreenScene& s) { s.menuTitle = "Alpha Beta Gamma Delta"; }},
        {"a name of wide letters", [](ScreenScene& s) { s.menuTitle = "WWWWWWWWMMMMMMMM@@@@%%%%"; }},
        {"a name of narrow letters", [](ScreenScene& s) { s.menuTitle = "i"; }},
        {"no name", [](ScreenScene& s) { s.menuTitle.clear(); }},
        {"a name of other scripts", [](ScreenScene& s) { s.menuTitle = "\u0634\u0645\u0633 \ufdfd\ufdfd \u6f22\u5b57"; }},
        {"a name of lines", [](ScreenScene& s) { s.menuTitle = "one\ttwo\nthree"; }},
        {"a Korean name", [](ScreenScene& s) { s.menuTitle = "\uce74\uce74\uc624\ud1a1 \ub124\uc774\ubc84 7"; }},
        {"a name of marks and emoji", [](ScreenScene& s) { s.menuTitle = "Cafe\u0301 \U0001F680\u200d\u2728 \u0e01\u0e33"; }},
        {"a name wider than the bar", [](ScreenScene& s) { s.menuTitle = std::string(400, 'W') + "\ud55c"; }},
    };
    for (const auto& c : cases) {
        ScreenScene after = before;
        c.change(after);
        QImage image = renderScene(before);
        {
            QPainter painter(&image);
            paintScene(painter, after, changedRegion(before, after));
        }
        // The desktop's gradient may round a unit apart where it was filled in other spans.
        const QImage full = renderScene(after);
        int apart = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QRgb p = image.pixel(x, y), q = full.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 || std::abs(qBlue(p) - qBlue(q)) > 1)
                    ++apart;
            }
        EXPECT_EQ(apart, 0) << c.what;
    }
    ScreenScene renamed = before;
    renamed.windows[3].title = "renamed";
    EXPECT_EQ(changedRegion(before, renamed).boundingRect(), QRect(230, 170, 300 - 80, 28)) << "the title's band";
    // A name of other letters is measured: it repaints the bar only as far as the names reach.
    ScreenScene korean = before;
    korean.menuTitle = "\uce74\uce74\uc624\ud1a1 \ub124\uc774\ubc84 7";
    EXPECT_LT(changedRegion(before, korean).boundingRect().width(), 400) << "the names' reach";
}

// The desktop repainted in any area is the gradient filled whole and clipped to that area,
// pixel for pixel: spans of its gradient start where the area's do.
TEST(ScreenScenePainting, TheDesktopRepaintedAnywhereIsTheGradientClippedThere) {
    qtTestApp();
    ScreenScene scene;
    scene.display = 1;
    scene.frame = Rect(0, 0, 1000, 800);
    const QRegion areas[] = {
        QRegion(0, 0, 1000, 800),
        QRegion(37, 41, 300, 9),
        QRegion(10, 10, 100, 100) + QRegion(400, 50, 80, 30),  // two rectangles sharing rows
        QRegion(100, 100, 600, 400) - QRegion(200, 200, 300, 100),  // a frame around a hole
        QRegion(900, 700, 300, 300),  // reaching past the display
    };
    for (const QRegion& area : areas) {
        QImage repainted(1000, 800, QImage::Format_ARGB32_Premultiplied), expected = repainted;
        repainted.fill(Qt::black);
        expected.fill(Qt::black);
        {
            QPainter painter(&repainted);
            paintScene(painter, scene, area);
        }
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRegion(area & QRect(0, 0, 1000, 800));
            QLinearGradient sky(QPointF(0, 0), QPointF(1000, 800));
            sky.setColorAt(0, QColor(42, 74, 140));
            sky.setColorAt(0.55, QColor(112, 86, 170));
            sky.setColorAt(1, QColor(226, 130, 110));
            painter.fillRect(QRectF(0, 0, 1000, 800), sky);
        }
        EXPECT_EQ(repainted, expected) << area.boundingRect().x() << "," << area.boundingRect().y();
    }
}

// Windows of one size and look share a kept body, copied where each is opaque: the screen
// shows what a full paint shows, whole and after every change repainted over what it showed.
TEST(ScreenScenePainting, KeptBodiesDrawWhatAFullPaintDraws) {
    qtTestApp();
    ScreenScene scene = sceneWith({shown(1, Rect(100, 100, 300, 200), "one"), shown(2, Rect(140, 130, 300, 200), "two"),
                                   shown(3, Rect(130.5, 160.25, 300, 200), "fractional"),
                                   shown(4, Rect(380, 150, 60, 30), "narrow"), shown(5, Rect(-40, 300, 300, 200), "off the edge"),
                                   shown(9, Rect(520, 60, 460, 420), "large, with plain stretches"),
                                   shown(6, Rect(200, 180, 300, 200), "front", true)});
    TitleCache titles;
    WindowBodies bodies;
    const auto paintWhole = [&](const ScreenScene& s, QImage::Format format = QImage::Format_ARGB32_Premultiplied,
                                bool kept = true) {
        QImage image(1000, 800, format);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintScene(painter, s, std::nullopt, kept ? &titles : nullptr, kept ? &bodies : nullptr);
        return image;
    };
    QImage image = paintWhole(scene);
    EXPECT_EQ(image, renderScene(scene));
    // A screen without alpha, as a window's backing store may be.
    EXPECT_EQ(paintWhole(scene, QImage::Format_RGB32), paintWhole(scene, QImage::Format_RGB32, false));
    struct Case {
        const char* what;
        std::function<void(ScreenScene&)> change;
    } cases[] = {
        {"the back window raised and active",
         [](ScreenScene& s) {
             s.windows.back().active = false;
             std::rotate(s.windows.begin(), s.windows.begin() + 1, s.windows.end());
             s.windows.back().active = true;
         }},
        {"the front window moved by a pixel", [](ScreenScene& s) { s.windows.back().frame = s.windows.back().frame.offsetBy(1, 1); }},
        {"a window behind moved over the edge", [](ScreenScene& s) { s.windows[1].frame = Rect(820, 640, 300, 200); }},
        {"the front window resized", [](ScreenScene& s) { s.windows.back().frame.size = Size(420, 260); }},
        {"the front window renamed", [](ScreenScene& s) { s.windows.back().title = "renamed"; }},
        {"the front window turned inactive", [](ScreenScene& s) { s.windows.back().active = false; }},
        {"a window behind turned active", [](ScreenScene& s) { s.windows[2].active = true; }},
        {"the narrow window widened", [](ScreenScene& s) { s.windows[3].frame = Rect(380, 150, 80, 40); }},
        {"a low window", [](ScreenScene& s) { s.windows.push_back(shown(7, Rect(300, 420, 200, 39), "low")); }},
        {"a window went", [](ScreenScene& s) { s.windows.erase(s.windows.begin() + 1); }},
        {"a window came in front", [](ScreenScene& s) { s.windows.push_back(shown(8, Rect(150, 120, 300, 200), "new", true)); }},
        {"windows of many sizes", [](ScreenScene& s) {
             for (int i = 0; i < 6; ++i) s.windows.push_back(shown(20 + i, Rect(500 + 20 * i, 300, 200 + i, 150), "size"));
         }},
    };
    for (const auto& c : cases) {
        ScreenScene after = scene;
        c.change(after);
        {
            QPainter painter(&image);
            paintScene(painter, after, changedRegion(scene, after), &titles, &bodies);
        }
        scene = std::move(after);
        // The desktop's gradient may round a unit apart where it was filled in other spans.
        EXPECT_EQ(pixelsApart(image, renderScene(scene)), 0) << c.what;
        EXPECT_EQ(paintWhole(scene), renderScene(scene)) << c.what;
        EXPECT_LE(bodies.size(), WindowBodies::capacity) << c.what;
    }
}

// A screen that keeps what it drew paints, change after change, the very pixels a screen that
// keeps nothing paints over the same regions: on screens with and without alpha, as windows
// come forward, the application in front changes its name in the menu bar, and windows, the
// Dock and the bar move where the kept pictures would not show them.
TEST(ScreenScenePainting, KeptPicturesPaintWhatTheScreenPaintsWithoutThem) {
    qtTestApp();
    ScreenScene start = sceneWith({shown(1, Rect(100, 100, 300, 200), "one"), shown(2, Rect(140, 130, 300, 200), "two"),
                                   shown(3, Rect(130.5, 160.25, 300, 200), "fractional"),
                                   shown(4, Rect(520, 60, 460, 420), "large"), shown(5, Rect(200, 180, 300, 200), "front", true)});
    start.statusItems = {{Rect(900, 0, 80, 24), true, "Tray", 13}};
    const auto raise = [](ScreenScene& s, size_t index, const char* name) {
        for (auto& w : s.windows) w.active = false;
        std::rotate(s.windows.begin() + static_cast<long>(index), s.windows.begin() + static_cast<long>(index) + 1,
                    s.windows.end());
        s.windows.back().active = true;
        s.menuTitle = name;
    };
    struct Case {
        const char* what;
        std::function<void(ScreenScene&)> change;
    } cases[] = {
        {"the back window in front, another name", [&](ScreenScene& s) { raise(s, 0, "Beta"); }},
        {"the next one in front, a longer name", [&](ScreenScene& s) { raise(s, 0, "Gamma Delta Epsilon"); }},
        {"a name of other letters", [&](ScreenScene& s) { raise(s, 1, "\uce74\uce74\uc624\ud1a1 \u0634\u0645\u0633"); }},
        {"no name", [](ScreenScene& s) { s.menuTitle.clear(); }},
        {"a window under the bar", [](ScreenScene& s) { s.windows[2].frame = Rect(300, 10, 300, 200); }},
        {"a name over the window under the bar", [&](ScreenScene& s) { raise(s, 0, "Zeta"); }},
        {"the window away from the bar", [](ScreenScene& s) { s.windows[1].frame = Rect(300, 200, 300, 200); }},
        {"a window renamed", [](ScreenScene& s) { s.windows[1].title = "renamed"; }},
        {"the Dock at the left", [](ScreenScene& s) { s.dock = Rect(0, 0, 70, 800); }},
        {"a name beside the Dock", [&](ScreenScene& s) { raise(s, 0, "Eta"); }},
        {"the Dock back at the bottom", [](ScreenScene& s) { s.dock = Rect(0, 730, 1000, 70); }},
        {"a status item renamed", [](ScreenScene& s) { s.statusItems[0].title = "Tray 2"; }},
        {"a taller bar", [](ScreenScene& s) { s.menuBar = Rect(0, 0, 1000, 30.5); }},
        {"a name in the taller bar", [&](ScreenScene& s) { raise(s, 0, "Theta"); }},
        {"a narrower display", [](ScreenScene& s) {
             s.frame = Rect(0, 0, 900, 700);
             s.menuBar = Rect(0, 0, 900, 24);
             s.dock = Rect(0, 630, 900, 70);
         }},
        {"a name on the narrower display", [&](ScreenScene& s) { raise(s, 0, "Iota"); }},
        {"no menu bar", [](ScreenScene& s) { s.menuBar.reset(); }},
        {"the bar back", [](ScreenScene& s) { s.menuBar = Rect(0, 0, 900, 24); }},
    };
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        ScreenScene scene = start;
        TitleCache titles;
        WindowBodies bodies;
        MenuBarBackdrop backdrop;
        const auto paint = [&](QImage& image, const ScreenScene& s, std::optional<QRegion> region, bool kept) {
            QPainter painter(&image);
            paintScene(painter, s, std::move(region), kept ? &titles : nullptr, kept ? &bodies : nullptr,
                       kept ? &backdrop : nullptr);
        };
        const auto screen = [&](const ScreenScene& s) {
            QImage image(static_cast<int>(s.frame.width()), static_cast<int>(s.frame.height()), format);
            image.fill(Qt::black);
            return image;
        };
        QImage keeping = screen(scene), plain = screen(scene);
        paint(keeping, scene, std::nullopt, true);
        paint(plain, scene, std::nullopt, false);
        ASSERT_EQ(keeping, plain) << "whole";
        for (const auto& c : cases) {
            ScreenScene after = scene;
            c.change(after);
            const QRegion region = changedRegion(scene, after);
            if (after.frame != scene.frame) {
                keeping = screen(after);
                plain = screen(after);
            }
            paint(keeping, after, region, true);
            paint(plain, after, region, false);
            scene = std::move(after);
            EXPECT_EQ(keeping, plain) << c.what << ", format " << format;
            EXPECT_EQ(pixelsApart(plain, renderScene(scene)), 0) << c.what << ", format " << format;
        }
    }
}

// A window raised or lowered in place repaints only where it crosses the windows it passed,
// and its bar and shadow where it turned active or inactive: the picture is the new one,
// whether windows are drawn afresh or from kept bodies.
TEST(ScreenScenePainting, ARestackedWindowRepaintsWhereItCrossesTheWindowsItPassed) {
    qtTestApp();
    // Overlapping windows of one application, one on fractional points, one off the left edge,
    // one over the Dock and past the bottom, a small one; the front one active.
    const ScreenScene before = sceneWith({shown(1, Rect(100, 100, 300, 200), "one"), shown(2, Rect(330.5, 140.25, 300, 200), "two"),
                                          shown(3, Rect(-60, 250, 300, 200), "off the edge"),
                                          shown(4, Rect(500, 620, 320, 240), "past the bottom"),
                                          shown(5, Rect(260, 230, 60, 30), "small"),
                                          shown(6, Rect(200, 180, 300, 200), "front", true)});
    // Brings a window to the front; with `activate`, it becomes the active one.
    const auto raise = [](ScreenScene& s, size_t index, bool activate) {
        if (activate)
            for (auto& w : s.windows) w.active = false;
        std::rotate(s.windows.begin() + static_cast<long>(index), s.windows.begin() + static_cast<long>(index) + 1,
                    s.windows.end());
        if (activate) s.windows.back().active = true;
    };
    struct Case {
        const char* what;
        std::function<void(ScreenScene&)> change;
    } cases[] = {
        {"the back window raised and active", [&](ScreenScene& s) { raise(s, 0, true); }},
        {"a window raised, staying inactive", [&](ScreenScene& s) { raise(s, 0, false); }},
        {"a fractional window raised and active", [&](ScreenScene& s) { raise(s, 1, true); }},
        {"the window off the edge raised and active", [&](ScreenScene& s) { raise(s, 2, true); }},
        {"the window past the bottom raised and active", [&](ScreenScene& s) { raise(s, 3, true); }},
        {"the small window raised and active", [&](ScreenScene& s) { raise(s, 4, true); }},
        {"a window activated without a raise",
         [](ScreenScene& s) {
             s.windows.back().active = false;
             s.windows[1].active = true;
         }},
        {"the front window raised again, turning inactive", [](ScreenScene& s) { s.windows.back().active = false; }},
        {"the front window lowered to the back",
         [](ScreenScene& s) { std::rotate(s.windows.begin(), s.windows.end() - 1, s.windows.end()); }},
        {"a window lowered by one", [](ScreenScene& s) { std::swap(s.windows[3], s.windows[4]); }},
        {"two windows raised",
         [&](ScreenScene& s) {
             raise(s, 0, false);
             raise(s, 1, true);
         }},
        {"a window raised as another moves", [&](ScreenScene& s) {
             raise(s, 0, true);
             s.windows[1].frame = s.windows[1].frame.offsetBy(30, 40);
         }},
        {"a window raised and renamed", [&](ScreenScene& s) {
             raise(s, 0, true);
             s.windows.back().title = "renamed";
         }},
        {"a window raised as another comes", [&](ScreenScene& s) {
             raise(s, 1, true);
             s.windows.insert(s.windows.begin() + 2, shown(7, Rect(300, 200, 300, 200), "new"));
         }},
        {"a window raised as another goes", [&](ScreenScene& s) {
             raise(s, 0, true);
             s.windows.erase(s.windows.begin() + 1);
         }},
    };
    for (const auto& c : cases) {
        ScreenScene after = before;
        c.change(after);
        const QRegion region = changedRegion(before, after);
        for (const bool kept : {false, true}) {
            TitleCache titles;
            WindowBodies bodies;
            QImage image = renderScene(before);
            {
                QPainter painter(&image);
                paintScene(painter, after, region, kept ? &titles : nullptr, kept ? &bodies : nullptr);
            }
            EXPECT_EQ(pixelsApart(image, renderScene(after)), 0) << c.what << (kept ? ", kept" : "");
        }
    }
    // A crowd: the back window passes more windows than are kept of them, and those that
    // cross most of it leave a corner that one of the others crosses.
    std::vector<SceneWindow> crowd{shown(100, Rect(300, 300, 300, 200), "back"), shown(101, Rect(0, 0, 305, 305), "corner")};
    for (int i = 0; i < 17; ++i)
        crowd.push_back(shown(static_cast<uint64_t>(i + 1), Rect(310 + i, 310 + i, 300, 200), "crowd", i == 16));
    const ScreenScene crowded = sceneWith(crowd);
    ScreenScene uncrowded = crowded;
    raise(uncrowded, 0, false);
    QImage image = renderScene(crowded);
    {
        QPainter painter(&image);
        paintScene(painter, uncrowded, changedRegion(crowded, uncrowded));
    }
    EXPECT_EQ(pixelsApart(image, renderScene(uncrowded)), 0) << "a crowd";
    // The part of the back window that no window covered stays as it was, and so does the
    // body of one that only turns active.
    ScreenScene raised = before;
    raise(raised, 0, true);
    const QRegion region = changedRegion(before, raised);
    EXPECT_FALSE(region.contains(QPoint(150, 200))) << "uncovered";
    EXPECT_TRUE(region.contains(QPoint(250, 250))) << "covered";
    EXPECT_TRUE(region.contains(QPoint(150, 110))) << "its bar";
    EXPECT_FALSE(region.contains(QPoint(450, 300))) << "the body of the window turning inactive";
}

// A screen keeps the titles it elided: a title that changes, or a window that narrows, is
// elided afresh, and one that comes back is drawn as before.
TEST(ScreenScenePainting, KeptTitlesFollowTheirWindows) {
    qtTestApp();
    const std::string longTitle = "A title far too long for the narrow window to show whole";
    ScreenScene scene = sceneWith({shown(1, Rect(100, 100, 300, 200), longTitle), shown(2, Rect(500, 100, 160, 120), "short")});
    QImage image = renderScene(scene);
    TitleCache titles;
    const auto repaint = [&](const std::function<void(ScreenScene&)>& change) {
        ScreenScene after = scene;
        change(after);
        {
            QPainter painter(&image);
            paintScene(painter, after, changedRegion(scene, after), &titles);
        }
        scene = std::move(after);
        EXPECT_EQ(pixelsApart(image, renderScene(scene)), 0) << scene.windows[0].frame.width() << " " << scene.windows[1].title;
    };
    repaint([](ScreenScene& s) { s.windows[1].title = "changed"; });
    repaint([&](ScreenScene& s) { s.windows[1].title = longTitle; });
    repaint([](ScreenScene& s) { s.windows[0].frame = Rect(100, 100, 200, 200); });
    repaint([](ScreenScene& s) { s.windows[1].title = "short"; });
    repaint([](ScreenScene& s) { s.windows[0].frame = Rect(100, 100, 300, 200); });
}

// A window that only turns active or inactive is drawn again in its title bar and around its
// body, not in the body, which looks the same either way; on whole pixels or not, under
// another window or in front.
TEST(ScreenScenePainting, AWindowTurningActiveRepaintsItsBarAndShadow) {
    qtTestApp();
    for (const Rect frame : {Rect(100, 100, 300, 200), Rect(100.5, 99.75, 300.5, 200.25)}) {
        const ScreenScene before = sceneWith({shown(1, frame), shown(2, Rect(250, 150, 300, 200), "w", true)});
        for (const size_t flipped : {size_t(0), size_t(1)}) {
            ScreenScene after = before;
            after.windows[flipped].active = !after.windows[flipped].active;
            const QRegion region = changedRegion(before, after);
            const Rect& f = after.windows[flipped].frame;
            EXPECT_FALSE(region.contains(QPoint(static_cast<int>(f.midX()), static_cast<int>(f.midY())))) << flipped;
            QImage image = renderScene(before);
            {
                QPainter painter(&image);
                paintScene(painter, after, region);
            }
            EXPECT_EQ(pixelsApart(image, renderScene(after)), 0) << frame.minX() << " " << flipped;
        }
    }
}

// A kept title is drawn in the same pixels as drawText draws the elided title: scripts, marks,
// fractional places, titles too wide, and the titles it leaves to drawText.
TEST(ScreenScenePainting, AKeptTitleIsDrawnAsDrawTextDrawsIt) {
    qtTestApp();
    const std::string titles[] = {"Alpha — document 0", "A title far too long for the narrow window to show whole",
                                  "메모 — 새 문서", "مرحبا بالعالم", "Notes: 東京 ✓", "Q&A", "🚀 Launch",
                                  "a\tb", "a\nb", " spaced ", ""};
    const QRectF rects[] = {QRectF(76.5, 0, 300.25, 28), QRectF(10, 3.5, 61, 28), QRectF(0, 0, 20, 10)};
    TitleCache cache;
    for (int pass = 0; pass < 2; ++pass)  // laid out, then kept
        for (const std::string& title : titles)
            for (const QRectF& rect : rects) {
                QImage expected(400, 40, QImage::Format_ARGB32_Premultiplied), drawn = expected;
                expected.fill(QColor(244, 244, 244));
                drawn.fill(QColor(244, 244, 244));
                const auto paint = [&](QImage& image, const std::function<void(QPainter&)>& text) {
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    QFont font = painter.font();
                    font.setPixelSize(13);
                    font.setBold(true);
                    painter.setFont(font);
                    painter.setPen(QColor(40, 40, 40));
                    text(painter);
                };
                paint(expected, [&](QPainter& p) {
                    p.drawText(rect, Qt::AlignCenter,
                               p.fontMetrics().elidedText(QString::fromStdString(title), Qt::ElideRight,
                                                          static_cast<int>(rect.width())));
                });
                paint(drawn, [&](QPainter& p) { cache.draw(p, rect, title); });
                EXPECT_EQ(drawn, expected) << title << " in " << rect.width() << " pass " << pass;
            }
}

// An emoji in a window's title is drawn from the colour emoji font, not as an empty box in the
// title's grey.
TEST(ScreenScenePainting, AnEmojiInATitleIsDrawnInColour) {
    qtTestApp();
    // The title bar's buttons are coloured too: only what the emoji adds counts.
    const auto colouredIn = [](const std::string& title) {
        const QImage image = renderScene(sceneWith({shown(1, Rect(100, 100, 400, 200), title, true)}));
        int coloured = 0;
        for (int y = 100; y < 128; ++y)
            for (int x = 100; x < 500; ++x) coloured += QColor(image.pixel(x, y)).hsvSaturation() > 120 ? 1 : 0;
        return coloured;
    };
    EXPECT_GT(colouredIn("🚀 Launch"), colouredIn("Launch") + 10);
}

// A window behind another is still drawn where the front one leaves it visible: the strip it
// shows beside it and the rounded corners of the front window; a window hidden whole changes
// nothing.
TEST(ScreenScenePainting, WindowsBehindShowThroughWhatTheFrontWindowLeavesOpen) {
    qtTestApp();
    const SceneWindow back = shown(1, Rect(95, 95, 300, 200), "back");
    const SceneWindow front = shown(2, Rect(100, 100, 300, 200), "front", true);
    const SceneWindow hidden = shown(3, Rect(150, 150, 100, 80), "hidden");
    const QImage alone = renderScene(sceneWith({back}));
    const QImage empty = renderScene(sceneWith({}));
    const QImage stacked = renderScene(sceneWith({hidden, back, front}));
    for (const QPoint p : {QPoint(97, 150), QPoint(101, 101)}) {
        EXPECT_EQ(stacked.pixel(p), alone.pixel(p)) << p.x() << "," << p.y();
        EXPECT_NE(stacked.pixel(p), empty.pixel(p)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(stacked, renderScene(sceneWith({back, front})));
}

// A window's title bar fills its rounded top down to the bar's line, in the active or inactive
// shade; the corner outside the rounding stays the desktop.
TEST(ScreenScenePainting, TheTitleBarFollowsTheWindowsRoundedTop) {
    qtTestApp();
    const QImage empty = renderScene(sceneWith({}));
    for (const bool active : {true, false}) {
        const QImage image = renderScene(sceneWith({shown(1, Rect(100, 100, 300, 200), "w", active)}));
        const QColor bar = active ? QColor(232, 232, 232) : QColor(244, 244, 244);
        EXPECT_EQ(QColor(image.pixel(370, 110)), bar) << active;
        EXPECT_NE(QColor(image.pixel(370, 127)), bar) << active;  // the line under the bar
        EXPECT_NE(QColor(image.pixel(370, 128)), QColor(250, 250, 250)) << active;
        EXPECT_EQ(QColor(image.pixel(370, 140)), QColor(250, 250, 250)) << active;
        EXPECT_EQ(image.pixel(101, 101), empty.pixel(101, 101)) << active;
        EXPECT_EQ(image.pixel(398, 101), empty.pixel(398, 101)) << active;
    }
}

// The screen reads the desktop again on its own after a change, on a later turn of Qt's loop
// on its own thread, whichever thread changed the desktop.
TEST_F(ScreenFixture, TheScreenFollowsTheDesktopWithoutBeingAsked) {
    qtTestApp();
    SimScreenView view(mac.desktop, mac.events, 1);
    mac.desktop.raise(b1);
    EXPECT_EQ(titles(*view.scene()).back(), "A1") << "not before the event loop turns";
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(*view.scene()).back(), "B1");
    mac.desktop.setTitle(a1, "Renamed");
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(*view.scene()).front(), "Renamed");

    std::thread([&] { mac.desktop.raise(a1); }).join();
    EXPECT_EQ(titles(*view.scene()).back(), "B1") << "the other thread does not repaint";
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(*view.scene()).back(), "Renamed");
}

}  // namespace
}  // namespace tamsel::sim

namespace tamsel::sim {
namespace {

// A capture draws straight into its own pixels: it must equal the window rendered on its own
// image and converted to straight alpha, whatever the window and the size asked.
TEST_F(ScreenFixture, ACaptureIsTheWindowAsRenderedAlone) {
    qtTestApp();
    const auto slow = [&](const SimWindow& window, int width, int height) {
        platform::CapturedImage image;
        const QImage painted =
            renderWindow(sceneWindow(mac.desktop, window), QSize(width, height)).convertToFormat(QImage::Format_ARGB32);
        image.width = painted.width();
        image.height = painted.height();
        platform::Pixels pixels;
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(painted.constScanLine(y));
            pixels.insert(pixels.end(), row, row + image.width);
        }
        image.pixels = std::move(pixels);
        return image;
    };
    // A minimized window is drawn alone at whatever frame it has.
    const SimWindow active = *mac.desktop.window(a1), inactive = *mac.desktop.window(b1);
    SimWindow narrow = *mac.desktop.windowTitled(10, "A2"), tiny = narrow, fractional = narrow, flat = narrow;
    narrow.frame = Rect(10, 10, 30, 300);
    tiny.frame = Rect(10, 10, 3, 2);
    fractional.frame = Rect(10.5, 10.25, 301.5, 199.75);
    flat.frame = Rect(10, 10, 300, 0);
    struct Case {
        const char* what;
        const SimWindow& window;
        int width, height;
    } cases[] = {
        {"active, scaled down", active, 240, 160},  {"inactive, scaled up, large", inactive, 601, 401},
        {"narrow", narrow, 30, 300},                {"tiny", tiny, 3, 2},
        {"fractional frame", fractional, 97, 64},   {"no height", flat, 40, 1},
        {"no pixels", active, 0, 20},               {"a single pixel", active, 1, 1},
        {"active, odd scales", active, 217, 143},   {"inactive, odd scales", inactive, 299, 201},
    };
    // Kept pictures and titles serve every window of the same look, twice in a row too.
    CaptureCache kept;
    for (const auto& c : cases) {
        const auto expected = slow(c.window, c.width, c.height);
        EXPECT_EQ(capturedWindow(mac.desktop, c.window, c.width, c.height), expected) << c.what;
        EXPECT_EQ(capturedWindow(mac.desktop, c.window, c.width, c.height, &kept), expected) << c.what;
        EXPECT_EQ(capturedWindow(mac.desktop, c.window, c.width, c.height, &kept), expected) << c.what << ", again";
    }
}

// What a capture keeps must follow every change to a window's pixels: its title, whether it is
// active, its size, the size asked; a window that comes back to a look kept before, one whose
// look was dropped for newer ones, and one that went away.
TEST_F(ScreenFixture, KeptCapturesFollowTheWindow) {
    qtTestApp();
    const auto fresh = [&](uint64_t serial, int width, int height) {
        return capturedWindow(mac.desktop, *mac.desktop.window(serial), width, height);
    };
    CaptureCache kept;
    const auto check = [&](const char* what, uint64_t serial, int width, int height) {
        const SimWindow window = *mac.desktop.window(serial);
        EXPECT_EQ(capturedWindow(mac.desktop, window, width, height, &kept), fresh(serial, width, height)) << what;
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as it is", [] {}},
        {"renamed", [&] { mac.desktop.setTitle(a1, "A1 renamed"); }},
        {"a long title", [&] { mac.desktop.setTitle(a1, std::string(120, 'W')); }},
        {"a title of lines", [&] { mac.desktop.setTitle(a1, "one\ntwo\nthree\nfour\nfive"); }},
        {"a right-to-left title", [&] { mac.desktop.setTitle(a1, "\u05e9\u05dc\u05d5\u05dd"); }},
        {"no title", [&] { mac.desktop.setTitle(a1, ""); }},
        {"inactive", [&] { mac.desktop.activate(20); }},
        {"active again", [&] { mac.desktop.activate(10); }},
        {"moved", [&] { mac.desktop.moveWindow(a1, {100.5, 100.25}); }},
        {"resized", [&] { mac.desktop.resizeWindow(a1, {301.5, 199.75}); }},
        {"back to its size", [&] { mac.desktop.resizeWindow(a1, {300, 200}); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        check(what, a1, 240, 160);
        check(what, a1, 240, 160);
        check(what, a1, 217, 143);
    }
    // More looks than are kept, then the first again; another window of a kept look.
    for (int width = 100; width < 110; ++width) check("many sizes", a1, width, 80);
    check("the first look again", a1, 240, 160);
    mac.desktop.resizeWindow(b1, {300, 200});
    check("another window", b1, 240, 160);
    const SimWindow gone = *mac.desktop.window(a1);
    const auto before = capturedWindow(mac.desktop, gone, 240, 160);
    mac.desktop.closeWindow(a1);
    EXPECT_EQ(capturedWindow(mac.desktop, gone, 240, 160, &kept), capturedWindow(mac.desktop, gone, 240, 160))
        << "closed";
    EXPECT_NE(capturedWindow(mac.desktop, gone, 240, 160, &kept), before) << "closed windows are drawn inactive";
}

}  // namespace
}  // namespace tamsel::sim

namespace tamsel::sim {
namespace {

// A corner piece fills its square in the same pixels as the whole shape: rounded rectangles of
// many sizes on whole pixels, moved down as a shadow is, a title bar's rounded top, opaque and
// translucent, over a ground that differs from pixel to pixel.
TEST(ScreenScenePainting, ACornerPieceFillsItsSquareAsTheWholeShapeDoes) {
    qtTestApp();
    const auto rounded = [](QRect r) {
        QPainterPath path;
        path.addRoundedRect(QRectF(r), 10, 10);
        return path;
    };
    const auto titleBar = [](QRect r) {
        QPainterPath path;
        path.moveTo(r.left(), r.top() + 29);
        path.lineTo(r.left(), r.top() + 10);
        path.arcTo(QRectF(r.left(), r.top(), 20, 20), 180, -90);
        path.lineTo(r.left() + r.width() - 10, r.top());
        path.arcTo(QRectF(r.left() + r.width() - 20, r.top(), 20, 20), 90, -90);
        path.lineTo(r.left() + r.width(), r.top() + 29);
        path.closeSubpath();
        return path;
    };
    struct Case {
        const char* what;
        QRect frame;
        QPainterPath shape;
        bool bottom;  // the shape's bottom corners are rounded too
    } cases[] = {
        {"window", QRect(7, 9, 300, 200), rounded(QRect(7, 9, 300, 200)), true},
        {"odd sizes", QRect(3, 2, 641, 421), rounded(QRect(3, 2, 641, 421)), true},
        {"narrowest", QRect(5, 5, 20, 38), rounded(QRect(5, 5, 20, 38)), true},
        {"sizes that divide unevenly", QRect(11, 13, 333, 97), rounded(QRect(11, 13, 333, 97)), true},
        {"shadow", QRect(7, 17, 300, 200), rounded(QRect(7, 9, 300, 200)).translated(0, 8), true},
        {"title bar", QRect(7, 9, 300, 200), titleBar(QRect(7, 9, 300, 200)), false},
    };
    QImage ground(700, 460, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x) ground.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) * 3 % 256));
    for (const auto& c : cases)
        for (const QColor colour : {QColor(250, 250, 250), QColor(0, 0, 0, 70)}) {
            const QRect f = c.frame;
            const std::pair<QRect, Qt::Corner> corners[] = {
                {QRect(f.left(), f.top(), 10, 10), Qt::TopLeftCorner},
                {QRect(f.right() - 9, f.top(), 10, 10), Qt::TopRightCorner},
                {QRect(f.left(), f.bottom() - 9, 10, 10), Qt::BottomLeftCorner},
                {QRect(f.right() - 9, f.bottom() - 9, 10, 10), Qt::BottomRightCorner}};
            for (const auto& [square, corner] : corners) {
                const bool rounds = c.bottom || corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
                const auto piece = cornerPiece(c.shape, square, corner);
                ASSERT_EQ(piece.has_value(), rounds) << c.what << " " << corner;
                if (!piece) continue;
                const auto fill = [&](const QPainterPath& path) {
                    QImage image = ground;
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(colour);
                    painter.setClipRect(square);
                    painter.drawPath(path);
                    return image;
                };
                EXPECT_EQ(fill(*piece), fill(c.shape)) << c.what << " " << corner << " " << colour.alpha();
                EXPECT_NE(fill(*piece), ground) << c.what << " " << corner;
            }
        }
    // A square the outline crosses without a curve has no piece.
    EXPECT_FALSE(cornerPiece(rounded(QRect(7, 9, 300, 200)), QRect(100, 9, 10, 10), Qt::TopLeftCorner));
}

}  // namespace
}  // namespace tamsel::sim
