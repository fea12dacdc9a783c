/*
 * Opens a stored rule in the rules page's editor, checks by pixels that the preview marks the
 * rule's share of the screen, and then deletes the rule through its symbol button.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/RulesPage.h"
#include "tests/support/SettingsPageViewFixture.h"

#include <QImage>
#include <QToolButton>

namespace tamsel {
namespace {

// The Window rules page painted in a page view, over the coordinator's rule service.
class RulesPageViewTest : public test::SettingsPageViewFixture<RulesPage> {
public:
    WindowRuleServiceSeam& service() { return coordinator.services().rules(); }
    void open() {
        show(std::make_unique<RulesPage>(
            RulesPage::Services{mac.platform(), service(), coordinator.services().displays()}));
    }
};

TEST_F(RulesPageViewTest, TheDeleteSymbolActsAtOnceAndThePreviewFillsTheRulesShare) {
    WindowRule rule;
    rule.id = Uuid::random();
    rule.bundleID = "com.example.Mail";
    rule.appName = "Mail";
    // Shares of the screen: from the top left corner, half the width and the full height.
    rule.frame = {0, 0, 0.5, 1};
    service().save(rule);
    open();
    page->edit(rule);
    QApplication::processEvents();

    QWidget* preview = nullptr;
    // The preview is recognised by its size alone.
    for (auto* widget : view.findChildren<QWidget*>())
        if (!widget->isHidden() && widget->size() == QSize(128, 80)) preview = widget;
    ASSERT_TRUE(preview);
    QImage image(preview->size(), QImage::Format_ARGB32_Premultiplied);
    // On white, an unpainted pixel stays white. The frame ends at 0.5 * 128 = 64, so x 32 is the
    // middle of the covered half and x 96 that of the free one.
    image.fill(Qt::white);
    preview->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Inside the window's left half the accent shows through; the right half stays clear.
    const QColor left = image.pixelColor(32, 40);
    const QColor right = image.pixelColor(96, 40);
    EXPECT_NE(left, QColor(Qt::white));
    EXPECT_EQ(right, QColor(Qt::white));

    QToolButton* remove = nullptr;
    for (auto* button : view.findChildren<QToolButton*>())
        if (!button->isHidden() && button->toolTip() == "Delete") remove = button;
    ASSERT_TRUE(remove);
    // One click removes the rule from the service and also ends the editing, with no question in
    // between.
    remove->click();
    EXPECT_TRUE(service().rules->empty());
    EXPECT_FALSE(page->editing());
}

}  // namespace
}  // namespace tamsel
