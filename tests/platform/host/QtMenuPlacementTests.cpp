#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <optional>
#include <vector>

#include "platform/host/QtMenus.h"
#include "platform/sim/SimMac.h"
#include "QtTestApp.h"

using namespace tamsel;

namespace {

// Two displays side by side, bottom-left origin: the primary 500 × 400 and a second one right of
// it; both fit this machine's off-screen screen, which Qt keeps its menus inside.
std::vector<platform::Screen> sideBySide() {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 500, 400);
    platform::Screen side;
    side.frame = Rect(500, 0, 300, 400);
    return {primary, side};
}

class FixedScreens final : public platform::Screens {
public:
    explicit FixedScreens(std::vector<platform::Screen> list) : list_(std::move(list)) {}
    std::vector<platform::Screen> screens() const override { return list_; }
    std::optional<platform::Screen> mainScreen() const override {
        return list_.empty() ? std::nullopt : std::optional(list_.front());
    }

private:
    std::vector<platform::Screen> list_;
};

}  // namespace

// Frames in top-left origin; the displays stand on this machine's screen side by side.
TEST(QtMenus, ASubmenuStaysInsideTheDisplayThatHoldsItsMenu) {
    const auto screens = sideBySide();
    struct Case {
        const char* what;
        Rect submenu;
        Rect parent;
        Rect expected;
    };
    const Case cases[] = {
        {"room on the right", {200, 50, 150, 100}, {50, 40, 150, 200}, {200, 50, 150, 100}},
        {"no room on the right: on the menu's left", {480, 50, 150, 100}, {330, 40, 150, 200}, {180, 50, 150, 100}},
        {"below the display's bottom: moved up", {200, 350, 150, 100}, {50, 200, 150, 190}, {200, 300, 150, 100}},
        {"on the second display: on the menu's left, still on it", {790, 50, 100, 100}, {650, 40, 140, 200},
         {550, 50, 100, 100}},
        {"room on neither side: over the menu, inside its display", {700, 50, 150, 100}, {550, 40, 150, 200},
         {500, 50, 150, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::QtMenus::submenuPlacement(c.submenu, c.parent, screens), c.expected) << c.what;
    EXPECT_EQ(host::QtMenus::submenuPlacement({480, 50, 150, 100}, {330, 40, 150, 200}, {}), Rect(480, 50, 150, 100));
}

// Through Qt: a menu opened near the primary display's right edge shows its submenu on its left,
// not across onto the second display, and the menu's own frame follows the flip with the
// platform's primary display.
TEST(QtMenus, ASubmenuOpenedThroughQtStaysOnTheDisplayOfItsMenu) {
    qtTestApp();
    sim::SimMac mac;
    FixedScreens screens(sideBySide());
    host::QtMenus menus(mac.loop, screens, mac.notifications);
    platform::Menu menu;
    platform::MenuItem move;
    move.title = "Move to";
    platform::MenuItem target;
    target.title = "The display on the right of this one";
    move.submenu = {target};
    menu.items = {move};

    std::optional<QRect> shownMenu, shownSubmenu;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) return;
        shownMenu = open->geometry();
        open->setActiveAction(open->actions().front());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(open, &right);
        if (auto* sub = open->actions().front()->menu(); sub && sub->isVisible()) shownSubmenu = sub->geometry();
        menus.cancelTracking();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(3000);
    menus.popUp(menu, {420, 300});

    ASSERT_TRUE(shownMenu && shownSubmenu);
    EXPECT_EQ(shownMenu->top(), 100) << "400 high primary: y 300 from the bottom is 100 from the top";
    EXPECT_LE(shownMenu->right() + 1, 500);
    EXPECT_GE(shownSubmenu->left(), 0);
    EXPECT_LE(shownSubmenu->right() + 1, 500) << "not across onto the second display";
    EXPECT_LE(shownSubmenu->right() + 1, shownMenu->left() + 1) << "on the menu's left";
}

// A title of thousands of characters (a window's, an entry of an application's Dock menu) is cut
// in its middle, so the menu and its submenu stay narrow and the menu opens inside its display.
TEST(QtMenus, AVeryLongTitleIsCutInItsMiddleAndTheMenuStaysOnItsDisplay) {
    qtTestApp();
    sim::SimMac mac;
    FixedScreens screens(sideBySide());
    host::QtMenus menus(mac.loop, screens, mac.notifications);
    const std::string start = "Quarterly report ", end = " final.pages";
    const std::string longTitle = start + std::string(4000, 'w') + end;
    platform::Menu menu;
    platform::MenuItem window;
    window.title = longTitle;
    platform::MenuItem quit;
    quit.title = "Quit";
    quit.keyEquivalent = "q";
    platform::MenuItem tasks;
    tasks.title = "Tasks";
    platform::MenuItem task;
    task.title = longTitle;
    tasks.submenu = {task};
    menu.items = {window, platform::MenuItem::separator(), quit, tasks};

    EXPECT_LE(menus.size(menu).width, host::QtMenus::maxWidth);
    std::optional<QRect> shown;
    QString shownTitle, shownQuit;
    std::optional<int> submenuWidth;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (open) {
            shown = open->geometry();
            shownTitle = open->actions().at(0)->text();
            shownQuit = open->actions().at(2)->text();
            if (QMenu* sub = open->actions().at(3)->menu()) submenuWidth = sub->sizeHint().width();
        }
        menus.cancelTracking();
    });
    menus.popUp(menu, {420, 300});

    ASSERT_TRUE(shown && submenuWidth);
    EXPECT_LE(shown->width(), host::QtMenus::maxWidth);
    EXPECT_LE(*submenuWidth, host::QtMenus::maxWidth);
    EXPECT_TRUE(QRect(0, 0, 500, 400).contains(*shown)) << "inside the primary display, which holds the point";
    EXPECT_TRUE(shownTitle.startsWith(QString::fromStdString(start + "w")) &&
                shownTitle.endsWith(QString::fromStdString("w" + end)) && shownTitle.contains(QChar(0x2026)))
        << shownTitle.left(40).toStdString();
    EXPECT_EQ(shownQuit, "Quit") << "a short title stays whole";
}
