#include "tests/app/taskmanager/TaskManagerFixture.h"

#include "app/taskmanager/views/KeyCatcher.h"
#include "app/taskmanager/views/ProcessListView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/taskbar/DrawingPainter.h"
#include "platform/host/QtSurfaceLook.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

void press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &event);
}

// Whether a key press sent to `target` got past the application's filters to it.
struct Receiver : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class ProcessListViewTest : public test::TaskManagerFixture {
protected:
    // The program's style, which gives push buttons their room.
    ProcessListViewTest() {
        qtTestApp();
        host::useSurfaceStyle();
    }

    std::unique_ptr<ProcessListView> makeView(TaskbarTheme theme = TaskbarTheme::windows11, int height = 300) {
        auto view = std::make_unique<ProcessListView>(model, TaskManagerLook(theme, true, platform::ColorScheme::light),
                                                      mac.platform());
        view->resize(640, height);
        return view;
    }
    // Processes enough to make the list scroll: "worker 1000" and on.
    void addWorkers(int32_t count) {
        for (int32_t pid = 1000; pid < 1000 + count; ++pid) {
            sim::SimProcess p;
            p.pid = pid;
            p.name = "worker " + std::to_string(pid);
            mac.kernel.addProcess(p);
        }
    }
    QPointF centreOf(const ProcessListView& view, int32_t pid) {
        const auto& rows = model.rows();
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const ProcessRow& r) { return r.pid == pid; });
        return view.rowFrame(static_cast<size_t>(it - rows.begin())).center();
    }
};

}  // namespace

TEST(KeyCatcher, CatchesThePagingKeysOfItsOwnWindowOnly) {
    qtTestApp();
    QWidget window;
    auto* anchor = new QWidget(&window);
    auto* focused = new Receiver;
    focused->setParent(&window);
    Receiver otherWindow;
    KeyCatcher catcher(anchor);
    std::vector<KeyCatcher::Key> caught;
    catcher.onKey = [&](KeyCatcher::Key key) { caught.push_back(key); };

    catcher.isActive = false;
    press(*focused, Qt::Key_Home);  // inactive: the focused view gets it
    catcher.isActive = true;
    press(*focused, Qt::Key_PageDown, Qt::ShiftModifier);
    press(*focused, Qt::Key_Home);
    press(*focused, Qt::Key_End);
    press(*focused, Qt::Key_PageUp);
    press(*focused, Qt::Key_A);        // any other key passes
    press(otherWindow, Qt::Key_PageDown);  // another window's keys pass
    EXPECT_EQ(caught, (std::vector<KeyCatcher::Key>{KeyCatcher::Key::pageDown, KeyCatcher::Key::home,
                                                     KeyCatcher::Key::end, KeyCatcher::Key::pageUp}));
    EXPECT_EQ(focused->keys, (std::vector<int>{Qt::Key_Home, Qt::Key_A}));
    EXPECT_EQ(otherWindow.keys, std::vector<int>{Qt::Key_PageDown});
}

TEST_F(ProcessListViewTest, OnlyVisibleRowsArePaintedAndTheSelectionScrollsIntoView) {
    addWorkers(200);
    model.setTab(TaskManagerTab::processes);
    model.toggleSort(ProcessSortKey::pid);
    sampleTwice();
    auto view = makeView();
    view->grab();
    const auto listRows = static_cast<size_t>(std::ceil(view->listFrame().height() / ProcessListContent::rowHeight));
    ASSERT_GT(model.rows().size(), 200u);
    EXPECT_LE(view->paintedRows().size(), listRows);
    EXPECT_EQ(view->paintedRows().front(), 0u);

    model.selectEdge(true);
    view->grab();
    EXPECT_EQ(view->paintedRows().back(), model.rows().size() - 1);
    const QRectF last = view->rowFrame(model.rows().size() - 1);
    EXPECT_NEAR(last.bottom(), view->listFrame().bottom(), 0.5);  // just enough to show it
}

// With the scroll bar shown the rows are narrower than the view: the header's titles stand over
// their own cells all the same, where they used to sit a scroll bar's width right of them.
TEST_F(ProcessListViewTest, HeaderTitlesStandOverTheirCellsBesideTheScrollBar) {
    addWorkers(60);
    model.setTab(TaskManagerTab::processes);
    sampleTwice();
    auto view = makeView();
    const QImage image = view->grab().toImage();
    ASSERT_LT(view->listFrame().width(), view->width()) << "the scroll bar shows";
    const auto ink = [&](double top, double bottom, double from, double to) {
        for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x)
            for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y)
                if (image.pixelColor(x, y).lightness() < 180) return x;
        return -1;
    };
    const double header = ProcessListContent::headerHeight(view->look());
    const QRectF row = view->rowFrame(0);
    for (const auto& c : view->columnFrames()) {
        if (c.column != ProcessListContent::Column::user && c.column != ProcessListContent::Column::kind) continue;
        const double left = ProcessListContent::sideInset + c.x;
        const int title = ink(header - 20, header - 4, left, left + 40);
        const int text = ink(row.top() + 4, row.bottom() - 4, left, left + 40);
        ASSERT_GE(title, 0) << c.title;
        ASSERT_GE(text, 0) << c.title;
        EXPECT_NEAR(title, text, 2) << c.title;
    }
}

