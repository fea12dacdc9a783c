#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/QtMenus.h"
#include "platform/host/SurfaceStyle.h"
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

namespace {

// An application's button menu with `windows` windows of the titles `title(n)`: a header, the
// windows, then the commands.
platform::Menu windowsMenu(int windows, const std::function<std::string(int)>& title) {
    platform::Menu menu;
    menu.items.push_back(platform::MenuItem::header("Windows"));
    for (int n = 0; n < windows; ++n) {
        platform::MenuItem window;
        window.title = title(n);
        menu.items.push_back(window);
    }
    menu.items.push_back(platform::MenuItem::separator());
    for (const std::string& command : {"Close all " + std::to_string(windows) + " windows", std::string("Quit Notes"),
                                      std::string("Force Quit Notes")}) {
        platform::MenuItem item;
        item.title = command;
        menu.items.push_back(item);
    }
    return menu;
}

QAction* actionTitled(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// The first entry the menu shows.
QAction* firstShown(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->isVisible()) return action;
    return nullptr;
}

}  // namespace

// A menu of sixty windows is far taller than its display: it opens inside the display, in one
// column, and scrolls to its last entries with the keys, the wheel and the pointer resting on its
// arrow, as the Mac's menus do.
TEST(QtMenus, AMenuTallerThanItsDisplayStaysInsideItAndScrolls) {
    qtTestApp();
    sim::SimMac mac;
    FixedScreens screens(sideBySide());
    host::QtMenus menus(mac.loop, screens, mac.notifications);
    const platform::Menu menu = windowsMenu(60, [](int n) { return "Meeting notes " + std::to_string(n); });

    std::optional<QRect> shown;
    std::set<int> columns;
    bool reachedQuit = false, backAtTop = false, wheeled = false, laidOut = false, hovered = false, arrowDrawn = false;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) return;
        shown = open->geometry();
        for (QAction* action : open->actions())
            if (action->isVisible() && !action->isSeparator()) columns.insert(open->actionGeometry(action).x());
        QAction* quit = actionTitled(*open, "Force Quit Notes");
        const auto press = [&](int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(open, &event);
        };
        press(Qt::Key_End);
        reachedQuit = quit && quit->isVisible() && open->activeAction() == quit &&
                      open->rect().contains(open->actionGeometry(quit));
        press(Qt::Key_Home);
        QAction* top = firstShown(*open);
        backAtTop = top == open->actions().front();

        // A notch of the wheel towards the user shows later entries.
        const QPointF middle(open->width() / 2.0, open->height() / 2.0);
        QWheelEvent wheel(middle, open->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(open, &wheel);
        wheeled = firstShown(*open) != top;
        // Scrolled on between both arrows, the entries in sight are laid out in the menu.
        QApplication::sendEvent(open, &wheel);
        laidOut = true;
        for (QAction* action : open->actions())
            if (action->isVisible()) laidOut = laidOut && open->rect().contains(open->actionGeometry(action));

        // The down arrow is the Mac's small triangle in the text's colour.
        const QImage image = open->grab().toImage();
        const int band = host::SurfaceStyle::menuScrollerHeight;
        const QPoint tip(open->width() / 2, open->height() - host::SurfaceStyle::menuInset - band / 2);
        arrowDrawn = std::abs(qGray(image.pixel(tip)) - qGray(open->palette().color(QPalette::Text).rgb())) < 60 &&
                     std::abs(qGray(image.pixel(tip.x() + 20, tip.y())) - qGray(image.pixel(tip.x() + 40, 3))) < 8;

        // The pointer resting on the down arrow goes on scrolling.
        QAction* before = firstShown(*open);
        const QPointF onArrow(tip);
        QMouseEvent move(QEvent::MouseMove, onArrow, open->mapToGlobal(onArrow), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(open, &move);
        QAction* afterMove = firstShown(*open);
        QElapsedTimer waited;
        waited.start();
        while (firstShown(*open) == afterMove && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        hovered = afterMove != before && firstShown(*open) != afterMove;
        menus.cancelTracking();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(20000);
    // 20 pt below the primary display's top: down to its bottom.
    menus.popUp(menu, {100, 380});

    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QRect(100, 20, shown->width(), 380)) << "from the point down to the display's bottom";
    EXPECT_LE(shown->width(), host::QtMenus::maxWidth);
    EXPECT_EQ(columns.size(), 1u) << "in columns";
    EXPECT_TRUE(reachedQuit) << "End shows and chooses the last entry";
    EXPECT_TRUE(backAtTop) << "Home scrolls back to the first entry";
    EXPECT_TRUE(wheeled) << "the wheel scrolls";
    EXPECT_TRUE(laidOut);
    EXPECT_TRUE(arrowDrawn) << "no arrow at the end that has more";
    EXPECT_TRUE(hovered) << "resting on the arrow scrolls on";
}

// Once the wheel, a page key or the arrows' end has scrolled the chosen entry out of sight, Down
// chooses the first entry in sight and Up the last, as the Mac's menus do, scrolling nothing.
TEST(QtMenus, AfterScrollingTheArrowKeysChooseAmongTheEntriesInSight) {
    qtTestApp();
    sim::SimMac mac;
    FixedScreens screens(sideBySide());
    host::QtMenus menus(mac.loop, screens, mac.notifications);
    const platform::Menu menu = windowsMenu(60, [](int n) { return "Meeting notes " + std::to_string(n); });
    const auto press = [](QMenu& open, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&open, &event);
    };
    const auto wheel = [](QMenu& open, int notches) {
        const QPointF middle(open.width() / 2.0, open.height() / 2.0);
        QWheelEvent event(middle, open.mapToGlobal(middle), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&open, &event);
    };
    struct Case {
        const char* what;
        std::function<void(QMenu&)> scroll;  // from the first entry chosen
        Qt::Key key;
        bool last;  // the last entry in sight, else the first
    };
    const Case cases[] = {
        {"the wheel, then Down", [&](QMenu& open) { wheel(open, -1); }, Qt::Key_Down, false},
        {"a page down, then Up", [&](QMenu& open) { press(open, Qt::Key_PageDown); }, Qt::Key_Up, true},
        {"End, the wheel back, then Up",
         [&](QMenu& open) {
             press(open, Qt::Key_End);
             wheel(open, 1);
         },
         Qt::Key_Up, true},
        {"End, a page up, then Down",
         [&](QMenu& open) {
             press(open, Qt::Key_End);
             press(open, Qt::Key_PageUp);
         },
         Qt::Key_Down, false},
    };
    // The entries' titles.
    struct Seen {
        QString chosen;
        QString expected;
        QString firstBefore;
        QString firstAfter;
    };
    std::vector<Seen> seen;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) return;
        for (const Case& c : cases) {
            press(*open, Qt::Key_Home);
            c.scroll(*open);
            QStringList inSight;
            for (QAction* action : open->actions())
                if (action->isVisible() && action->isEnabled() && !action->isSeparator()) inSight << action->text();
            const QString before = firstShown(*open)->text();
            press(*open, c.key);
            seen.push_back({open->activeAction() ? open->activeAction()->text() : QString(),
                            inSight.isEmpty() ? QString() : c.last ? inSight.back() : inSight.front(), before,
                            firstShown(*open)->text()});
        }
        menus.cancelTracking();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(10000);
    menus.popUp(menu, {100, 380});

    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(seen[i].expected.isEmpty());
        EXPECT_EQ(seen[i].chosen.toStdString(), seen[i].expected.toStdString());
        EXPECT_EQ(seen[i].firstAfter.toStdString(), seen[i].firstBefore.toStdString()) << "scrolled";
    }
}

