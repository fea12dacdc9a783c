/*
 * Drives the Task Manager's Qt widgets directly and reads back frames, pixels, model state and the
 * requests recorded by a simulated Mac. The settings store and the Mac's colour scheme decide the
 * look, and the model decides the tab, so a test changes one of these and then inspects the
 * widgets. Mouse and hover events are sent straight to a widget, and painting is captured in an
 * image on demand. Work queued on the simulated loop takes effect when a test turns that loop,
 * which is separate from Qt's own event loop; the row menu test at the end needs both.
 */
#include "tests/app/taskmanager/TaskManagerFixture.h"

#include "app/shell/SettingsStore.h"
#include "app/taskmanager/TaskManagerController.h"
#include "app/taskmanager/views/PerformanceView.h"
#include "app/taskmanager/views/ProcessListView.h"
#include "app/taskmanager/views/TaskManagerNavigation.h"
#include "app/taskmanager/views/TaskManagerPaint.h"
#include "app/taskmanager/views/TaskManagerTitleBar.h"
#include "app/taskmanager/views/TaskManagerView.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "core/SurfacePalette.h"
#include "platform/host/QtMenus.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

// Each test gets its own fixture, and with it a fresh store. Views and windows are locals of the
// test body, so they are destroyed before the store, the model and the simulated Mac they were
// built from.
class TaskManagerViewTest : public test::TaskManagerFixture {
protected:
    // Qt needs its application object before the first widget is constructed, so it is obtained
    // here, ahead of the test body.
    TaskManagerViewTest() { qtTestApp(); }

    // Edits a copy of the settings and stores it in one call, so listeners see a single new state.
    // The visibility is written after applyTheme, so the caller's value holds whatever the theme
    // sets.
    void useTheme(TaskbarTheme theme, bool shown = true) {
        TaskbarSettings settings = store.settings();
        settings.applyTheme(theme);
        settings.showTaskbar = shown;
        store.setSettings(settings);
    }
    // The height of 520 is the base of the frame numbers expected below. The view must be shown,
    // because Qt's isVisible() is false for a child of a hidden parent and the search field test
    // relies on it.
    std::unique_ptr<TaskManagerView> makeView() {
        auto view = std::make_unique<TaskManagerView>(model, store, mac.platform());
        view->resize(760, 520);
        view->show();
        return view;
    }

    SettingsStore store{mac.platform(), diagnostics};
};

// One image pixel stands for one widget coordinate, so tests can sample at positions worked out
// from the layout. The transparent fill comes first because a new QImage holds undefined pixels
// and a widget need not paint its whole area.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

}  // namespace

TEST_F(TaskManagerViewTest, ArrangementFollowsTheLook) {
    struct Case {
        const char* name;
        TaskbarTheme theme;
        bool shown;
        bool titleBar;
        bool status;
    };
    // The first row uses the glass theme with the taskbar off and must have neither title bar nor
    // status bar, which shows that the visibility setting wins over the theme.
    const Case cases[] = {{"taskbar off", TaskbarTheme::windows7, false, false, false},
                          {"modern", TaskbarTheme::windows11, true, true, false},
                          {"flat", TaskbarTheme::windows10, true, true, false},
                          {"glass", TaskbarTheme::windows7, true, true, true},
                          {"classic", TaskbarTheme::windowsXP, true, true, true}};
    for (const auto& c : cases) {
        useTheme(c.theme, c.shown);
        auto view = makeView();
        EXPECT_EQ(view->titleBar() != nullptr, c.titleBar) << c.name;
        EXPECT_EQ(view->statusFrame().height(), c.status ? 22 : 0) << c.name;
        // With a status bar the page ends at 520 - 22 - 6 = 492. Without one it ends at 508 in the
        // modern look, which keeps a margin of 12, and at 520 in the flat look and with the
        // taskbar off.
        EXPECT_EQ(view->pageFrame().bottom(), c.status ? 520 - 22 - 6 : 520 - (c.titleBar && c.theme == TaskbarTheme::windows11 ? 12 : 0))
            << c.name;
        EXPECT_TRUE(view->processList()) << c.name;
    }
}

