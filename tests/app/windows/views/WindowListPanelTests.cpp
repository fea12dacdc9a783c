// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "tests/app/windows/WindowListFixture.h"

#include "app/windows/views/WindowListPanel.h"

#include <QApplication>
#include <QMouseEvent>

#include "app/taskbar/TamselPanel.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

using Mode = WindowListModel::Mode;

// Sends a press or release of `button` at a point of the widget.
void mouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    // Qt reports the buttons still held after the event, so a release carries none and a press
    // carries its own.
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

struct Hosting : ::testing::Test {
    sim::SimMac mac;
    // Declared before the view, because members are built in this order and Qt needs its
    // application before any widget.
    QApplication& app = qtTestApp();
    PopupHostingView<QWidget> view{mac.platform()};
    int middle = 0, menus = 0, closed = 0;
};

TEST_F(Hosting, MiddleClicksGoToTheOwnerAndRightPressesShowTheOwnersMenu) {
    view.resize(100, 100);
    // Without hooks, nothing is taken from the root view.
    mouse(view.root(), QEvent::MouseButtonRelease, Qt::MiddleButton, {10, 10});
    mouse(view.root(), QEvent::MouseButtonPress, Qt::RightButton, {10, 10});
    EXPECT_TRUE(mac.menus.shown.empty());

    view.onMiddleClick = [this] { ++middle; };
    view.onMenuClosed = [this] { ++closed; };
    bool offer = false;
    // The hook counts each call even when it offers no menu, which tells a refused menu from a
    // press that was not passed on.
    view.menuForRightClick = [&]() -> std::optional<platform::Menu> {
        ++menus;
        if (!offer) return std::nullopt;
        platform::Menu menu;
        platform::MenuItem close;
        close.title = "Close";
        menu.items.push_back(close);
        return menu;
    };
    mouse(view.root(), QEvent::MouseButtonRelease, Qt::MiddleButton, {10, 10});
    mouse(view.root(), QEvent::MouseButtonRelease, Qt::BackButton, {10, 10});
    EXPECT_EQ(middle, 1) << "only the middle button";

    mouse(view.root(), QEvent::MouseButtonPress, Qt::RightButton, {10, 10});
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(closed, 0) << "no menu shown, none closed";
    EXPECT_TRUE(mac.menus.shown.empty());

    offer = true;
    mac.menus.dismiss();
    mouse(view.root(), QEvent::MouseButtonPress, Qt::RightButton, {10, 10});
    EXPECT_EQ(mac.menus.shown.size(), 1u);
    EXPECT_EQ(closed, 1) << "once, although nothing was chosen";
}

// In a window that is no panel, on the main display (1440 × 900) and on one to its right, the
// menu opens at the pointer in screen coordinates: flipped with the main display's height.
TEST_F(Hosting, TheMenuOpensAtThePointerInAWindowThatIsNoPanelOnEitherDisplay) {
    sim::SimDisplay side;
    side.id = 2;
    // This display is 1080 high and reaches from -100 to 980, so flipping with its height instead
    // of the main one's 900 would give another y.
    side.frame = Rect(1440, -100, 1920, 1080);
    mac.desktop.plugDisplay(side);
    mac.loop.runUntilIdle();
    view.menuForRightClick = [] { return std::optional<platform::Menu>(platform::Menu{}); };
    view.resize(100, 100);
    // The first corner is on the main display; 1600 lies past its width of 1440, on the side one.
    for (const QPoint corner : {QPoint(100, 200), QPoint(1600, 300)}) {
        view.move(corner);
        mac.menus.dismiss();
        mouse(view.root(), QEvent::MouseButtonPress, Qt::RightButton, {10, 20});
        ASSERT_FALSE(mac.menus.shown.empty());
        // For the window at (100, 200) the pointer is at x 110 and y 900 - 220 = 680, for the one
        // at (1600, 300) at x 1610 and y 900 - 320 = 580.
        EXPECT_EQ(mac.menus.shown.back().location, (Point{corner.x() + 10.0, 900 - (corner.y() + 20.0)}))
            << corner.x();
    }
}

struct Panel : WindowListFixture {
    QApplication& app = qtTestApp();
    // A second controller whose surface is the real panel; the fixture's own list keeps its
    // recording surface.
    std::unique_ptr<WindowListController> real;
    WindowListPanel* panel = nullptr;

    Panel() {
        real = std::make_unique<WindowListController>(mac.platform(), store, [this](WindowListModel& model) {
            auto made = std::make_unique<WindowListPanel>(mac.platform(), store, model);
            panel = made.get();
            return made;
        });
        // The fixture sets liveBars just for its own list, so this controller needs it too.
        real->liveBars = [this] { return bars; };
    }
};

