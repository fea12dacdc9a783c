#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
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

TEST(QtAlerts, BuildsButtonsInOrderWithTheCheckboxAndTextField) {
    qtTestApp();
    platform::Alert alert;
    alert.messageText = "Save this workspace?";
    alert.buttons = {"Save", "Cancel"};
    alert.showsSuppressionButton = true;
    alert.accessoryText = "Work";
    const auto built = host::QtAlerts::build(alert);
    ASSERT_EQ(built.buttons.size(), 2u);
    EXPECT_EQ(built.buttons[0]->text(), "Save");
    EXPECT_EQ(static_cast<QAbstractButton*>(built.box->defaultButton()), built.buttons[0]);
    EXPECT_EQ(built.box->escapeButton(), built.buttons[1]);
    ASSERT_TRUE(built.box->checkBox());
    EXPECT_EQ(built.box->checkBox()->text(), "Do not show this message again");
    ASSERT_TRUE(built.field);
    EXPECT_EQ(built.field->text(), "Work");

    const auto plain = host::QtAlerts::build(platform::Alert{});
    ASSERT_EQ(plain.buttons.size(), 1u);
    EXPECT_EQ(plain.buttons[0]->text(), "OK");
}
