#include "app/program/Program.h"
#include "platform/sim/ScenarioChoice.h"

#include "app/program/DataFolderLock.h"
#include "app/program/LiveRun.h"
#include "app/shell/AppLanguage.h"
#include "core/Localization.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/StopSignals.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

using namespace tamsel;

// The shell on the simulated Mac. Each display of the simulated Mac is a window at the
// display's frame; the taskbars stand over them. The main queue is Qt's event loop and
// background work runs on threads; the simulated Mac's clock follows real time.
int main(int argc, char** argv) {
    // A write past the file-size limit or into a closed pipe fails and is told, as on a full
    // disk, instead of ending the program midway through a save.
    host::ignoreWriteSignals();
    // The simulated platform chooses its scenario; the program itself reads no arguments.
    const auto chosen = sim::chooseScenario(std::getenv(sim::scenarioVariable));
    if (!chosen.scenario) {
        std::fprintf(stderr, "tamsel: %s\n", chosen.error.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamsel");
    host::useSurfaceStyle();
    // An interrupt, termination, hang-up or quit signal ends the event loops, a modal alert's
    // too, and the program stops below as after Quit, so the launch is not counted as a crash.
    host::StopSignals stopSignals;
    const std::filesystem::path data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    if (data.empty()) {
        std::fprintf(stderr, "tamsel: this machine gives no data folder for the simulated Mac's home\n");
        return 1;
    }
    const auto locked = DataFolderLock::acquire(data);
    if (!locked.refusal.empty()) {
        std::fprintf(stderr, "tamsel: %s\n", locked.refusal.c_str());
        return 1;
    }
    if (!locked.warning.empty()) std::fprintf(stderr, "tamsel: warning: %s\n", locked.warning.c_str());
    const auto home = ProgramMac::homeIn(data);
    // What a save killed midway left behind; only the holder of the folder or its lock file may
    // clear it, as another process writing there, of this machine or another, could be midway
    // through a save of its own.
    if (locked.lock && locked.lock->holdsFolder()) Program::removeUnfinishedWrites(home);

    Program program(ProgramMac::Presentation::onScreen, home, *chosen.scenario, ProgramMac::Runtime::live);
    // The interface language is picked once, as the process starts, as on the Mac.
    Localization::shared().use(AppLanguage::preferredLocalization(AppLanguage::launchEnvironment(program.mac.platform())));
    QApplication::setQuitOnLastWindowClosed(program.delegate.applicationShouldTerminateAfterLastWindowClosed());

    LiveRun run(program);
    run.launchSoon();
    const int status = QApplication::exec();
    run.stop();
    program.delegate.applicationWillTerminate();
    return status;
}
