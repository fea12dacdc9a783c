#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QTimer>
#include <csignal>
#include <optional>

#include "platform/host/QtAlerts.h"
#include "platform/host/StopSignals.h"
#include "platform/sim/VirtualRunLoop.h"
#include "QtTestApp.h"

using namespace tamsel;

namespace {

// The safe-mode question as the program asks it: from inside a timer's handler, which is
// where the program's tick runs the simulated Mac.
struct ModalAtStart {
    sim::VirtualRunLoop loop;
    host::QtAlerts alerts{loop};
    QTimer tick;
    std::optional<platform::AlertResponse> answer;
    bool stillUpAfterTheSignal = false;

    explicit ModalAtStart(int signal) {
        tick.setSingleShot(true);
        QObject::connect(&tick, &QTimer::timeout, [this, signal] {
            // Comes while the alert's own loop runs.
            QTimer::singleShot(0, &tick, [signal] { std::raise(signal); });
            // Nobody answers: only the stop can end the alert, else the guard gives up.
            QTimer::singleShot(5000, &tick, [this] {
                stillUpAfterTheSignal = true;
                if (auto* box = QApplication::activeModalWidget()) box->close();
                QCoreApplication::exit(1);
            });
            platform::Alert alert;
            alert.messageText = "Tamsel quit unexpectedly several times";
            alert.buttons = {"Show the Taskbar", "Not Now"};
            answer = alerts.runModal(alert);
        });
        tick.start(0);
    }
};

}  // namespace

// An interrupt, a termination, a hang-up (the terminal closed) and a quit signal alike.
TEST(StopSignals, ASignalDuringAModalAlertEndsTheAlertAndTheApplicationsLoop) {
    qtTestApp();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        host::StopSignals stop;
        ModalAtStart start(signal);
        const int status = QApplication::exec();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(stop.stopped());
        EXPECT_FALSE(start.stillUpAfterTheSignal);
        // Ended unanswered, the alert counts as its last button, never as its default one.
        ASSERT_TRUE(start.answer.has_value());
        EXPECT_EQ(start.answer->button, 1u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(StopSignals, GoneItPutsBackTheHandlerThatWasThere) {
    qtTestApp();
    static volatile std::sig_atomic_t seen = 0;
    for (const int signal : host::StopSignals::handled) {
        SCOPED_TRACE(signal);
        seen = 0;
        const auto before = std::signal(signal, [](int s) { seen = s; });
        { host::StopSignals stop; }
        std::raise(signal);
        EXPECT_EQ(seen, signal);
        std::signal(signal, before);
    }
}

// Started with hang-ups ignored, as nohup starts it, the program runs on when its terminal
// closes; the other signals still stop it.
TEST(StopSignals, AHangUpIgnoredAtTheStartStaysIgnored) {
    qtTestApp();
    const auto before = std::signal(SIGHUP, SIG_IGN);
    {
        host::StopSignals stop;
        bool stoppedByTheHangUp = true;
        // Inside the application's loop, so the stop ends that loop and leaves later ones alone.
        // The timers go with the test: one firing in a later test's loop would end that loop and
        // every one after it.
        QObject timers;
        QTimer::singleShot(0, &timers, [] { std::raise(SIGHUP); });
        QTimer::singleShot(50, &timers, [&] {
            stoppedByTheHangUp = stop.stopped();
            std::raise(SIGTERM);
        });
        QTimer::singleShot(5000, &timers, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(stoppedByTheHangUp);
        EXPECT_TRUE(stop.stopped());
    }
    EXPECT_EQ(std::signal(SIGHUP, before), SIG_IGN) << "put back as it was";
}