// The Processes tab's note wraps beside the buttons in a narrow window instead of running under them;
// the buttons keep room around their titles.
TEST_F(ProcessListViewTest, TheNoteWrapsBesideTheButtons) {
    model.setTab(TaskManagerTab::processes);
    sampleTwice();
    auto view = makeView(TaskbarTheme::windows11, 300);
    view->resize(420, 300);
    view->show();
    settle();
    const QLabel* note = view->noteLabel();
    ASSERT_TRUE(note->isVisible());
    EXPECT_LE(note->geometry().right(), view->forceQuitButton()->geometry().left());
    for (const QPushButton* button : {view->forceQuitButton(), view->endTaskButton()})
        EXPECT_GE(button->width() - button->fontMetrics().horizontalAdvance(button->text()), 20)
            << "room around " << button->text().toStdString();
    // A label squeezed below the size it needs is cut.
    EXPECT_LE(note->minimumSizeHint().width(), note->width());
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_NEAR(view->listFrame().bottom() + 1, view->height() - view->forceQuitButton()->parentWidget()->height(), 0.5);
}

TEST_F(ProcessListViewTest, KeysClicksAndFocus) {
    model.setTab(TaskManagerTab::processes);
    model.toggleSort(ProcessSortKey::pid);
    sampleTwice();
    QWidget window;
    auto* other = new Receiver;
    other->setParent(&window);
    auto view = makeView();
    view->setParent(&window);
    window.show();
    other->setFocus();
    QApplication::processEvents();

    // Without the focus Home and End go elsewhere.
    press(*view, Qt::Key_End);
    EXPECT_EQ(model.selection(), std::nullopt);

    view->pressAt(centreOf(*view, 300), Qt::LeftButton);
    EXPECT_EQ(model.selection(), 300);
    EXPECT_TRUE(view->hasFocus());
    press(*view, Qt::Key_End);
    EXPECT_EQ(model.selection(), model.rows().back().pid);
    press(*view, Qt::Key_Home);
    EXPECT_EQ(model.selection(), model.rows().front().pid);
    press(*view, Qt::Key_Down);
    EXPECT_EQ(model.selection(), model.rows()[1].pid);
    press(*view, Qt::Key_Right);
    EXPECT_EQ(model.selection(), model.rows()[1].pid);

    // Delete ends the selected task, but never a blocked one.
    model.setSelection(1);
    press(*view, Qt::Key_Delete);
    EXPECT_TRUE(signalsTo(1).empty());
    model.setSelection(302);
    mac.alerts.answer(1);
    press(*view, Qt::Key_Backspace);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "End “rootd”?");

    // Only a double click on an application switches to it.
    std::vector<int32_t> switched;
    model.onSwitchTo = [&](int32_t pid) { switched.push_back(pid); };
    view->doubleClickAt(centreOf(*view, 300));
    EXPECT_EQ(model.selection(), 300);
    view->doubleClickAt(centreOf(*view, 501));
    EXPECT_EQ(switched, std::vector<int32_t>{501});

    // Moving over rows highlights only the last one entered.
    view->pointerAt(centreOf(*view, 300));
    view->pointerAt(centreOf(*view, 301));
    EXPECT_EQ(view->hovered(), 301);

    // A header click sorts.
    view->pressAt(QPointF(20, 10), Qt::LeftButton);
    EXPECT_EQ(model.sort(), (ProcessSort{ProcessSortKey::name, true}));
}

