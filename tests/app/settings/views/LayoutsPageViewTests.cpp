/*
 * Checks how a settings page's described controls become Qt widgets, for the layout editor and for
 * a page of fixed content. A test hands a page to the view, shows the window, finds widgets by
 * their text or accessible name and sends them keys or clicks. What comes back is read from the
 * page, the layout service or the painted pixels. An edit can replace widgets, so they have to be
 * looked up again after one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/LayoutsPage.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// A page that shows what a test gives it.
class LayoutsFixedPage final : public SettingsPage {
public:
    SettingsPageContent shown;
    SettingsPageContent content() override { return shown; }
};

class LayoutsPageViewTest : public ::testing::Test {
public:
    // Comes first because Qt needs the application object before a widget is made.
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<LayoutServiceSeam> layouts = factory.makeLayoutService();
    QWidget window;
    // Owned by the window as its child. The window is declared after the layout service, so it is
    // destroyed before it, taking along the page that refers to the service.
    SettingsPageView* view = new SettingsPageView(mac.platform(), &window);

    // Skips hidden widgets and returns null when nothing matches. A line edit can be found by its
    // accessible name while its text is something else.
    template <class T>
    T* find(const QString& text) {
        for (T* widget : view->findChildren<T*>())
            if (widget->isVisible() && (widget->text() == text || widget->accessibleName() == text)) return widget;
        return nullptr;
    }
    // Sends the key straight to the target, then runs pending events so that a redraw is finished
    // before the test goes on.
    void key(QWidget* target, Qt::Key key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    }
};

TEST_F(LayoutsPageViewTest, TypingInAFieldKeepsItsFocusWhileThePageRedraws) {
    auto owned = std::make_unique<LayoutsPage>(*layouts);
    // Taken before the move, since the view owns the page afterwards.
    LayoutsPage& page = *owned;
    view->setPage(std::move(owned));
    window.show();
    page.newLayout();
    QApplication::processEvents();

    QLineEdit* field = find<QLineEdit>("Name");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "My layout");
    EXPECT_EQ(field->width(), 220);
    field->setFocus();
    // With the whole name selected, the space replaces "My layout". A name of blanks only cannot
    // be saved.
    field->selectAll();
    key(window.focusWidget(), Qt::Key_Space, " ");
    EXPECT_EQ(page.editor->layout.name, " ");
    EXPECT_FALSE(find<QPushButton>("Save")->isEnabled());
    // The field was built anew and took over the focus and the cursor.
    key(window.focusWidget(), Qt::Key_D, "D");
    key(window.focusWidget(), Qt::Key_O, "o");
    // The order of the letters shows that the cursor was carried over: the space, then D, then o.
    // The leading space is stored as typed.
    EXPECT_EQ(page.editor->layout.name, " Do");
    ASSERT_TRUE(find<QPushButton>("Save")->isEnabled());

    find<QPushButton>("Save")->click();
    EXPECT_FALSE(page.editor);
    ASSERT_EQ(layouts->custom->size(), 1u);
    EXPECT_EQ(layouts->custom->front().name, " Do");
}

TEST_F(LayoutsPageViewTest, SteppersStopAtTheirBoundsAndDrawingsPaintTheirShapes) {
    auto page = std::make_unique<LayoutsFixedPage>();
    long stepped = 0;
    SettingsControl stepper;
    stepper.kind = SettingsControl::Kind::stepper;
    stepper.label = "Count 4";
    // The value stands at the maximum, so up is disabled and down reports 4 - 1 = 3. The page is
    // fixed and keeps showing 4.
    stepper.value = 4;
    stepper.minimum = 1;
    stepper.maximum = 4;
    stepper.onStep = [&](long value) { stepped = value; };
    page->shown.cards.push_back({"Card", std::nullopt, {stepper, LayoutPreview::control(LayoutTemplate::builtIns()[0])}});
    view->setPage(std::move(page));
    window.show();

    QToolButton* up = find<QToolButton>("Count 4 up");
    QToolButton* down = find<QToolButton>("Count 4 down");
    ASSERT_TRUE(up && down);
    EXPECT_FALSE(up->isEnabled());
    down->click();
    EXPECT_EQ(stepped, 3);

    // The left zone's middle in the accent colour at a quarter.
    QWidget* drawing = view->cards()[0]->controls()[1];
    EXPECT_EQ(drawing->size(), QSize(96, 60));
    const QImage image = [&] {
        QImage canvas(96, 60, QImage::Format_ARGB32);
        // A transparent canvas and DrawChildren keep the background out, so the alpha read below
        // is that of the drawing alone.
        canvas.fill(Qt::transparent);
        drawing->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        return canvas;
    }();
    const Color accent = mac.appearance.accentColor(mac.appearance.colorScheme());
    const QColor middle = image.pixelColor(24, 30);
    EXPECT_NEAR(middle.alphaF(), 0.25, 0.03);
    EXPECT_NEAR(middle.redF(), accent.red, 0.05);
    EXPECT_NEAR(middle.blueF(), accent.blue, 0.05);
    // The two zones' gap between x 46.5 and 49.5 stays clear.
    EXPECT_EQ(image.pixelColor(48, 30).alpha(), 0);
}

}  // namespace
}  // namespace tamsel
