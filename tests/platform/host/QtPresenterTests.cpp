#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
#include "platform/sim/SimMac.h"
#include "QtTestApp.h"

using namespace tamsel;

TEST(QtMenus, BuildsTheModelAndRemembersTheChosenItem) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem pin;
    pin.title = "Pin to taskbar";
    pin.state = platform::MenuItemState::on;
    pin.keyEquivalent.assign(1, 'p');
    platform::MenuItem off;
    off.title = "Close window";
    off.enabled = false;
    platform::MenuItem move;
    move.title = "Move to";
    platform::MenuItem display;
    display.title = "Display 2";
    move.submenu = {display};
    menu.items = {platform::MenuItem::header("Safari"), pin, platform::MenuItem::separator(), off, move};

    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    const auto actions = qmenu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "Safari");
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled());
    ASSERT_TRUE(actions[4]->menu());
    actions[4]->menu()->actions()[0]->trigger();
    EXPECT_EQ(chosen, &menu.items[4].submenu[0]);
}

// A section header reads as a title in the text's own colour, not as a dimmed item.
TEST(QtMenus, ASectionHeaderIsDrawnInTheTextColourNotDimmed) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem window;
    window.title = "Wikipedia";
    platform::MenuItem off;
    off.title = "Wikipedia";
    off.enabled = false;
    menu.items = {platform::MenuItem::header("Windows"), window, off};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    qmenu->ensurePolished();
    qmenu->resize(qmenu->sizeHint());
    const QImage image = qmenu->grab().toImage();
    // The darkest ink in each row's frame.
    auto darkest = [&](QAction* action) {
        const QRect frame = qmenu->actionGeometry(action) & image.rect();
        int least = 255;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const auto actions = qmenu->actions();
    EXPECT_FALSE(actions[0]->isEnabled()) << "a header is never chosen";
    EXPECT_LE(darkest(actions[0]), darkest(actions[1]) + 10);
    EXPECT_GT(darkest(actions[2]), darkest(actions[1]) + 60) << "a disabled item stays dimmed";
}

// An application's name with "&" in it is shown as it is, not taken as a keyboard mnemonic.
TEST(QtPresenters, AnAmpersandInALabelIsShownNotTakenAsAMnemonic) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem quit;
    quit.title = "Quit Tom & Jerry";
    platform::MenuItem folder;
    folder.title = "R&D";
    folder.submenu = {quit};
    menu.items = {quit, folder};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    for (QAction* action : {qmenu->actions()[0], qmenu->actions()[1], qmenu->actions()[1]->menu()->actions()[0]}) {
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
        EXPECT_EQ(action->iconText().count(QLatin1Char('&')), 1) << action->text().toStdString();
    }

    platform::Alert alert;
    alert.buttons = {"Save & Close", "Cancel"};
    alert.showsSuppressionButton = true;
    alert.suppressionButtonTitle = "Ask for Tom & Jerry";
    const auto built = host::QtAlerts::build(alert);
    EXPECT_TRUE(QKeySequence::mnemonic(built.buttons[0]->text()).isEmpty());
    EXPECT_TRUE(QKeySequence::mnemonic(built.box->checkBox()->text()).isEmpty());
}

// The platform's displays stand where this machine shows them, whatever this machine's own
// screen is: a menu stays on the display that holds its corner.
TEST(QtMenus, AMenuIsPlacedInsideThePlatformDisplayThatHoldsItsCorner) {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 1512, 982);
    platform::Screen side;
    side.frame = Rect(1512, -200, 2560, 1440);
    const std::vector<platform::Screen> screens = {primary, side};
    struct Case {
        const char* what;
        Point location;  // bottom-left origin
        Rect expected;   // top-left origin
        Size size{200, 300};
    };
    const Case cases[] = {
        {"room below the corner", {100, 600}, {100, 382, 200, 300}},
        {"over a bottom bar: opens above the point", {100, 60}, {100, 622, 200, 300}},
        {"room on neither side: above, the roomier one, kept inside", {100, 300}, {100, 0, 200, 700}, {200, 700}},
        {"at the right edge: not onto the next display", {1450, 600}, {1312, 382, 200, 300}},
        {"on the second display, flipped with the primary's height", {1600, 1200}, {1600, -218, 200, 300}},
        {"near the second display's bottom: above the point", {3000, -150}, {3000, 832, 200, 300}},
        {"off every display: the nearest one", {-50, 500}, {0, 482, 200, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::QtMenus::placement(c.size, c.location, screens), c.expected) << c.what;
    EXPECT_EQ(host::QtMenus::placement({200, 300}, {10, 20}, {}), Rect(10, -20, 200, 300));
}

// As the session's taps see keys before a tracking menu: the hook may take a key and close it.
TEST(QtMenus, KeysTypedIntoAnOpenMenuReachTheHookFirst) {
    qtTestApp();
    sim::SimMac mac;
    host::QtMenus menus(mac.loop, mac.screens, mac.notifications);
    mac.notifications.record();
    std::vector<int> keys;
    menus.onKeyPress = [&](const QKeyEvent& event) {
        keys.push_back(event.key());
        menus.cancelTracking();
        return true;
    };
    platform::Menu menu;
    platform::MenuItem maximize;
    maximize.title = "Maximize";
    menu.items = {maximize};
    QTimer::singleShot(0, [] {
        if (QWidget* open = QApplication::activePopupWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QApplication::sendEvent(open, &press);
        }
    });
    // Whatever happens, the menu does not stay open.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(3000);
    menus.popUp(menu, {10, 10});
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_X});
    std::vector<std::string> names;
    for (const auto& n : mac.notifications.posted()) names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"NSMenuDidBeginTrackingNotification", "NSMenuDidEndTrackingNotification"}));
}

