/*
 * Runs the settings window on a simulated Mac and checks what a user would meet: geometry, painted
 * colours, focus, scrolling and the effect of each control tried. The fixture's factory keeps a
 * pointer to the window it hands to the coordinator, and the tests reach the view, page and cards
 * through that pointer. The view exists only once openSettings has been called, so tests that look
 * at it start there. Widgets are looked up by visible text or accessible name, and again after a
 * change, since the page may have been drawn anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/settings/SettingsMetrics.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/SymbolRegistry.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include <set>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// The base services with the built settings window.
struct SettingsWindowFactory : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    // Borrowed pointer to the window whose ownership went to the caller of makeSettingsWindow. The
    // first test dereferences it before any page is opened, so the coordinator has to ask for its
    // window while it is being constructed.
    SettingsWindow* window = nullptr;
    std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() override {
        auto made = std::make_unique<SettingsWindow>(
            SettingsContext{platform, diagnostics, LanguageEnvironment{{"en", "ko"}, {"en"}, {"en-US"}}});
        // Must be read before the return, which moves the window out of `made`.
        window = made.get();
        return made;
    }
};

// Fixture whose member order matters: the coordinator is declared last because it takes the Mac,
// the diagnostics and the factory, and so it is also destroyed first, while they still exist.
class SettingsWindowTest : public ::testing::Test {
public:
    // Before the window the coordinator makes.
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsWindowFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator{mac.platform(), diagnostics, factory};

    SettingsWindow& window() { return *factory.window; }
    // Dereferences without a check, so it and page() may be called only after openSettings has
    // created the view.
    SettingsView& view() { return *factory.window->view(); }
    SettingsPageView& page() { return view().pageView(); }
    QImage render(QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory; clearing it makes pixels the widget leaves
        // unpainted read as transparent instead of random.
        image.fill(Qt::transparent);
        widget.render(&image);
        return image;
    }
};

TEST_F(SettingsWindowTest, OpeningAtAnotherPageSwitchesWithoutMovingOrRemaking) {
    EXPECT_FALSE(factory.window->view());
    coordinator.openSettings(SettingsTab::general);
    ASSERT_TRUE(view().isVisible());
    EXPECT_EQ(window().windowTitle(), "Tamsel Settings");
    EXPECT_EQ(window().size(), QSize(780, 580));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    const auto screen = mac.screens.mainScreen();
    ASSERT_TRUE(screen);
    // One point of tolerance absorbs the rounding of a centred origin to whole pixels.
    EXPECT_NEAR(window().frame().midX(), screen->visibleFrame.midX(), 1);
    EXPECT_NEAR(window().frame().midY(), screen->visibleFrame.midY(), 1);
    EXPECT_EQ(page().content().cards.size(), 6u);
    // The address is kept to prove that the second opening reuses this view instead of building
    // another.
    SettingsView* first = &view();

    // Moved off centre on purpose: if reopening centred the window again, the position checks
    // below would notice.
    window().move(40, 60);
    coordinator.openSettings(SettingsTab::advanced);
    EXPECT_EQ(&view(), first);
    EXPECT_EQ(window().pos(), QPoint(40, 60));
    EXPECT_EQ(view().shownTab(), SettingsTab::advanced);
    // Stops the test before front() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(page().content().cards.empty());
    EXPECT_EQ(page().content().cards.front().title, "Apps not shown on the taskbar");

    // Closed, it comes back where it was, at the page asked for.
    window().close();
    EXPECT_FALSE(window().isOpen());
    coordinator.openSettings(SettingsTab::general);
    EXPECT_TRUE(window().isOpen());
    EXPECT_EQ(window().pos(), QPoint(40, 60));
    EXPECT_EQ(view().shownTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, TheSidebarPicksPagesAndAClickBelowTheRowsKeepsThePage) {
    coordinator.openSettings(SettingsTab::general);
    auto click = [&](double y) {
        // Sent straight to the sidebar, so the point is in the sidebar's own coordinates; x = 60
        // lies well inside its 190-pixel width.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, y), QPointF(60, y), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view().sidebar(), &press);
    };
    // Three and a half row heights below the top is the middle of the fourth row, which has to be
    // the theme page.
    click(SettingsMetrics::sidebarTop + SettingsMetrics::sidebarRowHeight * 3.5);
    EXPECT_EQ(view().shownTab(), SettingsTab::theme);
    // The coordinator's navigation state has to follow the click too, not just the view.
    EXPECT_EQ(coordinator.shellWindows().settingsNavigation().tab.get(), SettingsTab::theme);
    // Near the bottom of the 580-pixel sidebar, below the last row, so no row is hit.
    click(560);
    EXPECT_EQ(view().shownTab(), SettingsTab::theme);
    ASSERT_FALSE(page().content().cards.empty());
    EXPECT_EQ(page().content().cards.front().title, "Style");
}

TEST_F(SettingsWindowTest, EverySidebarRowShowsAGlyphOfItsOwn) {
    std::set<char32_t> glyphs;
    // The set's insert reports false for a glyph already present, so a duplicate fails at the
    // second row that uses it, and the message names that row.
    for (const auto& row : SettingsSidebar::rows(SettingsTab::general)) {
        const auto glyph = SymbolRegistry::shared().glyph(row.symbol);
        ASSERT_TRUE(glyph) << row.symbol;
        EXPECT_TRUE(glyphs.insert(*glyph).second) << row.title << " shares its glyph";
    }
}

// The wheel turned over a pop-up button, delivered as the window system delivers it, scrolls the
// page and leaves the choice as it was.
TEST_F(SettingsWindowTest, TheWheelOverAPickerScrollsThePageAndKeepsTheChoice) {
    coordinator.openSettings(SettingsTab::taskbar);
    QComboBox* buttons = nullptr;
    // Hidden widgets are skipped because findChildren returns children whether or not they are on
    // screen.
    for (auto* combo : page().findChildren<QComboBox*>())
        if (combo->isVisible() && combo->accessibleName() == "Buttons") buttons = combo;
    ASSERT_TRUE(buttons);
    QScrollBar& scroll = *view().detail().verticalScrollBar();
    // Starting from the top, any positive value later proves that the page scrolled down.
    ASSERT_EQ(scroll.value(), 0);
    const int chosen = buttons->currentIndex();
    const GroupingMode grouping = coordinator.store().settings().grouping;
    const QPoint at = buttons->mapTo(&window(), buttons->rect().center());
    ASSERT_TRUE(window().windowHandle());
    // Confirms that the picker really is the widget under the point; otherwise the wheel would
    // land elsewhere and the test would pass without trying anything.
    ASSERT_EQ(window().childAt(at), buttons);
    // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user, which
    // scrolls down.
    QWheelEvent wheel(at, window().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // As the window system hands it over: sending would make it a synthetic event, which stays
    // with the widget under the pointer.
    QApplication::instance()->notify(window().windowHandle(), &wheel);
    // Lets queued scrolling and layout work finish before the values are read.
    QApplication::processEvents();
    EXPECT_GT(scroll.value(), 0);
    EXPECT_EQ(buttons->currentIndex(), chosen);
    // The stored setting is compared as well as the index, so a change that reached the store
    // without showing in the picker would also fail.
    EXPECT_EQ(coordinator.store().settings().grouping, grouping);
    EXPECT_NE(QApplication::focusWidget(), buttons) << "the wheel gives a pop-up button no focus";
}

// The temperature's picker has a fixed width: its two segments leave its label whole.
TEST_F(SettingsWindowTest, TheTemperaturePickerKeepsItsLabelWhole) {
    coordinator.openSettings(SettingsTab::taskbar);
    QLabel* label = nullptr;
    for (auto* candidate : page().findChildren<QLabel*>())
        if (candidate->isVisible() && candidate->text() == "Temperature") label = candidate;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parentWidget()->width(), 160);
    // The text's advance is the least width that shows it uncut.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    int segments = 0;
    for (auto* segment : label->parentWidget()->findChildren<QPushButton*>()) {
        ++segments;
        // Each segment needs its text's width plus 8 pixels to spare.
        EXPECT_GE(segment->width(), segment->fontMetrics().horizontalAdvance(segment->text()) + 8) << segment->text().toStdString();
        // The segment's right edge, mapped into the picker, must not pass the fixed 160 pixels.
        EXPECT_LE(segment->mapTo(label->parentWidget(), QPoint(segment->width(), 0)).x(), 160);
    }
    EXPECT_EQ(segments, 2);
}

// The numbers fit together: the 780-pixel window less the sidebar's 190 and one pixel between
// leaves 589 for the detail area, and 24 pixels of margin on either side leave 541 for a card.
TEST_F(SettingsWindowTest, CardsSpanThePageAndTheLongPageScrollsBesideTheSidebar) {
    coordinator.openSettings(SettingsTab::general);
    ASSERT_EQ(page().cards().size(), 6u);
    for (auto* card : page().cards()) {
        EXPECT_EQ(card->width(), 541);
        EXPECT_EQ(card->x(), 24);
        EXPECT_EQ(card->sectionLayout().body.width(), 541);
    }
    // The menu bar's long footer wraps onto several lines under its card instead of widening it.
    const auto footer = page().cards()[4]->sectionLayout().footer;
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->width(), 541);
    // At least three lines of 13 pixels, so 39 in all: a footer kept on one line would fail here.
    EXPECT_GE(footer->height(), 3 * 13);
    // Taller than the window's 580 pixels, which is what gives the scroll bar checked below its
    // range.
    EXPECT_GT(page().height(), 580);
    EXPECT_EQ(view().detail().geometry(), QRect(191, 0, 589, 580));
    EXPECT_GT(view().detail().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view().sidebar().geometry(), QRect(0, 0, 190, 580));

    // The card body is painted in the control-background colour across the page.
    const auto* dockCard = page().cards()[3];
    const QImage image = render(*const_cast<SettingsSectionView*>(dockCard));
    const auto body = dockCard->sectionLayout().body;
    const Color fill = mac.appearance.semanticColor(platform::SemanticColor::controlBackground, mac.appearance.colorScheme());
    // Sampled 6 pixels inside the right edge at mid-height, so the fill has to reach across the
    // card. The image has the widget's size, so layout coordinates serve as pixel coordinates.
    const QColor pixel = image.pixelColor(static_cast<int>(body.maxX()) - 6, static_cast<int>(body.midY()));
    // A tolerance of 0.02 is about 5 of 255 levels, enough for rounding to 8-bit channels.
    EXPECT_NEAR(pixel.redF(), fill.red, 0.02);
    EXPECT_NEAR(pixel.blueF(), fill.blue, 0.02);
}

// The login item's error names a file and its folder: it wraps within the Startup card, read
// whole, instead of running past the card's edge.
TEST_F(SettingsWindowTest, ALongLoginItemErrorWrapsWithinItsCard) {
    const std::string error = "The file “login-items.json” couldn’t be saved in the folder “~/Library/Application "
                              "Support/com.apple.backgroundtaskmanagementagent”: No space left on device.";
    // Armed before the click, so that the click's attempt to change the login item is the one that
    // fails.
    mac.loginItems.failNextWith(error);
    coordinator.openSettings(SettingsTab::general);
    for (auto* box : page().findChildren<QCheckBox*>())
        if (box->isVisible() && box->text() == "Open Tamsel at login") box->click();
    QApplication::processEvents();
    QLabel* label = nullptr;
    // Searched for after the click, because the error has no label until the attempt has failed.
    for (auto* candidate : page().findChildren<QLabel*>())
        if (candidate->isVisible() && candidate->text().toStdString() == error) label = candidate;
    ASSERT_TRUE(label);
    const auto* card = page().cards()[0];
    // The label may sit in nested widgets, so its origin is mapped into the card before it is
    // compared with the card's body.
    const QRect shown(label->mapTo(card, QPoint(0, 0)), label->size());
    EXPECT_LE(shown.right(), static_cast<int>(card->sectionLayout().body.maxX())) << "within the card";
    const QFontMetrics metrics = label->fontMetrics();
    // Division rounded up: a text 1000 pixels long in a label 400 wide gives (1000 + 399) / 400 =
    // 3 lines. Breaking at words can need more lines but not fewer, so this is a lower bound for
    // the height.
    const int lines = (metrics.horizontalAdvance(label->text()) + shown.width() - 1) / shown.width();
    EXPECT_GE(lines, 2);
    EXPECT_GE(label->height(), lines * metrics.lineSpacing()) << "every line shown";
}

TEST_F(SettingsWindowTest, AControlActsAtOnceAndThePageRedrawsFromWhatTookEffect) {
    coordinator.openSettings(SettingsTab::general);
    QCheckBox* toggle = nullptr;
    for (auto* box : page().findChildren<QCheckBox*>())
        if (box->isVisible() && box->text() == "Hide the Mac menu bar automatically") toggle = box;
    ASSERT_TRUE(toggle);
    toggle->click();
    // Read straight after the click, with no apply step and no turn of the event loop between.
    EXPECT_EQ(mac.defaults.simDomain(platform::DefaultsDomain::global).boolValue("_HIHideMenuBar").value, true);
    bool restoreShown = false;
    // The buttons are gathered after the click, so one that appears only with the redraw is
    // counted.
    for (auto* button : page().findChildren<QPushButton*>())
        restoreShown = restoreShown || (button->isVisible() && button->text() == "Restore Original Mac Menu Bar");
    EXPECT_TRUE(restoreShown);
}

TEST_F(SettingsWindowTest, AClickedControlKeepsThePageWhereItWasAndTheFocus) {
    coordinator.openSettings(SettingsTab::taskbar);
    window().activateWindow();
    // QApplication reports a focus widget only for the active window, so the focus checks depend
    // on this.
    QApplication::setActiveWindow(&window());
    QScrollBar& scroll = *view().detail().verticalScrollBar();
    // Without room to scroll, the position could not move and the later comparison would prove
    // nothing.
    ASSERT_GT(scroll.maximum(), 0);
    // Finds the checkbox afresh on each call, because the click replaces it and a kept pointer
    // would refer to the old one. The cast on the last return gives both returns the one type the
    // lambda's deduction needs.
    auto toggle = [&] {
        for (auto* box : page().findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == "Automatically hide the taskbar") return box;
        return static_cast<QCheckBox*>(nullptr);
    };
    ASSERT_TRUE(toggle());
    toggle()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), toggle());
    const int top = scroll.value();
    toggle()->click();
    QApplication::processEvents();
    EXPECT_TRUE(coordinator.store().settings().autoHide);
    // The page was drawn anew under the pointer without moving, and the new toggle has the focus.
    EXPECT_EQ(scroll.value(), top);
    ASSERT_TRUE(toggle());
    EXPECT_EQ(QApplication::focusWidget(), toggle());
}

TEST_F(SettingsWindowTest, ThePickersOfACardOpenAtOneXAndAPullDownArrowStandsClearOfItsTitle) {
    coordinator.openSettings(SettingsTab::taskbar);
    // Maps to page coordinates, so pickers nested in different rows can be compared; -1 means that
    // no visible picker has the name.
    auto pickerX = [&](const char* label) {
        for (auto* combo : page().findChildren<QComboBox*>())
            if (combo->isVisible() && combo->accessibleName() == label) return combo->mapTo(&page(), QPoint()).x();
        return -1;
    };
    const int position = pickerX("Position on screen");
    EXPECT_GT(position, 0);
    EXPECT_EQ(pickerX("Alignment"), position);
    EXPECT_EQ(pickerX("Size"), position);
    EXPECT_EQ(pickerX("Buttons on each taskbar"), pickerX("Show the taskbar on"));

    // In a Qt menu text an ampersand marks a mnemonic and a tab starts the shortcut column, so
    // this name holds both. It runs before the advanced page opens, so that page's menus can list
    // it.
    mac.desktop.addRunning(test::app(501, "Tom & Jerry\tViewer"));
    coordinator.openSettings(SettingsTab::advanced);
    std::vector<QPushButton*> pullDowns;
    for (auto* button : page().findChildren<QPushButton*>())
        if (button->isVisible() && button->menu() && button->text() == "Add Running App") pullDowns.push_back(button);
    ASSERT_EQ(pullDowns.size(), 4u);
    QPushButton& add = *pullDowns.front();
    const int title = add.fontMetrics().horizontalAdvance(add.text());
    const int arrow = add.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &add);
    // The width has to hold the title and the style's arrow side by side with 8 pixels between
    // them, or the arrow would be drawn over the text.
    EXPECT_GE(add.width(), title + arrow + 8);
    // The name reads as it stands: no mnemonic, and no shortcut drawn at the entry's right.
    std::vector<QString> entries;
    for (const QAction* action : add.menu()->actions()) entries.push_back(action->text());
    // The doubled ampersand is how Qt draws a single one, and the tab has become a space.
    EXPECT_NE(std::find(entries.begin(), entries.end(), QStringLiteral("Tom && Jerry Viewer")), entries.end());
}

}  // namespace
}  // namespace tamsel