TEST_F(Panel, ThePanelTakesItsContentsSizeAndClicksReachTheModel) {
    std::vector<std::string> chosen, closed;
    real->model().onSelect = [&](const std::string& id) { chosen.push_back(id); };
    real->model().onClose = [&](const std::string& id) { closed.push_back(id); };
    real->prepare = [this](const TaskbarItem&) { real->model().mode = Mode::list; };
    real->show(button("app:mail", 3), bar, true, mailButton);
    deliver(mac);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame().width(), 220) << "short titles";
    EXPECT_EQ(panel->panel().level, WindowListPanel::popUpMenuLevel);
    EXPECT_FALSE(panel->panel().allowsKey());
    EXPECT_TRUE(panel->panel().hasShadow);

    WindowListView& view = panel->view();
    const auto [id, row] = view.lastLayout().windows[1];  // a copy: pointing relayouts the view
    view.pointerAt(Point{row.midX(), row.midY()});
    EXPECT_EQ(real->model().hoveredWindowID, "w2");
    // A click 40 in from the left edge lands on the row and chooses the window; 16 in from the
    // right edge it lands on the close button.
    view.clickAt({row.minX() + 40, row.midY()});
    EXPECT_EQ(chosen, std::vector<std::string>{"w2"});
    view.clickAt({row.maxX() - 16, row.midY()});
    EXPECT_EQ(closed, std::vector<std::string>{"w2"});

    // The hovered row is painted with the theme's hover fill.
    panel->hosting().resize(static_cast<int>(panel->frame().width()), static_cast<int>(panel->frame().height()));
    const QImage picture = panel->hosting().grab().toImage();
    // Both samples lie 3 in from the left edge of their rows, w2 hovered and w3 not, so the hover
    // fill tells them apart.
    const QColor left = picture.pixelColor(static_cast<int>(row.minX()) + 3, static_cast<int>(row.midY()));
    const QColor other = picture.pixelColor(static_cast<int>(row.minX()) + 3,
                                            static_cast<int>(view.lastLayout().windows[2].second.midY()));
    EXPECT_NE(left, other);

    // Each row's close button shows a cross of about 7 points, not a speck.
    for (const auto& hit : view.lastLayout().hits) {
        if (hit.kind != WindowListHit::Kind::close || hit.windowID != "w3") continue;
        const QRect area(static_cast<int>(hit.frame.minX()), static_cast<int>(hit.frame.minY()),
                         static_cast<int>(hit.frame.width()), static_cast<int>(hit.frame.height()));
        const QColor ground = picture.pixelColor(area.topLeft());
        // Starts with the two edges swapped, so the first ink pixel sets both. Without any ink the
        // width below comes out at 2 minus the area's width and the check fails.
        int left = area.right(), right = area.left();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // A pixel is ink when its three channels together are more than 60 away from the
                // corner's colour, which leaves out faint shades.
                if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 60) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        EXPECT_GE(right - left + 1, 7) << "the cross's ink";
    }

    // Leaving clears the row; a middle click then closes nothing.
    view.pointerAt(std::nullopt);
    EXPECT_EQ(real->model().hoveredWindowID, std::nullopt);
    // With no hovered window the middle click has no target, so the count stays at the one close
    // from above.
    panel->onMiddleClick();
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(Panel, ThousandsOfWindowsStayInsideTheScreenAndScroll) {
    real->prepare = [this](const TaskbarItem&) { real->model().mode = Mode::list; };
    real->show(button("app:mail", 5000), bar, true, mailButton);
    deliver(mac);
    ASSERT_TRUE(panel->isVisible());
    const Rect frame = panel->frame();
    EXPECT_TRUE(bar.info.screen.visibleFrame.contains(frame)) << "the list stays on its screen";
    EXPECT_DOUBLE_EQ(frame.minY(), 48 + WindowListController::gap);

    WindowListView& view = panel->view();
    const size_t shown = view.lastLayout().rows.size();
    EXPECT_LT(shown, 40u) << "only the rows that show are laid out";
    EXPECT_EQ(view.lastLayout().windows.front().first, "w1");
    // Far more than the length of the list, so the scroll has to stop at its end.
    view.scrollBy(1e9);
    EXPECT_EQ(view.lastLayout().windows.back().first, "w5000");
    EXPECT_EQ(panel->frame(), frame) << "scrolling keeps the panel as it is";

    // A notch of the wheel scrolls back up three rows.
    const double before = view.lastLayout().scroll;
    // Qt gives a wheel notch as an angle of 120, and a positive one turns away from the user,
    // which lowers the scroll.
    QWheelEvent wheel(QPointF(50, 100), QPointF(50, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.lastLayout().scroll, before - 3 * view.lastLayout().rowStep);

    // Another item starts at the top of its list.
    real->show(button("app:notes", 3000), bar, true, mailButton);
    deliver(mac);
    EXPECT_EQ(view.lastLayout().scroll, 0);
}

}  // namespace
}  // namespace tamsel::test
