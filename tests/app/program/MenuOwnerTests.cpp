#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/program/Program.h"
#include "app/shell/AppCoordinator.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/start/views/StartMenuRoot.h"
#include "app/start/views/StartPageView.h"
#include "app/taskmanager/TaskManagerController.h"
#include "app/taskmanager/views/ProcessListView.h"
#include "app/taskmanager/views/TaskManagerView.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "tests/platform/host/QtTestApp.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tamsel {
namespace {

// A menu opened from a view runs its own loop, in which the view's owner may close and let the
// view go. Each case opens a menu by a right press on a view, closes the owner while the menu is
// open, then chooses an item: the view lasts until the press is done, so the choice still acts
// on a live view, and goes after it; nothing reads it afterwards (the sanitizer build tells).
struct MenuOwnerProgram : ::testing::Test {
    QApplication& app = qtTestApp();
    Program run{ProgramMac::Presentation::offScreen, std::nullopt, *sim::Scenario::builtin().scenario};
    sim::SimMac& mac = run.mac.mac();

    void SetUp() override {
        mac.appearance.motionReduced = true;
        run.launch();
        run.mac.advance(3);
    }
    void TearDown() override {
        run.delegate.applicationWillTerminate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void rightPress(QWidget& view, QPointF at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // While the menu is open: `close` closes the owner, the queues run, then the item titled
    // `choice` is chosen.
    void closeUnderTheMenu(std::function<void()> close, std::string choice) {
        mac.menus.script([this, close = std::move(close), choice](const platform::Menu& menu) {
            close();
            run.mac.advance(0.1);
            return menu.find({choice});
        });
    }
};

// Calculator pinned and the Start menu shown on the first bar; `page` is its page and `at` the
// middle of the pinned tile, in the page's coordinates.
void showPinnedTile(AppCoordinator& coordinator, StartMenuController*& menu, StartPageView*& page, QPointF& at) {
    coordinator.store().setStartPins({PinnedApp{"com.apple.calculator", "/System/Applications/Calculator.app", "Calculator"}});
    menu = &dynamic_cast<StartMenuController&>(coordinator.popups().startMenu());
    const auto& bars = coordinator.bars().byDisplay();
    ASSERT_FALSE(bars.empty());
    menu->show(*bars.begin()->second);
    ASSERT_TRUE(menu->isVisible());
    page = dynamic_cast<StartMenuPanel&>(menu->surface()).root().page();
    ASSERT_TRUE(page);
    const auto tile = std::find_if(page->layout().items.begin(), page->layout().items.end(),
                                   [](const StartPageLayout::PageItem& item) { return item.entry.has_value(); });
    ASSERT_NE(tile, page->layout().items.end());
    at = QPointF(tile->frame.midX(), tile->frame.midY());
}

TEST_F(MenuOwnerProgram, ATaskManagerRowMenuCopiesThePIDAfterTheWindowClosedUnderItAndItsListGoesOnceThePressIsDone) {
    auto& coordinator = run.delegate.coordinator;
    mac.pasteboard.setString("kept");
    // The window closed (as a window manager closes it) under a process row's menu.
    coordinator.hotkeys().performHotkey(HotkeyAction::taskManager);
    auto* controller = dynamic_cast<TaskManagerController*>(&coordinator.services().taskManager());
    ASSERT_TRUE(controller);
    run.mac.advance(TaskManagerModel::interval + 0.1);
    auto* window = dynamic_cast<TaskManagerWindow*>(controller->window());
    ASSERT_TRUE(window);
    auto* list = window->view().processList();
    ASSERT_TRUE(list && !controller->model().rows().empty());
    const int32_t pid = controller->model().rows().front().pid;
    QPointer<ProcessListView> held(list);
    closeUnderTheMenu([window] { window->close(); }, "Copy PID");
    rightPress(*list, list->rowFrame(0).center());
    EXPECT_FALSE(controller->window());
    EXPECT_EQ(mac.pasteboard.text, std::to_string(pid));
    EXPECT_TRUE(held) << "not while the press is delivered";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held);
}

TEST_F(MenuOwnerProgram, AStartTileMenuShowsTheAppInFinderAfterTheStartMenuHidUnderItAndItsPageGoesOnceThePressIsDone) {
    auto& coordinator = run.delegate.coordinator;
    mac.workspace.record();
    StartMenuController* menu = nullptr;
    StartPageView* page = nullptr;
    QPointF tile;
    ASSERT_NO_FATAL_FAILURE(showPinnedTile(coordinator, menu, page, tile));
    QPointer<QWidget> held(page->widget());
    closeUnderTheMenu([menu] { menu->hide(); }, "Show in Finder");
    rightPress(*page->widget(), tile);
    EXPECT_FALSE(menu->isVisible());
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, sim::SimWorkspace::Request::Kind::reveal);
    EXPECT_EQ(requests[0].urls, std::vector<std::string>{"/System/Applications/Calculator.app"});
    EXPECT_TRUE(held) << "not while the press is delivered";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held);
}

// The program on this machine's screen, where a menu is a Qt menu running its own event loop.
// The Start menu hides while a tile's menu stays open, and that loop turns before the menu
// closes: the page that opened the menu lasts until the right press that opened it has been
// delivered through the window, and the choice acts.
TEST(MenuOwnerOnScreen, AStartTileMenuOutlastsTheStartMenuAndActsWhileItsPageLastsUntilThePressIsDelivered) {
    qtTestApp();
    Program run(ProgramMac::Presentation::onScreen, std::nullopt, *sim::Scenario::builtin().scenario);
    auto& mac = run.mac.mac();
    mac.appearance.motionReduced = true;
    run.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
    run.launch();
    run.mac.advance(3);
    mac.workspace.record();
    auto& coordinator = run.delegate.coordinator;
    StartMenuController* start = nullptr;
    StartPageView* page = nullptr;
    QPointF tile;
    ASSERT_NO_FATAL_FAILURE(showPinnedTile(coordinator, start, page, tile));
    QWidget* view = page->widget();
    QPointer<QWidget> held(view);

    // Seen on the menu's first turn, then on a later one.
    int turns = 0;
    bool pageLastedTheMenu = false;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) return;
        if (++turns == 1) {
            start->hide();
            return;
        }
        pageLastedTheMenu = !held.isNull();
        for (QAction* action : open->actions())
            if (action->text() == "Show in Finder") action->trigger();
        open->close();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    });
    user.start();
    deadline.start(5'000);
    QWindow* window = view->window()->windowHandle();
    ASSERT_TRUE(window);
    const QPoint at = view->mapTo(view->window(), tile.toPoint());
    QTest::mousePress(window, Qt::RightButton, {}, at);
    user.stop();
    EXPECT_EQ(turns, 2);
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(pageLastedTheMenu);
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, sim::SimWorkspace::Request::Kind::reveal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held);
    run.delegate.applicationWillTerminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tamsel
