/*
 * Shows the profiles page in a view and checks row layout, the row menu and the editor's fields.
 * Profiles are saved through the coordinator's service before open() builds the page. Edits in the
 * name field reach the page's editor as they are typed, while the time field hands over its value
 * only when editing finishes. The service and the editor are then read to see what arrived.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/ProfilesPage.h"
#include "tests/support/SettingsPageViewFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QSpontaneKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace tamsel {
namespace {

// The Profiles page painted in a page view.
class ProfilesPageViewTest : public test::SettingsPageViewFixture<ProfilesPage> {
public:
    ProfileServiceSeam& service() { return coordinator.services().profiles(); }
    // The returned copy keeps its id, so saving it again with changes replaces the stored profile
    // rather than adding another.
    TaskbarProfile added(const std::string& name) {
        TaskbarProfile profile;
        profile.id = Uuid::random();
        profile.name = name;
        service().save(profile);
        return profile;
    }
    void open() {
        show(std::make_unique<ProfilesPage>(ProfilesPage::Services{
            mac.platform(), coordinator.services().store(), service(), coordinator.services().workspaces(),
            coordinator.services().displays(), [] {}}));
    }
};

TEST_F(ProfilesPageViewTest, RowsSpanTheBodyAndTheirMenuKeepsTheDisabledMoves) {
    added("Work");
    added("Home");
    open();
    ASSERT_EQ(view.cards().size(), 2u);
    // Row 0 and row 1 of the list card fill its body, so the buttons stand at its trailing edge.
    const auto& list = *view.cards()[0];
    // Both rows are 513 wide although their names differ, which shows that a row fills the card
    // and does not shrink to its text.
    EXPECT_EQ(list.controls()[0]->width(), 541 - 28);
    EXPECT_EQ(list.controls()[1]->width(), 541 - 28);

    std::vector<QToolButton*> menus;
    for (auto* button : view.findChildren<QToolButton*>())
        if (button->menu()) menus.push_back(button);
    ASSERT_EQ(menus.size(), 2u);
    // The first row has nothing above it, so Move Up is disabled yet stays in the menu, and the
    // positions of the other actions do not shift.
    const auto actions = menus[0]->menu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[1]->text(), "Move Up");
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[3]->isSeparator());

    // Moving Work down turns Work, Home into Home, Work.
    actions[2]->trigger();
    EXPECT_EQ(service().config->profiles[0].name, "Home");
}

TEST_F(ProfilesPageViewTest, ARowsLinesTakeTheRoomBesideItsButtonsAndShowWhole) {
    auto presenting = added("Presenting");
    presenting.autoSwitch = true;
    // Minutes since midnight: 540 is 9:00 and 1080 is 18:00.
    presenting.trigger.hours = MinuteRange(540, 1080);
    service().save(presenting);
    added("Office");
    open();
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(cutTexts(), std::vector<std::string>{});
    // A short summary keeps to one line, as wide as the room before the buttons allows.
    const std::string summary = service().config->profiles[1].settings.summary();
    QLabel* line = nullptr;
    for (auto* label : view.findChildren<QLabel*>())
        if (label->text().toStdString() == summary && !label->isHidden()) line = label;
    ASSERT_TRUE(line);
    // At a width of 2000 the summary fits on one line, so an equal height at the real width means
    // that it does not wrap.
    EXPECT_EQ(line->heightForWidth(line->width()), line->heightForWidth(2000));
    QPushButton* apply = nullptr;
    // The search starts two parents above the label, to find the button belonging to this row.
    for (auto* button : line->parentWidget()->parentWidget()->findChildren<QPushButton*>())
        if (button->text() == "Apply") apply = button;
    ASSERT_TRUE(apply);
    // The label's right edge comes within 40 pixels of the button, so the line uses the free room.
    EXPECT_GT(line->mapTo(&view, QPoint(line->width(), 0)).x() + 40, apply->mapTo(&view, QPoint()).x());
}

TEST_F(ProfilesPageViewTest, TypingANameKeepsTheFieldAndTheTimePickerWritesWhenDone) {
    auto night = added("Night");
    night.autoSwitch = true;
    night.trigger.hours = MinuteRange(540, 1080);
    service().save(night);
    open();
    page->edit(night);
    QApplication::processEvents();

    QLineEdit* name = nullptr;
    for (auto* field : view.findChildren<QLineEdit*>())
        if (field->placeholderText() == "Profile name" && !field->isHidden()) name = field;
    ASSERT_TRUE(name);
    EXPECT_EQ(name->width(), 260);
    name->setFocus();
    // setText does not emit textEdited, so the page hears nothing of the clearing. Then the text
    // is reported as it grows: L, La, Lat, Late.
    name->setText("");
    for (const QChar c : QString("Late")) {
        name->insert(c);
        Q_EMIT name->textEdited(name->text());
    }
    // The same field still takes the typing.
    EXPECT_FALSE(name->isHidden());
    EXPECT_EQ(page->editor()->profile.name, "Late");

    QTimeEdit* from = nullptr;
    for (auto* time : view.findChildren<QTimeEdit*>())
        if (time->accessibleName() == "From" && !time->isHidden()) from = time;
    ASSERT_TRUE(from);
    EXPECT_EQ(from->time(), QTime(9, 0));
    // The wheel turned over the field scrolls what holds it and leaves the time.
    const QPoint middle = from->rect().center();
    QWheelEvent wheel(middle, from->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marks the event as coming from the system. It goes through notify directly because sendEvent
    // would clear that mark.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(from, &wheel);
    EXPECT_EQ(from->time(), QTime(9, 0));
    // Setting the time changes the field alone, and the editor keeps 540 until editingFinished.
    // Then it holds 22 * 60 + 15 = 1335.
    from->setTime(QTime(22, 15));
    EXPECT_EQ(page->editor()->profile.trigger.hours->start, 540);
    Q_EMIT from->editingFinished();
    EXPECT_EQ(page->editor()->profile.trigger.hours->start, 22 * 60 + 15);
}

}  // namespace
}  // namespace tamsel
