#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/program/OnScreen.h"
#include "app/onboarding/views/OnboardingWindow.h"
#include "app/program/Program.h"
#include "app/shell/AppCoordinator.h"
#include "app/tray/DockControl.h"
#include "app/tray/DockManager.h"
#include "platform/host/AlertWindow.h"
#include "platform/UserDefaults.h"
#include "platform/WindowShadow.h"
#include "tests/platform/host/QtTestApp.h"

#include <QPushButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tamsel {
namespace {

// The program on this machine's screen, quit after the Dock was changed: the prompt to put it
// back is answered as a user answers it, with one press and release of the mouse on "Keep as
// They Are" given to the alert's window through Qt's input path. That ends the program.
TEST(OnScreenProgram, OneClickOnKeepAsTheyAreAnswersTheQuitPromptAndEndsTheProgram) {
    qtTestApp();
    Program run(ProgramMac::Presentation::onScreen, std::nullopt, *sim::Scenario::builtin().scenario);
    OnScreen onScreen(run);
    auto& mac = run.mac.mac();
    mac.appearance.motionReduced = true;
    run.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
    run.launch();
    run.mac.advance(3);
    auto* dock = dynamic_cast<DockControl*>(&run.delegate.coordinator.services().dock());
    ASSERT_TRUE(dock);
    DockManager::dockSetChoice(dock->dock(), DockChoice::autoHide);
    run.mac.advance(1);
    ASSERT_TRUE(mac.desktop.dock().autohide);

    int prompts = 0;
    QPointer<host::AlertWindow> answered;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget());
        if (!box || box == answered || !box->isVisible()) return;
        // Asked again: the click did not answer it.
        if (++prompts > 1) return QCoreApplication::exit(1);
        answered = box;
        QPushButton* keep = nullptr;
        for (QPushButton* button : box->buttons())
            if (button->text() == "Keep as They Are") keep = button;
        ASSERT_TRUE(keep);
        const QPoint at = keep->mapTo(box, keep->rect().center());
        QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, at);
    });
    QTimer quit, deadline;
    quit.setSingleShot(true);
    QObject::connect(&quit, &QTimer::timeout, [&] { run.delegate.quitFromMenu(); });
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    user.start();
    quit.start(0);
    deadline.start(10'000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(mac.application.terminateRequests, 1);
    run.delegate.applicationWillTerminate();
    EXPECT_TRUE(mac.desktop.dock().autohide) << "kept as it is";
}

// The stacking of the program's top-level windows as they asked for it: a window shown or
// raised goes on top, one hidden leaves. The off-screen platform stacks nothing itself.
class Stacking final : public QObject {
public:
    Stacking() { qApp->installEventFilter(this); }
    ~Stacking() override { qApp->removeEventFilter(this); }
    // Whether `upper` stands above `lower`, both shown.
    bool above(const QWidget* upper, const QWidget* lower) const {
        const auto u = std::find(order_.begin(), order_.end(), upper), l = std::find(order_.begin(), order_.end(), lower);
        return u != order_.end() && l != order_.end() && u > l;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow()) return false;
        const auto type = event->type();
        if (type == QEvent::Show || type == QEvent::ZOrderChange || type == QEvent::Hide)
            order_.erase(std::remove(order_.begin(), order_.end(), window), order_.end());
        if (type == QEvent::Show || (type == QEvent::ZOrderChange && window->isVisible())) order_.push_back(window);
        return false;
    }

private:
    std::vector<const QWidget*> order_;  // bottom first
};

// A save that fails during the first run is told in an alert, which stays above the first-run
// window shown while it runs: the wizard cannot cover the alert that holds its clicks.
TEST(OnScreenProgram, AFailedSaveAlertStaysAboveTheFirstRunWindowShownWhileItRuns) {
    qtTestApp();
    Program run(ProgramMac::Presentation::onScreen, std::nullopt, *sim::Scenario::builtin().scenario);
    OnScreen onScreen(run);
    auto& mac = run.mac.mac();
    mac.appearance.motionReduced = true;
    run.launch();
    run.mac.advance(1);
    auto* onboarding = dynamic_cast<OnboardingWindow*>(&run.delegate.coordinator.services().onboardingWindow());
    ASSERT_TRUE(onboarding && onboarding->isOpen()) << "a first run";
    // The user closed the wizard; it comes back while the alert runs.
    onboarding->window()->close();
    ASSERT_FALSE(onboarding->isOpen());

    Stacking stacking;
    bool told = false, shownUnder = false, keptAbove = false;
    int turns = 0;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!told) {
            told = true;
            run.delegate.coordinator.shellWindows().showOnboarding(false);
            shownUnder = onboarding->isOpen();
            return;
        }
        // Once the window system has caught up: the alert over the wizard and holding the keys.
        keptAbove = stacking.above(box, onboarding->window()) && QApplication::activeWindow() == box;
        if (keptAbove || ++turns == 20) box->buttons().front()->click();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (auto* box = dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget())) box->reject();
    });
    user.start();
    deadline.start(10'000);
    mac.files.refuseWrites("/Users/tester/Library/Preferences");
    TaskbarSettings settings = run.delegate.coordinator.store().settings();
    settings.autoHide = !settings.autoHide;
    run.delegate.coordinator.store().setSettings(settings);
    run.mac.advance(0.1);
    EXPECT_TRUE(told) << "no failed-save alert";
    EXPECT_TRUE(shownUnder);
    EXPECT_TRUE(keptAbove) << "the first-run window covers the alert, or holds the keys";
    run.delegate.applicationWillTerminate();
}

// The program's popups stand over the simulated screens, which draw the window server's shadow
// below every window whose shadow is on.
TEST(OnScreenProgram, TheScreensDrawTheShadowOfTheProgramsWindowsBelowThem) {
    qtTestApp();
    Program run(ProgramMac::Presentation::onScreen, std::nullopt, *sim::Scenario::builtin().scenario);
    OnScreen onScreen(run);
    ASSERT_FALSE(onScreen.screens().empty());
    sim::SimScreenView& screen = *onScreen.screens().front();
    const QPoint origin = screen.geometry().topLeft();
    QWidget popup(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    popup.setAttribute(Qt::WA_DontShowOnScreen);
    popup.setAutoFillBackground(true);
    popup.setGeometry(QRect(origin + QPoint(300, 200), QSize(200, 100)));
    const QPoint below = QPoint(400, 306);
    QApplication::processEvents();
    const int bare = qGray(screen.grab().toImage().pixel(below));

    popup.setProperty(platform::windowHasShadowProperty, true);
    popup.show();
    QApplication::processEvents();
    EXPECT_LT(qGray(screen.grab().toImage().pixel(below)), bare - 10);
    popup.hide();
    QApplication::processEvents();
    EXPECT_EQ(qGray(screen.grab().toImage().pixel(below)), bare);
    run.delegate.applicationWillTerminate();
}

}  // namespace
}  // namespace tamsel
