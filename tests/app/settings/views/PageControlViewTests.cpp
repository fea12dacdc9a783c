/*
 * Paints the Start menu and theme pages in a page view over a real settings store, and checks that
 * input on the widgets ends up in that store. One test types into a group's name while each edit
 * redraws the page; the other examines the theme cards' roles and pixels before clicking one. Both
 * go through the view, which owns the page it is given.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/StartMenuPage.h"
#include "app/settings/ThemePage.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/DrawingView.h"
#include "platform/sim/SimMac.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// Pages painted on their own in a page view, over a store of a simulated Mac.
class PageControlViewTest : public ::testing::Test {
public:
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    SettingsStore store{mac.platform(), diagnostics};
    std::unique_ptr<SearchModelSeam> search = factory.makeSearchModel(store);
    // Declared last, so it is destroyed first, together with a page that still refers to the store
    // and the search model.
    SettingsPageView view{mac.platform(), nullptr};

    void type(QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    }
};

TEST_F(PageControlViewTest, AGroupNameFieldKeepsTheFocusWhileItsEditsRedrawThePage) {
    // The group has to exist before the test looks for its name field.
    store.newStartGroup();
    view.setPage(std::make_unique<StartMenuPage>(
        StartMenuPage::Services{mac.platform(), store, [this]() -> SearchModelSeam& { return *search; }}));
    view.show();
    view.activateWindow();
    // Looks the field up at each call, because an edit may have put a new widget in its place.
    auto field = [&] {
        for (auto* edit : view.findChildren<QLineEdit*>())
            if (edit->isVisible()) return edit;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QLineEdit*>(nullptr);
    };
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text(), "Group");
    EXPECT_EQ(field()->placeholderText(), "Group name");
    field()->setFocus();
    // Position 5 is the end of "Group". The s makes "Groups", and the x lands behind it only if
    // the cursor was carried over to position 6.
    field()->setCursorPosition(5);
    type(field(), Qt::Key_S, "s");
    ASSERT_TRUE(view.focusWidget());
    type(view.focusWidget(), Qt::Key_X, "x");
    EXPECT_EQ(store.startGroups()[0].name, "Groupsx");
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text(), "Groupsx");
    EXPECT_EQ(view.focusWidget(), field());
}

TEST_F(PageControlViewTest, AThemeCardIsDrawnInItsThemeAndAClickChoosesIt) {
    view.setPage(std::make_unique<ThemePage>(ThemePage::Services{mac.platform(), store}));
    // The view is not shown in this test, so visibility is asked relative to the view; isVisible()
    // would be false for each card.
    std::vector<DrawingView*> cards;
    // The cards are the pressable drawings; other pictures of the page are not.
    for (auto* card : view.findChildren<DrawingView*>())
        if (card->isVisibleTo(&view) && card->size() == QSize(150, 114)) cards.push_back(card);
    ASSERT_EQ(cards.size(), 4u);
    // Assistive technologies see four buttons, only the theme in force selected.
    for (size_t index = 0; index < cards.size(); ++index) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(cards[index]);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->role(), QAccessible::Button);
        EXPECT_EQ(element->state().selected, index == 0) << index;
    }

    // The wallpaper at the top, the classic bar at the bottom.
    QImage image = transparentCanvas(150, 114);
    cards[3]->render(&image);
    // Column 75 is the card's middle, and row 20 lies well above the bar. Further down, row 85
    // falls on the bar and row 60 on the wallpaper, so their colours must differ.
    const QColor wallpaper = image.pixelColor(75, 20);
    EXPECT_GT(wallpaper.blue(), wallpaper.red());
    EXPECT_NE(image.pixelColor(140, 85), image.pixelColor(140, 60));
    EXPECT_LT(image.pixelColor(0, 89).alpha(), 60) << "the bar keeps the rounded corner";

    // A click takes a press and a release at the same point. The release names the left button but
    // lists no button as still held.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(75, 45), QPointF(75, 45), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(75, 45), QPointF(75, 45), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(cards[3], &press);
    QApplication::sendEvent(cards[3], &release);
    EXPECT_EQ(store.settings().theme, TaskbarTheme::windowsXP);
}

}  // namespace
}  // namespace tamsel
