/*
 * Runs the real first-run wizard and What's New windows under Qt, wired to a coordinator on a
 * simulated Mac, and checks them by what a user sees and presses. The factory builds the windows
 * and keeps plain pointers to them, through which the fixture finds buttons by title and labels by
 * text. A test calls start() before it uses those pointers. Outcomes are read back from the
 * coordinator's store, the simulated defaults and the recorded launches and page requests, and
 * delays are crossed by advancing the simulated loop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/onboarding/views/OnboardingWidgets.h"
#include "app/onboarding/views/OnboardingWindow.h"
#include "app/onboarding/views/WhatsNewWindow.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/SymbolRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

// The base services with the built first-run and What's New windows.
struct OnboardingWindowFactory : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    // Borrowed: ownership leaves with the returned pointer, so this is null until the window is
    // made and valid only as long as its owner keeps it.
    OnboardingWindow* window = nullptr;
    WhatsNewWindow* whatsNew = nullptr;
    std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow() override {
        auto made = std::make_unique<OnboardingWindow>(platform, diagnostics);
        window = made.get();
        return made;
    }
    std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew() override {
        return std::make_unique<WhatsNewController>(platform, diagnostics, "en", [this] {
            auto made = std::make_unique<WhatsNewWindow>(platform);
            // Set when the controller calls this lambda, not when the controller is made, so a
            // test checks it for null first.
            whatsNew = made.get();
            return made;
        });
    }
};

class OnboardingWindowTest : public ::testing::Test {
public:
    // Before the windows the coordinator makes.
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    OnboardingWindowFactory factory{mac.platform(), diagnostics};
    // Declared last so that it is destroyed first, while the factory, the diagnostics and the
    // simulated Mac it was given still exist.
    std::unique_ptr<AppCoordinator> coordinator;

    // Whatever the coordinator should find at launch, such as stored defaults, a missing
    // permission or the bundle's version, has to be set before this call.
    void start() {
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
        coordinator->start();
        mac.loop.runUntilIdle();
    }
    void TearDown() override {
        // Null when an assertion ended the test before start().
        if (coordinator) coordinator->stop();
    }
    bool completed() {
        // A key that was never stored counts as not completed.
        return mac.defaults.standard().boolValue(AppCoordinator::onboardingCompletedKey).value.value_or(false);
    }
    void press(const std::string& title) {
        QAbstractButton* b = factory.window->button(title);
        // A failed assertion leaves only this helper: the failure is recorded, but the calling
        // test goes on with its next line.
        ASSERT_TRUE(b) << title;
        b->click();
        // Delivers the events the click posted before the caller looks for widgets again.
        QApplication::processEvents();
    }
    std::vector<std::string> labels() {
        // A Qt widget is visible only if its ancestors are too, so a closed window yields no
        // labels and hidden text does not count.
        std::vector<std::string> texts;
        for (auto* label : factory.window->window()->findChildren<QLabel*>())
            if (label->isVisible()) texts.push_back(label->text().toStdString());
        return texts;
    }
    // Compares the whole text of a label, not a part of it.
    bool showsLabel(const std::string& text) {
        const auto texts = labels();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(OnboardingWindowTest, AFirstStartWalksThroughTheStepsAndDoneEndsTheFirstRun) {
    start();
    ASSERT_TRUE(factory.window->isOpen());
    QWidget* window = factory.window->window();
    EXPECT_EQ(window->windowTitle().toStdString(), "Welcome to Tamsel");
    EXPECT_EQ(window->size(), QSize(620, 470));
    EXPECT_TRUE(showsLabel("Step 1 of 4"));
    EXPECT_FALSE(factory.window->button("Back"));
    // The five tiles stand in one row inside the padding.
    std::vector<QAbstractButton*> tiles;
    for (const char* title : {"Modern", "Flat", "Glass", "Classic", "Mac as it is"}) {
        tiles.push_back(factory.window->button(title));
        ASSERT_TRUE(tiles.back()) << title;
    }
    // Both points are mapped into window coordinates. The left edge of the first tile may start at
    // 24 at the earliest, and the right edge of the last must end by 620 - 24 = 596.
    const QPoint first = tiles.front()->mapTo(window, QPoint(0, 0));
    const QPoint last = tiles.back()->mapTo(window, QPoint(tiles.back()->width(), 0));
    EXPECT_GE(first.x(), 24);
    EXPECT_LE(last.x(), 620 - 24);
    // Equal tops mean that the last tile did not wrap into a second row.
    EXPECT_EQ(tiles.back()->mapTo(window, QPoint(0, 0)).y(), first.y());

    press("Flat");
    EXPECT_EQ(coordinator->store().settings().theme, TaskbarTheme::windows10);
    // The login toggle belongs to the "Mac as it is" choice; another look does not offer it on
    // this page.
    EXPECT_FALSE(factory.window->button("Open Tamsel at login"));
    press("Next");
    EXPECT_TRUE(showsLabel("Step 2 of 4"));
    EXPECT_TRUE(showsLabel("Where should the taskbar go?"));
    press("Top");
    EXPECT_EQ(coordinator->store().settings().edge, TaskbarEdge::top);
    press("Next");
    EXPECT_TRUE(showsLabel("What should happen to the Dock?"));
    press("Next");
    EXPECT_TRUE(showsLabel("Step 4 of 4"));
    ASSERT_TRUE(factory.window->button("Done"));
    // Return answers the default button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() handles the key before it returns, so the results can be checked at once, and
    // the event may live on the stack.
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(completed());
    EXPECT_FALSE(factory.window->isOpen());
}

// Each picker of the layout step keeps its width, and every choice's title stands whole inside
// its segment, wrapped where it is long.
TEST_F(OnboardingWindowTest, TheLayoutPickersShowEveryTitleWholeWithinTheirWidth) {
    start();
    press("Next");
    QWidget* window = factory.window->window();
    std::vector<const OnboardingWidgets::SegmentedPicker*> pickers;
    // One choice from each picker is enough to reach it, since a segment's parent is its picker;
    // the cast gives null if that stops being so.
    for (const char* choice : {"Bottom", "One button per app"}) {
        QAbstractButton* segment = factory.window->button(choice);
        ASSERT_TRUE(segment) << choice;
        pickers.push_back(dynamic_cast<const OnboardingWidgets::SegmentedPicker*>(segment->parentWidget()));
        ASSERT_TRUE(pickers.back()) << choice;
    }
    std::vector<int> widths;
    for (const auto* picker : pickers) {
        widths.push_back(picker->width());
        EXPECT_LE(picker->mapTo(window, QPoint(picker->width(), 0)).x(), 620 - 24);
        for (const auto* segment : picker->findChildren<QAbstractButton*>()) {
            // A segment's geometry is in its parent's coordinates, which are those of the picker's
            // own rectangle.
            EXPECT_TRUE(picker->rect().contains(segment->geometry())) << segment->text().toStdString();
            // The room left for the title once the padding is taken off both sides.
            const QRectF inside = QRectF(segment->rect()).adjusted(OnboardingWidgets::SegmentedPicker::segmentPadding, 0,
                                                                   -OnboardingWidgets::SegmentedPicker::segmentPadding, 0);
            // The rectangle the title needs when wrapped to that width. Too many lines make it
            // taller than the segment and a word that cannot be broken makes it wider, and either
            // fails the check below.
            const QRectF needed = QFontMetricsF(segment->font())
                                      .boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, segment->text());
            EXPECT_TRUE(inside.contains(needed)) << segment->text().toStdString();
        }
    }
    // Sorted so that the check does not depend on which picker is the wider. Two equal widths
    // would fail it, so it also proves that two different pickers were found.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{300, 420}));
    press("One button per window");
    EXPECT_EQ(coordinator->store().settings().grouping, GroupingMode::neverGroup);
}

TEST_F(OnboardingWindowTest, MacAsItIsShowsTheLoginToggleAndGoesToThePermission) {
    start();
    press("Mac as it is");
    ASSERT_TRUE(factory.window->button("Open Tamsel at login"));
    EXPECT_TRUE(factory.window->button("Open Tamsel at login")->isChecked());
    press("Next");
    // From step 1 straight to step 4: without a taskbar the layout and Dock steps are left out.
    EXPECT_TRUE(showsLabel("Step 4 of 4"));
    EXPECT_FALSE(coordinator->store().settings().showTaskbar);
    // Back skips the same steps and returns to the first page, not to step 3.
    press("Back");
    EXPECT_TRUE(showsLabel("Which look are you used to?"));
}

TEST_F(OnboardingWindowTest, ThePermissionWarningOpensTheLastStepAndAGrantFinishesAndRelaunches) {
    // With the first run already completed, start() leaves the wizard closed, and only the call
    // below opens it.
    mac.defaults.standard().set(AppCoordinator::onboardingCompletedKey, true);
    mac.accessibility.setTrusted(false);
    start();
    EXPECT_FALSE(factory.window->isOpen());
    coordinator->shellWindows().showOnboarding(true);
    ASSERT_TRUE(factory.window->isOpen());
    EXPECT_TRUE(showsLabel("Step 4 of 4"));
    EXPECT_TRUE(factory.window->button("Allow Accessibility\u2026"));
    EXPECT_TRUE(showsLabel("If Tamsel is already in the list, switch it off and on again."));

    // Closed with its close button and opened again: the same window at its step.
    factory.window->button("Back")->click();
    factory.window->window()->close();
    EXPECT_FALSE(factory.window->isOpen());
    coordinator->shellWindows().showOnboarding(true);
    // The window was left on step 3, and reopening keeps it there although the argument again asks
    // for the permission step. Next then leads back to step 4.
    EXPECT_TRUE(showsLabel("What should happen to the Dock?"));
    press("Next");

    mac.accessibility.setTrusted(true);
    mac.loop.advance(2);  // the permission poll sees it
    EXPECT_FALSE(factory.window->isOpen());
    EXPECT_TRUE(completed());
    // Launches are counted from here. None may come within 1.4 seconds and exactly one by 1.4 +
    // 0.2 = 1.6, so the relaunch waits a while after the window has closed.
    const size_t launches = mac.processes.launches.size();
    mac.loop.advance(1.4);
    EXPECT_EQ(mac.processes.launches.size(), launches);
    mac.loop.advance(0.2);
    EXPECT_EQ(mac.processes.launches.size(), launches + 1);
}

// Another application coming to the front is noted among the recent applications, which the
// wizard does not show: its widgets stay. A setting it shows, changed elsewhere, redraws the page,
// and the control that had the focus has it again.
TEST_F(OnboardingWindowTest, AFocusChangeLeavesTheWizardAndAShownSettingRedrawsItKeepingTheFocus) {
    ASSERT_TRUE(mac.desktop.addRunning(test::app(501, "Mail"), {test::window("Inbox", {100, 80, 800, 600})}));
    ASSERT_TRUE(mac.desktop.addRunning(test::app(502, "Notes"), {test::window("Notes", {200, 120, 700, 500})}));
    start();
    press("Next");
    // A QPointer turns null when its widget is deleted, so it can still be compared after a redraw
    // without dangling.
    QPointer<QAbstractButton> toggle = factory.window->button("Automatically hide the taskbar");
    ASSERT_TRUE(toggle);
    toggle->setFocus(Qt::OtherFocusReason);

    // Switching back and forth puts both applications among the recent ones.
    for (const int32_t pid : {501, 502, 501}) {
        mac.desktop.activate(pid);
        mac.loop.advance(0.5);
        QApplication::processEvents();
    }
    // Proves that the store did change; otherwise an untouched toggle would say nothing about
    // redrawing.
    ASSERT_GE(coordinator->store().recentApps().size(), 2u);
    EXPECT_EQ(toggle.data(), factory.window->button("Automatically hide the taskbar")) << "redrawn for no change";

    // Settings are written back as a whole, so the change starts from a copy of the current ones
    // to leave the rest as they are.
    TaskbarSettings moved = coordinator->store().settings();
    moved.edge = TaskbarEdge::top;
    coordinator->store().setSettings(moved);
    QApplication::processEvents();
    QAbstractButton* redrawn = factory.window->button("Automatically hide the taskbar");
    ASSERT_TRUE(redrawn);
    // Holds whether the old toggle is already deleted, and the pointer null, or still waiting to
    // be.
    EXPECT_NE(toggle.data(), redrawn);
    EXPECT_TRUE(factory.window->button("Top")->isChecked());
    // Asks the window for its own focus widget, which Qt keeps even while the window is not the
    // active one.
    EXPECT_EQ(factory.window->window()->focusWidget(), redrawn);

    // The toggle's own change redraws the page too, and the toggle keeps the focus.
    redrawn->click();
    QApplication::processEvents();
    EXPECT_TRUE(coordinator->store().settings().autoHide);
    // Looked up anew, because the click replaced the page and `redrawn` may no longer exist.
    EXPECT_EQ(factory.window->window()->focusWidget(), factory.window->button("Automatically hide the taskbar"));
    EXPECT_TRUE(showsLabel("Step 2 of 4"));
}

TEST_F(OnboardingWindowTest, WhatsNewShowsTheNotesOnceAndOkCloses) {
    // A completed first run with no stored version counts as an update, so the notes of both 0.1.8
    // and 0.1.7 are due.
    mac.defaults.standard().set(AppCoordinator::onboardingCompletedKey, true);
    // The running version is taken from the bundle's information, so it has to be in place before
    // the start.
    mac.processInfo.bundle.info["CFBundleShortVersionString"] = "0.1.8";
    start();
    mac.loop.advance(4);
    ASSERT_TRUE(factory.whatsNew);
    WhatsNewWindow& window = *factory.whatsNew;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "What's New in Tamsel");
    EXPECT_EQ(window.width(), WhatsNewWindow::windowWidth);
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->height(), WhatsNewWindow::notesHeight);
    std::vector<std::string> headings;
    for (auto* label : window.findChildren<QLabel*>())
        if (label->text().startsWith("Version ")) headings.push_back(label->text().toStdString());
    // The first entry is the line naming the running version; the other two are section headings,
    // present because there are two versions.
    EXPECT_EQ(headings, (std::vector<std::string>{"Version 0.1.8", "Version 0.1.8", "Version 0.1.7"}));

    window.notesButton()->click();
    EXPECT_EQ(mac.workspace.requests().back().urls.front(), "https://releases.tamsel.example/updates.html");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return presses the default button, here the one that closes the window.
    QApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tamsel
