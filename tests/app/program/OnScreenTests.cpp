#include <gtest/gtest.h>

#include <optional>

#include "app/program/OnScreen.h"
#include "app/program/Program.h"
#include "app/shell/AppCoordinator.h"
#include "app/tray/DockControl.h"
#include "app/tray/DockManager.h"
#include "platform/host/AlertWindow.h"
#include "platform/UserDefaults.h"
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

}  // namespace
}  // namespace tamsel
