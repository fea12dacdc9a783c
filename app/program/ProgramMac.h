#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/program/ProgramDefaults.h"
#include "platform/host/QtBeeper.h"
#include "platform/Identifiers.h"
#include "platform/Platform.h"
#include "platform/host/FileLoginItems.h"
#include "platform/host/MallocTrimAllocator.h"
#include "platform/host/OpenMeteo.h"
#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
#include "platform/host/QtPanels.h"
#include "platform/host/QtHttp.h"
#include "platform/host/QtRunLoop.h"
#include "platform/host/StderrSystemLog.h"
#include "platform/host/ThreadQueues.h"
#include "platform/sim/SimMac.h"
#include "platform/sim/view/SimMaterials.h"

namespace tamsel {

// The simulated Mac the program runs on, with the program's own defaults and the system's login
// items kept in files of its home folder. On screen, alerts, menus and open and save panels are Qt dialogs, the beep and
// the system log are this machine's, and the clock starts at this machine's time; off screen
// (screenshots) every presentation is dismissed and the clock keeps the simulation's fixed
// start, so the same scenario always gives the same pictures.
//
// The simulated runtime keeps everything on the virtual clock: the main queue is the simulated
// Mac's run loop and background work waits on its queues until `advance` runs it, on the
// caller's thread. The live runtime is the program's: the main queue is Qt's event loop,
// background queues are threads of this machine, and a call to a hung application really
// waits; the simulated Mac's own clock (what it posts, its counters) still moves with
// `advance`. Make a live one on the main thread once the Qt application exists.
class ProgramMac {
public:
    enum class Presentation { onScreen, offScreen };
    enum class Runtime { simulated, live };

    // The simulated home folder lives under `filesRoot` of this machine and stays; without one
    // it lives in a temporary folder removed with the object.
    ProgramMac(Presentation presentation, std::optional<std::filesystem::path> filesRoot,
               Runtime runtime = Runtime::simulated);
    ~ProgramMac();
    ProgramMac(const ProgramMac&) = delete;
    ProgramMac& operator=(const ProgramMac&) = delete;

    // A scenario that names the weather's base addresses gets the Open-Meteo clients there.
    // Load before asking for the platform.
    void load(const sim::Scenario& scenario);
    platform::Platform platform();
    sim::SimMac& mac() { return *mac_; }
    // The program's own defaults, kept in files.
    ProgramDefaults& defaults() { return defaults_; }
    // The simulated system's login items, kept in a file.
    host::FileLoginItems& loginItems() { return loginItems_; }

    // Moves the virtual clock on by `seconds`, running the background work that is waiting
    // first and after each due item, in steps of at most `step` seconds. Live, the background
    // work runs on its threads meanwhile and what it hands back waits for Qt's event loop.
    void advance(double seconds, double step = 0.05);

    // Where the program keeps its simulated Mac inside this machine's data folder of the user.
    static std::filesystem::path homeIn(const std::filesystem::path& dataDirectory);
    // The program as its alerts show it: its bundle's icon and name.
    static host::AlertWindow::Application alertSender(const sim::SimMac& mac);

private:
    platform::RunLoop& mainLoop();

    Presentation presentation_;
    std::unique_ptr<sim::SimMac> mac_;
    std::unique_ptr<host::QtRunLoop> liveLoop_;  // live only
    ProgramDefaults defaults_;
    // The simulated system's login items, kept in its home folder.
    host::FileLoginItems loginItems_;
    host::QtAlerts alerts_;
    host::QtMenus menus_;
    host::QtPanels panels_;
    host::QtBeeper beeper_;
    host::StderrSystemLog log_;
    host::MallocTrimAllocator allocator_;
    // The program's files outlive a run, so what it stores needs identifiers no earlier run made.
    platform::RandomIdentifiers identifiers_;
    // Made on first use, once the Qt application exists; the clients use `http_`.
    std::unique_ptr<host::QtHttp> http_;
    std::optional<std::string> forecastBase_, geocodingBase_;
    std::unique_ptr<host::OpenMeteoWeather> weather_;
    std::unique_ptr<host::OpenMeteoLocation> location_;
    // Made on first use, once the Qt application exists: it paints the screens' pictures.
    std::unique_ptr<sim::SimMaterials> materials_;
    // Live only. Last, so its threads end first, while all they call and post to is still there.
    std::unique_ptr<host::ThreadQueues> threads_;
};

}  // namespace tamsel
