#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/program/ProgramMac.h"
#include "app/program/ProgramServiceFactory.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/support/DiagnosticsCenter.h"

namespace tamsel {

// The shell on its simulated Mac, made in the order the process entry makes it: the Mac with
// the scenario loaded, the diagnostics centre, the service factory and the application
// delegate with the coordinator. Nothing runs until `launch`.
class Program {
public:
    Program(ProgramMac::Presentation presentation, std::optional<std::filesystem::path> home,
            const sim::Scenario& scenario, ProgramMac::Runtime runtime = ProgramMac::Runtime::simulated);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Launching finished: the delegate installs the main menu and starts the coordinator.
    void launch() { delegate.applicationDidFinishLaunching(); }
    // Removes what saves cut short (a process killed as it saved) left beside the files the
    // program keeps in the home under `home`; no file the user placed, whatever its name.
    static void removeUnfinishedWrites(const std::filesystem::path& home);

    ProgramMac mac;
    DiagnosticsCenter diagnostics;
    ProgramServiceFactory factory;
    // Told the main menu when the delegate installs it.
    std::function<void(const MainMenu&)> onMainMenu;
    AppDelegate delegate;
};

}  // namespace tamsel