TEST_F(TaskManagerViewTest, SearchFieldLeavesOnPerformanceAndComesBackWithItsText) {
    auto view = makeView();
    view->searchField()->setText("12");
    // setText() changes the field without emitting textEdited, which Qt reserves for edits by the
    // user. The signal is emitted by hand so that the query reaches the model as it would from
    // typing.
    Q_EMIT view->searchField()->textEdited("12");
    EXPECT_EQ(model.query(), "12");

    // The tab is changed on the model, not in the navigation, so this also covers the view
    // following the model. The page of the other tab is gone afterwards: a pointer from
    // processList() must not be kept across a tab change.
    model.setTab(TaskManagerTab::performance);
    EXPECT_FALSE(view->searchField()->isVisible());
    EXPECT_TRUE(view->performance());
    EXPECT_FALSE(view->processList());

    model.setTab(TaskManagerTab::apps);
    EXPECT_TRUE(view->searchField()->isVisible());
    EXPECT_EQ(view->searchField()->text(), "12");
    EXPECT_TRUE(view->processList());
}

TEST_F(TaskManagerViewTest, RestylesWithTheStoreAndTheSystemAppearance) {
    useTheme(TaskbarTheme::windows11);
    TaskManagerWindow window(model, store, mac.platform());
    EXPECT_TRUE(window.isThemed());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);

    mac.setColorScheme(platform::ColorScheme::dark);
    // The new colour scheme reaches the window through the simulated loop, so the look is read
    // after the loop has run. The store change further down is checked without a turn.
    mac.loop.runUntilIdle();
    EXPECT_EQ(window.view().look(), TaskManagerLook(TaskbarTheme::windows11, true, platform::ColorScheme::dark));

    useTheme(TaskbarTheme::windows11, false);  // the taskbar off: the window's own title bar
    EXPECT_EQ(window.view().look().kind, TaskManagerLook::Kind::mac);
    EXPECT_FALSE(window.isThemed());
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.view().titleBar());
}

TEST_F(TaskManagerViewTest, HoveredFlatCloseButtonTurnsRed) {
    useTheme(TaskbarTheme::windows10);
    auto view = makeView();
    CaptionButton* close = view->titleBar()->button(CaptionButton::Kind::close);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->size(), QSize(46, 30));
    // The enter event is sent by hand, so the hover state does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(close, &enter);
    EXPECT_TRUE(close->hovered());
    const QImage image = render(*close);
    // The corner at (2, 2) is well away from the glyph, so it shows the plain hover fill.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(196, 43, 28));
    // The glyph in the middle is white (its edges blend into the red).
    bool white = false;
    // The button is 46 by 30 with its centre at (23, 15), and the loops cover x 16 to 29 and y 8
    // to 21 around it. The fill has a green value of 43, so a value above 200 can only come from
    // the glyph.
    for (int x = 16; x < 30; ++x)
        for (int y = 8; y < 22; ++y) white = white || image.pixelColor(x, y).green() > 200;
    EXPECT_TRUE(white);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(close, &leave);
    EXPECT_FALSE(close->hovered());
}

TEST_F(TaskManagerViewTest, CaptionButtonsWithoutAKeyWindowDoNothing) {
    useTheme(TaskbarTheme::windows11);
    TaskManagerWindow window(model, store, mac.platform());
    int closes = 0;
    window.onWillClose = [&] { ++closes; };
    // A precondition of the test: with an active window around, the caption button could have a
    // target and the count of 0 would prove nothing.
    ASSERT_FALSE(QApplication::activeWindow());
    window.view().titleBar()->button(CaptionButton::Kind::close)->perform();
    EXPECT_EQ(closes, 0);
    // Called on the window itself, the close goes through without a key window. That shows the
    // count stayed at 0 because of the button's way to its window, not because closing was
    // refused.
    window.performClose();
    EXPECT_EQ(closes, 1);
}

TEST_F(TaskManagerViewTest, DoubleClickOnTheTitleBarZooms) {
    useTheme(TaskbarTheme::windows11);
    TaskManagerWindow window(model, store, mac.platform());
    // A known starting frame that differs from the screen's visible frame, so that both the zoom
    // and the way back can be told apart.
    window.setFrame({100, 100, 760, 520});
    const auto visible = mac.platform().screens->mainScreen()->visibleFrame;
    auto* bar = window.view().titleBar();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(200, 10), QPointF(200, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &click);
    EXPECT_EQ(window.frame(), visible);
    // The second double-click must restore the remembered frame exactly, so zooming is a toggle
    // and not a one-way resize.
    QApplication::sendEvent(bar, &click);
    EXPECT_EQ(window.frame(), Rect(100, 100, 760, 520));
}

