/*
 * Runs the view's basic controls, a text field, a stepper and a row of symbol buttons, against a
 * scripted page. The page describes its controls from its own fields; a callback changes a field
 * and emits changed, and the view then draws the new description. Tests therefore look widgets up
 * again after an edit or a step. Submitting and pressing are merely counted and cause no redraw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/settings/SettingsMetrics.h"
#include "app/settings/views/SettingsPageView.h"
#include "platform/sim/SimMac.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QToolButton>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// A page of one card whose controls a test describes; it counts what its controls asked for
// and redraws after each.
class ControlsScriptedPage final : public SettingsPage {
public:
    std::string typed;
    int submitted = 0;
    int64_t count = 3;
    int pressed = 0;
    // Built anew from the current fields at each call. The callbacks capture this, so they must
    // not be used once the page is gone.
    SettingsPageContent content() override {
        SettingsCard card{"Card", std::nullopt, {}};
        SettingsControl field;
        field.kind = SettingsControl::Kind::textField;
        field.label = "City";
        field.text = typed;
        field.width = 200;
        // The text is stored before the signal goes out; a redraw in the other order would show
        // the old text.
        field.onText = [this](const std::string& text) {
            typed = text;
            changed.emit();
        };
        field.onSubmit = [this] { ++submitted; };
        card.content.push_back(field);

        SettingsControl stepper;
        stepper.kind = SettingsControl::Kind::stepper;
        stepper.label = "Count " + std::to_string(count);
        stepper.value = count;
        // The range holds just 3 and 4, so the start is one end and a single step reaches the
        // other.
        stepper.minimum = 3;
        stepper.maximum = 4;
        stepper.onStep = [this](int64_t to) {
            count = to;
            changed.emit();
        };
        card.content.push_back(stepper);

        SettingsControl row;
        row.kind = SettingsControl::Kind::row;
        SettingsControl name;
        name.label = "Name";
        SettingsControl gap;
        gap.kind = SettingsControl::Kind::spacer;
        SettingsControl remove;
        remove.kind = SettingsControl::Kind::symbolButton;
        remove.symbol = "minus.circle";
        remove.toolTip = "Remove";
        remove.onPress = [this] { ++pressed; };
        // A copy of the remove button, with its tool tip and callback too. Only the symbol and the
        // enabled state differ, so tests tell the two apart by symbol.
        SettingsControl dimmed = remove;
        dimmed.symbol = "chevron.up";
        dimmed.enabled = false;
        row.children = {name, gap, dimmed, remove};
        card.content.push_back(row);
        SettingsPageContent page;
        page.cards.push_back(card);
        return page;
    }
};

// Press and release go to the same widget, so that widget has to survive the redraw its press sets
// off.
void typeIntoControl(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

class SettingsControlsTest : public ::testing::Test {
public:
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    SettingsPageView view{mac.platform(), nullptr};
    ControlsScriptedPage* page = nullptr;

    void SetUp() override {
        // The plain pointer is taken before the move; from then on the view owns the page.
        auto made = std::make_unique<ControlsScriptedPage>();
        page = made.get();
        view.setPage(std::move(made));
        view.show();
        view.activateWindow();
    }
    // Passes over hidden widgets and returns null when no visible one bears the name.
    template <class W>
    W* visible(const QString& accessibleName) {
        for (auto* widget : view.findChildren<W*>())
            if (widget->isVisible() && widget->accessibleName() == accessibleName) return widget;
        return nullptr;
    }
};

TEST_F(SettingsControlsTest, TypingKeepsTheFieldFocusedAcrossRedrawsAndReturnSubmits) {
    QLineEdit* field = visible<QLineEdit>("City");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), "City");
    EXPECT_EQ(field->width(), 200);
    field->setFocus();
    ASSERT_EQ(view.focusWidget(), field);
    // The focus widget is asked for again before the next letter, as the redraw may have replaced
    // the field.
    typeIntoControl(view.focusWidget(), Qt::Key_S, "S");
    ASSERT_TRUE(view.focusWidget());
    typeIntoControl(view.focusWidget(), Qt::Key_E, "e");
    EXPECT_EQ(page->typed, "Se");
    // Each letter redrew the page; typing went on in the new field.
    field = visible<QLineEdit>("City");
    ASSERT_TRUE(field);
    EXPECT_EQ(view.focusWidget(), field);
    // Behind both letters of "Se", where a further one would be added.
    EXPECT_EQ(field->cursorPosition(), 2);
    typeIntoControl(field, Qt::Key_Return, "\r");
    EXPECT_EQ(page->submitted, 1);
}

TEST_F(SettingsControlsTest, StepperArrowsStopAtTheEndsOfTheRange) {
    QToolButton* down = visible<QToolButton>("Count 3 down");
    ASSERT_TRUE(down);
    EXPECT_FALSE(down->isEnabled());
    // The label holds the value, so after the step the arrows are called "Count 4 up" and "Count 4
    // down" and must be searched for under those names.
    visible<QToolButton>("Count 3 up")->click();
    EXPECT_EQ(page->count, 4);
    EXPECT_FALSE(visible<QToolButton>("Count 4 up")->isEnabled());
    EXPECT_TRUE(visible<QToolButton>("Count 4 down")->isEnabled());
}

TEST_F(SettingsControlsTest, ARowWithAGapSpansTheCardAndItsSymbolButtonsAct) {
    QAbstractButton* remove = visible<QAbstractButton>("minus.circle");
    QAbstractButton* up = visible<QAbstractButton>("chevron.up");
    ASSERT_TRUE(remove && up);
    EXPECT_EQ(remove->toolTip(), "Remove");
    EXPECT_FALSE(up->isEnabled());
    // The buttons stand at the body's trailing edge.
    const int inner = static_cast<int>(SettingsMetrics::pageWidth - 2 * SettingsMetrics::sectionBodyPadding);
    EXPECT_EQ(remove->parentWidget()->width(), inner);
    // QRect::right() is the last pixel inside, so one is added to compare it with a width.
    EXPECT_EQ(remove->geometry().right() + 1, inner);
    remove->click();
    EXPECT_EQ(page->pressed, 1);
}

}  // namespace
}  // namespace tamsel