TEST_F(ProcessListViewTest, ActionBarContextMenuAndInlineForceQuit) {
    sampleTwice();  // the Apps tab
    auto view = makeView();
    EXPECT_FALSE(view->noteLabel()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->switchToButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->endTaskButton()->isEnabled());
    EXPECT_FALSE(view->forceQuitButton()->isEnabled());
    model.setSelection(501);
    EXPECT_TRUE(view->switchToButton()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->endTaskButton()->isEnabled());

    mac.menus.choose({"Copy PID"});
    view->pressAt(centreOf(*view, 501), Qt::RightButton);
    EXPECT_EQ(mac.pasteboard.text, "501");
    EXPECT_EQ(mac.pasteboard.log, (std::vector<std::string>{"clear", "string 501"}));

    mac.menus.choose({"Show in Finder"});
    view->pressAt(centreOf(*view, 501), Qt::RightButton);
    ASSERT_FALSE(mac.workspace.requests().empty());
    EXPECT_EQ(mac.workspace.requests().back().urls, std::vector<std::string>{"/Applications/Editor.app"});
    ProcessRow pathless = rowOf(501);
    pathless.path.reset();
    view->showInFinder(pathless);
    EXPECT_EQ(mac.beeper.beeps, 1);

    // Notes stays after End Task: three seconds later its row offers Force Quit.
    view->endTaskButton()->click();
    model.setSelection(502);
    view->endTaskButton()->click();
    mac.loop.advance(TaskManagerModel::endCheckDelay);
    settle();
    EXPECT_EQ(model.notEnded(), std::set<int32_t>{502});
    view->grab();
    mac.alerts.answer(1);
    const auto rows = model.rows();
    const auto index = static_cast<size_t>(std::find_if(rows.begin(), rows.end(), [](const ProcessRow& r) { return r.pid == 502; }) - rows.begin());
    const QRectF row = view->rowFrame(index);
    // The button stands after the name; find it by clicking along the row.
    bool asked = false;
    for (double x = row.left() + 40; x < row.right() && !asked; x += 4) {
        view->pressAt(QPointF(x, row.center().y()), Qt::LeftButton);
        asked = !mac.alerts.shown.empty();
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(mac.alerts.shown.back().messageText, "Force quit “Notes”?");
}

TEST_F(ProcessListViewTest, PaintsSelectionHeatAndClassicWhiteText) {
    model.setTab(TaskManagerTab::processes);
    model.toggleSort(ProcessSortKey::pid);
    sampleTwice();
    const auto pixel = [](const QImage& image, QPointF p) { return image.pixelColor(p.toPoint()); };

    // Modern: a heat cell behind the busy process's CPU figure; the selected row in the selection tint.
    auto view = makeView(TaskbarTheme::windows11);
    const auto cpu = ProcessListContent::columns(TaskManagerTab::processes, view->width())[4];
    const QRectF busy = view->rowFrame(static_cast<size_t>(
        std::find_if(model.rows().begin(), model.rows().end(), [](const ProcessRow& r) { return r.pid == 300; }) -
        model.rows().begin()));
    QImage image = view->grab().toImage();
    const QColor heat = pixel(image, QPointF(ProcessListContent::sideInset + cpu.x + 2, busy.top() + 2));
    const QColor expected = DrawingPainter::qColor(ProcessListContent::heatColor(0.2));
    const QColor background(251, 251, 251);
    const double a = expected.alphaF();
    EXPECT_NEAR(heat.red(), expected.red() * a + background.red() * (1 - a), 3);
    EXPECT_NEAR(heat.blue(), expected.blue() * a + background.blue() * (1 - a), 3);

    model.setSelection(300);
    image = view->grab().toImage();
    const QColor selected = pixel(image, QPointF(ProcessListContent::sideInset + cpu.x + 2, busy.top() + 2));
    EXPECT_NEAR(selected.red(), 251 * 0.94, 2);  // black at 0.06 over the pane, no heat
    EXPECT_EQ(selected.red(), selected.blue());

    // Classic: the selected row in the full accent with white text.
    auto classic = makeView(TaskbarTheme::windowsXP);
    image = classic->grab().toImage();
    const QRectF row = classic->rowFrame(static_cast<size_t>(
        std::find_if(model.rows().begin(), model.rows().end(), [](const ProcessRow& r) { return r.pid == 300; }) -
        model.rows().begin()));
    const QColor accent = QColor::fromRgbF(0.19f, 0.42f, 0.77f);
    const QColor drawn = pixel(image, QPointF(row.right() - 2, row.top() + 2));
    EXPECT_NEAR(drawn.red(), accent.red(), 1);
    EXPECT_NEAR(drawn.green(), accent.green(), 1);
    EXPECT_NEAR(drawn.blue(), accent.blue(), 1);
    int white = 0;
    for (int x = static_cast<int>(row.left()); x < static_cast<int>(row.right()); ++x)
        for (int y = static_cast<int>(row.top()); y < static_cast<int>(row.bottom()); ++y)
            white += image.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(white, 20);
}

// The row menu opens at the pointer on the simulated display, flipped with that display's height
// (900), not with this machine's screen.
TEST_F(ProcessListViewTest, TheRowMenuOpensAtThePointerOnTheSimulatedDisplay) {
    sampleTwice();
    auto view = makeView();
    view->move(100, 200);
    const QPointF at = centreOf(*view, 501);
    const QPointF global = view->mapToGlobal(at);
    mac.menus.dismiss();
    view->pressAt(at, Qt::RightButton);
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    EXPECT_EQ(mac.menus.shown[0].location, (Point{global.x(), 900 - global.y()}));
    EXPECT_GT(global.y(), 200);
}
