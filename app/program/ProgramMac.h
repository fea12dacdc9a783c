#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/program/ProgramDefaults.h"
#include "platform/host/QtBeeper.h"
#include "platform/Identifiers.h"
#include "platform/Platform.h"
#include "platform/host/MallocTrimAllocator.h"
#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
#include "platform/host/QtPanels.h"
#include "platform/host/StderrSystemLog.h"
#include "platform/sim/SimMac.h"

namespace tamsel {

// The simulated Mac the program runs on, with the program's own defaults kept in files of its
// home folder. On screen, alerts, menus and open and save panels are Qt dialogs, the beep and
// the system log are this machine's, and the clock starts at this machine's time; off screen
// (screenshots) every presentation is dismissed and the clock keeps the simulation's fixed
// start, so the same scenario always gives the same pictures.
class ProgramMac {
public:
    enum class Presentation { onScreen, offScreen };

    // The simulated home folder lives under `filesRoot` of this machine and stays; without one
    // it lives in a temporary folder removed with the object.
    ProgramMac(Presentation presentation, std::optional<std::filesystem::path> filesRoot);
    ProgramMac(const ProgramMac&) = delete;
    ProgramMac& operator=(const ProgramMac&) = delete;

    void load(const sim::Scenario& scenario) { mac_->load(scenario); }
    platform::Platform platform();
    sim::SimMac& mac() { return *mac_; }

    // Moves the virtual clock on by `seconds`, running the background work that is waiting
    // first and after each due item, in steps of at most `step` seconds.
    void advance(double seconds, double step = 0.05);

    // Where the program keeps its simulated Mac inside this machine's data folder of the user.
    static std::filesystem::path homeIn(const std::filesystem::path& dataDirectory);

private:
    Presentation presentation_;
    std::unique_ptr<sim::SimMac> mac_;
    ProgramDefaults defaults_;
    host::QtAlerts alerts_;
    host::QtMenus menus_;
    host::QtPanels panels_;
    host::QtBeeper beeper_;
    host::StderrSystemLog log_;
    host::MallocTrimAllocator allocator_;
    // The program's files outlive a run, so what it stores needs identifiers no earlier run made.
    platform::RandomIdentifiers identifiers_;
};

}  // namespace tamsel