// Titles far wider than a menu may grow are cut; the entries beside them that fit stay whole,
// however many entries the menu has.
TEST(QtMenus, AShortEntryBesideVeryLongOnesIsNotCut) {
    qtTestApp();
    const std::string tail = " — minutes of the quarterly planning meeting, kept for whoever missed it.txt";
    for (const int windows : {3, 60}) {
        SCOPED_TRACE(windows);
        const platform::Menu menu = windowsMenu(windows, [&](int n) { return "Meeting notes " + std::to_string(n) + tail; });
        const platform::MenuItem* chosen = nullptr;
        std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
        EXPECT_LE(qmenu->sizeHint().width(), host::QtMenus::maxWidth);
        const QList<QAction*> actions = qmenu->actions();
        for (const QString& whole : {QString("Windows"), QString("Close all %1 windows").arg(windows),
                                    QString("Quit Notes"), QString("Force Quit Notes")})
            EXPECT_TRUE(actionTitled(*qmenu, whole)) << whole.toStdString() << " was cut";
        const QString first = actions.at(1)->text();
        EXPECT_TRUE(first.startsWith("Meeting notes 0") && first.endsWith("missed it.txt") && first.contains(QChar(0x2026)))
            << first.toStdString();
    }
}

// The titles of a menu of many long ones are cut as they come into sight, and the menu shows as
// wide as it was measured to be placed.
TEST(QtMenus, ATitleScrolledIntoSightIsCutAndTheMenuKeepsItsMeasuredWidth) {
    qtTestApp();
    sim::SimMac mac;
    FixedScreens screens(sideBySide());
    host::QtMenus menus(mac.loop, screens, mac.notifications);
    const std::string tail = " — minutes of the quarterly planning meeting, kept for whoever missed it.txt";
    const platform::Menu menu = windowsMenu(60, [&](int n) { return "Meeting notes " + std::to_string(n) + tail; });
    const double measured = menus.size(menu).width;

    std::optional<int> shownWidth;
    QStringList atTop, atEnd;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) return;
        shownWidth = open->width();
        const auto windowsShown = [open] {
            QStringList texts;
            for (QAction* action : open->actions())
                if (action->isVisible() && !action->isSeparator() && action->isEnabled() &&
                    !action->text().startsWith("Close all") && !action->text().contains("Quit"))
                    texts << action->text();
            return texts;
        };
        atTop = windowsShown();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(open, &end);
        atEnd = windowsShown();
        menus.cancelTracking();
    });
    menus.popUp(menu, {100, 380});

    ASSERT_TRUE(shownWidth);
    EXPECT_EQ(*shownWidth, measured);
    EXPECT_EQ(measured, host::QtMenus::maxWidth);
    ASSERT_FALSE(atTop.isEmpty());
    ASSERT_FALSE(atEnd.isEmpty());
    EXPECT_TRUE(atEnd.back().startsWith("Meeting notes 59")) << atEnd.back().toStdString();
    for (const QString& text : atTop + atEnd)
        EXPECT_TRUE(text.startsWith("Meeting notes ") && text.endsWith("missed it.txt") && text.contains(QChar(0x2026)))
            << text.toStdString();
}