TEST_F(TaskManagerViewTest, ClassicTabsPaintTheirHeights) {
    useTheme(TaskbarTheme::windowsXP);
    auto view = makeView();
    const auto frames = view->navigation()->frames();
    ASSERT_EQ(frames.size(), 3u);
    // The first tab is 24 high and the others 21. As the first two share their maxY, the 3 extra
    // units of the first stick out at the opposite edge.
    EXPECT_EQ(frames[0].frame.height(), 24);
    EXPECT_EQ(frames[1].frame.height(), 21);
    EXPECT_EQ(frames[0].frame.maxY(), frames[1].frame.maxY());
    // A click on the second tab selects it.
    view->navigation()->choose(QPointF(frames[1].frame.midX(), frames[1].frame.midY()));
    EXPECT_EQ(model.tab(), TaskManagerTab::processes);
}

// A history shorter than its capacity is drawn against the right edge. With 30 places there are 29
// steps, and over a width of 290 each is 10 wide, so two values cover x from 280 to 290.
TEST_F(TaskManagerViewTest, SparklineDrawsTwoValuesInTheLastStep) {
    const TaskManagerLook look(TaskbarTheme::windows11, true, platform::ColorScheme::light);
    const TaskManagerPaint paint(look, *mac.platform().appearance);
    QImage image(290, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Both values equal the maximum of 1, so the line runs along the top and the area below it
        // includes y = 50. The enclosing block ends the painter before the image is read.
        paint.sparkline(painter, QRectF(0, 0, 290, 100), {1, 1}, 1, false, 30);
    }
    const QColor background = paint.color(look.graphBackground);
    EXPECT_EQ(image.pixelColor(200, 50), background);  // left of the last 1/29
    EXPECT_NE(image.pixelColor(285, 50), background);  // the area under the line

    // This local hides the fixture's simulated Mac for the rest of the test, which is why the next
    // line reaches it through this->mac.
    const TaskManagerLook mac(TaskbarTheme::windows11, false, platform::ColorScheme::light);
    const TaskManagerPaint macPaint(mac, *this->mac.platform().appearance);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // With no values there is no line or area to draw, but the background must still be
        // filled: the image was cleared to transparent, and the pixel checked next has to have the
        // graph's background colour.
        macPaint.sparkline(painter, QRectF(0, 0, 290, 100), {}, 1, true, 30);
    }
    // No grid line at a fifth of the height.
    EXPECT_EQ(image.pixelColor(100, 20), macPaint.color(mac.graphBackground));
}

TEST_F(TaskManagerViewTest, SideListShowsProcessorBarsOnlyForTheCPU) {
    sampleTwice();
    useTheme(TaskbarTheme::windows11);
    const TaskManagerLook look(TaskbarTheme::windows11, true, platform::ColorScheme::light);
    PerformanceView view(model, look, mac.platform());
    view.resize(560, 400);
    EXPECT_EQ(view.selected(), Resource::cpu);
    EXPECT_TRUE(view.showsProcessorBars());
    // The click point comes from the view's own row frame, so the test survives a change of row
    // heights.
    view.clickAt(view.rowFrame(Resource::memory).center());
    EXPECT_EQ(view.selected(), Resource::memory);
    EXPECT_FALSE(view.showsProcessorBars());

    const TaskManagerLook glass(TaskbarTheme::windows7, true, platform::ColorScheme::light);
    PerformanceView stacked(model, glass, mac.platform());
    EXPECT_TRUE(stacked.showsProcessorBars());
    // The glass look has no side list, so a row's frame is empty there. Callers have to expect an
    // empty frame and not use its centre as a click target.
    EXPECT_TRUE(stacked.rowFrame(Resource::memory).isEmpty());
}

TEST_F(TaskManagerViewTest, ActivityMonitorLinkOpensItOnlyWhenInstalled) {
    const TaskManagerLook look(TaskbarTheme::windows11, true, platform::ColorScheme::light);
    PerformanceView view(model, look, mac.platform());
    view.resize(560, 400);
    // The pane is painted before the link's frame is read, and the frame must have an area, or the
    // click below would miss the link and the empty request list would pass for the wrong reason.
    render(*view.pane());
    ASSERT_FALSE(view.linkFrame().isEmpty());
    view.clickAt(view.linkFrame().center());
    EXPECT_TRUE(mac.workspace.requests().empty());

    const auto parsed = sim::Scenario::parse(R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
        "installed": [{"bundleID": "com.apple.ActivityMonitor",
        "name": "Activity Monitor", "path": "/System/Applications/Utilities/Activity Monitor.app"}]})");
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    // A second simulated Mac, with its own diagnostics and model, has the application installed.
    // It is declared first and so outlives the objects built on its platform.
    sim::SimMac other(*parsed.scenario);
    other.record();
    DiagnosticsCenter otherDiagnostics(other.platform());
    TaskManagerModel otherModel(other.platform(), otherDiagnostics);
    PerformanceView installed(otherModel, look, other.platform());
    installed.resize(560, 400);
    render(*installed.pane());
    installed.clickAt(installed.linkFrame().center());
    const auto requests = other.workspace.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].application, "/System/Applications/Utilities/Activity Monitor.app");
}