TEST(QtAlerts, BuildsButtonsInOrderWithTheCheckboxAndTextField) {
    qtTestApp();
    platform::Alert alert;
    alert.messageText = "Save this workspace?";
    alert.buttons = {"Save", "Cancel"};
    alert.showsSuppressionButton = true;
    alert.accessoryText = "Work";
    alert.accessoryPlaceholder = "Workspace name";
    const auto built = host::QtAlerts::build(alert);
    ASSERT_EQ(built.buttons.size(), 2u);
    EXPECT_EQ(built.buttons[0]->text(), "Save");
    EXPECT_EQ(static_cast<QAbstractButton*>(built.box->defaultButton()), built.buttons[0]);
    EXPECT_EQ(built.box->escapeButton(), built.buttons[1]);
    ASSERT_TRUE(built.box->checkBox());
    EXPECT_EQ(built.box->checkBox()->text(), "Do not show this message again");
    ASSERT_TRUE(built.field);
    EXPECT_EQ(built.field->text(), "Work");
    EXPECT_EQ(built.field->placeholderText(), "Workspace name");
    EXPECT_EQ(built.field->size(), QSize(260, 24));

    const auto plain = host::QtAlerts::build(platform::Alert{});
    ASSERT_EQ(plain.buttons.size(), 1u);
    EXPECT_EQ(plain.buttons[0]->text(), "OK");
}

// A plain question shows no warning sign; a warning and an error do.
TEST(QtAlerts, OnlyAWarningOrAnErrorCarriesItsSign) {
    qtTestApp();
    const struct {
        std::optional<platform::AlertStyle> style;
        QMessageBox::Icon icon;
    } cases[] = {{std::nullopt, QMessageBox::NoIcon},
                 {platform::AlertStyle::informational, QMessageBox::NoIcon},
                 {platform::AlertStyle::warning, QMessageBox::Warning},
                 {platform::AlertStyle::critical, QMessageBox::Critical}};
    for (const auto& c : cases) {
        platform::Alert alert;
        if (c.style) alert.style = *c.style;
        EXPECT_EQ(host::QtAlerts::build(alert).box->icon(), c.icon) << static_cast<int>(c.icon);
    }
}

// An alert opens on the simulated Mac's main display, wherever this machine's screen is.
TEST(QtAlerts, AnAlertOpensCentredInTheUpperPartOfTheMainDisplay) {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 1512, 982);
    platform::Screen side;
    side.frame = Rect(-2560, -200, 2560, 1440);
    EXPECT_EQ(host::QtAlerts::placement({400, 150}, {primary, side}), Rect(556, 246, 400, 150));
    EXPECT_EQ(host::QtAlerts::placement({400, 150}, {}), std::nullopt);

    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop, &mac.screens);
    QPoint shownAt;
    QTimer::singleShot(50, [&shownAt] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownAt = box->pos();
            box->buttons().front()->click();
        }
    });
    platform::Alert alert;
    alert.messageText = "Placed 2 of 3 windows";
    alerts.runModal(alert);
    const Rect main = mac.screens.screens().front().frame;
    EXPECT_EQ(shownAt.y(), static_cast<int>(std::round(main.height() / 4)));
    EXPECT_GT(shownAt.x(), main.minX());
    EXPECT_LT(shownAt.x(), main.midX());
}

// What is typed goes into the field at once, and its text is the answer.
TEST(QtAlerts, TheTextFieldHasTheKeysWhenTheAlertOpens) {
    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop);
    platform::Alert alert;
    alert.buttons = {"Save", "Cancel"};
    alert.accessoryText = "";
    bool focused = false;
    QTimer::singleShot(50, [&focused] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        focused = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        if (auto* field = modal->findChild<QLineEdit*>()) field->setText("Typed");
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->buttons().front()->click();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start(3000);
    const auto response = alerts.runModal(alert);
    EXPECT_TRUE(focused);
    EXPECT_EQ(response.accessoryText, "Typed");
}