// The action buttons draw in the window's look: in the dark mac look their face is dark, as the
// window is, where the toolkit's default drew light buttons with the look's light text on them.
TEST_F(TaskManagerViewTest, ActionButtonsAreDarkInTheDarkMacLook) {
    useTheme(TaskbarTheme::windows11, false);
    mac.setColorScheme(platform::ColorScheme::dark);
    auto view = makeView();
    ASSERT_TRUE(view->processList());
    QPushButton* button = view->processList()->endTaskButton();
    // Enabled by hand so that the button's normal colours are measured, as no row has been
    // selected here.
    button->setEnabled(true);
    const QImage image = render(*button);
    // Three pixels in from the left at half height lies inside the button's border and before the
    // centred title, so it samples the bare face.
    const QColor face = image.pixelColor(3, image.height() / 2);
    EXPECT_LT(face.lightnessF(), 0.45) << face.name().toStdString();
    const auto colour = [](const QColor& c) { return Color::rgb(c.redF(), c.greenF(), c.blueF()); };
    // The strongest contrast found in any pixel stands for the title. Glyph edges blend into the
    // face, so an average or a single sample would understate it.
    double title = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            title = std::max(title, SurfaceColors::contrast(colour(image.pixelColor(x, y)), colour(face)));
    EXPECT_GE(title, 4.5) << "the title stands out from the face";
}

// Through Qt's own menu: the window system closes the Task Manager while a row's menu runs its
// loop, and the controller lets the window go on the next turn, inside that loop. The window
// goes once the press that opened the menu is done, and the item chosen in the meantime finds
// its view still there.
TEST_F(TaskManagerViewTest, TheWindowClosedWhileARowMenuIsOpenGoesOnceThePressIsDone) {
    // A copy of the platform takes real Qt menus in place of the simulated ones, because the test
    // needs a menu that runs a nested event loop. The menus are declared before the controller and
    // so outlive it.
    platform::Platform platform = mac.platform();
    host::QtMenus menus(mac.loop, mac.screens, mac.notifications);
    platform.menus = &menus;
    TaskManagerController controller(platform, diagnostics, {}, [&](TaskManagerModel& model) {
        return TaskManagerWindow::make(model, store, platform);
    });
    controller.show(TaskManagerTab::processes);
    settle();
    // One sampling interval passes so that the model takes another sample; the rows must be there
    // before one can be pressed.
    mac.loop.advance(TaskManagerModel::interval);
    settle();
    // QPointer turns null when its object is destroyed, so the tests below can ask whether the
    // window still exists without touching a dead one.
    QPointer<TaskManagerWindow> window = dynamic_cast<TaskManagerWindow*>(controller.window());
    ASSERT_TRUE(window);
    QPointer<ProcessListView> list = window->view().processList();
    ASSERT_TRUE(list && !controller.model().rows().empty());
    const int32_t pid = controller.model().rows().front().pid;

    // The window closes while the menu is open; the menu's loop turns a while before the choice,
    // as it does while the user looks at it.
    bool open = false, keptWhileOpen = false;
    // Both timers are set before the press and fire inside the menu's loop, since sendEvent below
    // does not return until the menu is closed.
    QTimer::singleShot(0, [&] {
        open = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
        window->close();
        mac.loop.runUntilIdle();  // the controller lets the window go
    });
    QTimer::singleShot(50, [&] {
        keptWhileOpen = !window.isNull();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->text() == "Copy PID") action->trigger();
        // Closing the menu ends its nested loop and lets the press finish.
        menu->close();
    });
    // If the menu never closes, this cancels it after 3 seconds, so a failure ends in failed
    // expectations and not in a hanging test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(3000);
    const QPointF at = list->rowFrame(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &press);

    EXPECT_TRUE(open);
    EXPECT_TRUE(keptWhileOpen) << "not while the menu is open";
    // The controller has already dropped the window while the object itself is still alive,
    // waiting for its deferred deletion.
    EXPECT_FALSE(controller.window());
    EXPECT_TRUE(window) << "not while the press is being delivered";
    EXPECT_EQ(mac.pasteboard.text, std::to_string(pid));
    // The test body runs outside an event loop, so the deferred deletion is delivered explicitly.
    // Only then may the window be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}
