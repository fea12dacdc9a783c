#pragma once

#include <filesystem>

#include "platform/Platform.h"
#include "platform/sim/DeterministicExecutor.h"
#include "platform/sim/Scenario.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimAppleEvents.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimInputSources.h"
#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimAllocator.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBeeper.h"
#include "platform/sim/SimDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEvents.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimHttp.h"
#include "platform/sim/SimIcons.h"
#include "platform/sim/SimIdentifiers.h"
#include "platform/sim/SimKernel.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimMenus.h"
#include "platform/sim/SimNotificationCenter.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimProcessInfo.h"
#include "platform/sim/SimProcessLauncher.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimSleeper.h"
#include "platform/sim/SimSpotlight.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimSystemLog.h"
#include "platform/sim/SimUniformTypes.h"
#include "platform/sim/SimWeather.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualRunLoop.h"

namespace tamsel::sim {

// The simulated Mac: owns one simulated part per platform interface and hands them out as a
// `platform::Platform`. Tests make one per test, drive it through the public parts (advance
// the clock, pump the queues, script the presenters, turn the knobs) and read what the program
// did from the same parts.
//
//     sim::SimMac mac;
//     SomeService service(mac.platform());
//     mac.menus.choose({"Quit"});
//     mac.loop.advance(0.3);
//     mac.queues.runAll();
//     EXPECT_EQ(mac.beeper.beeps, 1);
//
// Its files live under a private temporary folder, removed with the object.
class SimMac {
public:
    SimMac();
    // A Mac described by a scenario (see `load`).
    explicit SimMac(const Scenario& scenario);
    // A Mac whose files (the home folder with its defaults and Application Support) live under
    // `filesRoot` of this machine and stay there when the object goes.
    explicit SimMac(std::filesystem::path filesRoot);
    SimMac(const SimMac&) = delete;
    SimMac& operator=(const SimMac&) = delete;

    // Every interface the simulation serves.
    platform::Platform platform();

    // Starts (or stops) keeping what the program did: posted notifications, accessibility
    // requests and waits, events, file icon lookups, log lines, open requests, launches, signals
    // and capture configurations. Off unless a test asks, so a long run holds nothing that
    // grows.
    void record(bool on = true);

    // Replaces the desktop with the scenario's (this program keeps running), sets the
    // permissions and the pointer, puts the installed application bundles into the file system
    // and the documents into the home folder and Spotlight's index, and gives the kernel the
    // scenario's processes and machine; the Dock's preferences take the scenario's Dock. Posts
    // nothing. Without a scenario the Mac has one 1440 × 900 display, runs only this program,
    // and the Dock's preferences are empty (the defaults the Dock shows).
    void load(const Scenario& scenario);

    // The user turns the menu bar's automatic hiding on or off in System Settings: the global
    // preference "_HIHideMenuBar" takes the value, the desktop's visible frames follow (with
    // `notifications` screen-parameter changes) and the distributed hiding-changed
    // notification is posted.
    void setMenuBarAutohides(bool autohides, int notifications = 1);
    static constexpr const char* menuBarHidingKey = "_HIHideMenuBar";
    // The menu bar itself reads "_HIHideMenuBar" only when the distributed hiding-changed
    // notification is delivered; a write alone changes nothing on screen.

    // "/usr/bin/killall" "Dock" quits the Dock; `dockRelaunchDelay` seconds later a new Dock
    // (a new pid) starts with the "autohide", "orientation" and "autohide-delay" of the Dock's
    // domain. A killall that cannot be started leaves the Dock as it was.
    static constexpr double dockRelaunchDelay = 0.5;
    // The Dock's preferences as the desktop's Dock would start with them now.
    DockPrefs dockPreferences();
    std::optional<double> dockAutohideDelayPreference();
    // The user switches between light and dark: the appearance takes the scheme and the
    // distributed theme-changed notification is posted.
    void setColorScheme(platform::ColorScheme scheme);

    VirtualRunLoop loop;  // the clock and the main run loop
    DeterministicExecutor queues;
    SimNotificationCenter notifications{loop};
    SimNotificationCenter workspaceNotifications{loop};
    SimNotificationCenter distributedNotifications{loop};

    SimProcessInfo processInfo;  // before `defaults`: its bundle identifier names the domain
    SimDefaults defaults{*processInfo.mainBundle().identifier()};
    SimFileSystem files;

    SimApplication application;
    SimProcessLauncher processes;
    SimAppleEvents appleEvents;
    SimLoginItems loginItems;
    SimSystemLog systemLog;
    SimBeeper beeper;
    SimAllocator allocator;
    SimIcons icons;
    SimIdentifiers identifiers;
    SimSleeper sleeper;  // a pause moves the virtual clock on
    SimAppearance appearance;
    SimPasteboard pasteboard;

    SimAlerts alerts{loop};
    SimPanels panels;
    SimMenus menus{loop, notifications};

    // The desktop: applications, windows, displays, the event stream.
    SimDesktop desktop{loop, loop, notifications, workspaceNotifications};
    SimWorkspace workspace{desktop};
    SimAccessibility accessibility{desktop};
    SimWindowServer windowServer{desktop};
    SimScreens screens{desktop};
    SimHotKeys hotKeys;
    // This program's status items; their menus show through `menus` unless told otherwise.
    SimStatusBar statusBar{desktop, menus};
    SimEvents events{desktop, accessibility, &hotKeys, &statusBar};
    SimScreenCapture screenCapture{desktop};
    // The processes (one per running application and the scenario's) and the machine's counters.
    SimKernel kernel{desktop, loop};

    // Documents and their types.
    SimSpotlight spotlight{loop, notifications, files.homeDirectory()};
    SimUniformTypes uniformTypes;

    // The tray's system values: keyboard input sources, sound, network and power.
    SimInputSources inputSources{distributedNotifications};
    SimAudio audio{loop};
    SimNetwork network;
    SimPowerSources power{loop};

    // The weather service, the location service and its geocoder.
    SimWeather weather{loop, loop};
    // The web as the simulated Mac reaches it: the scenario's release feed.
    SimHttp http{loop};
    SimLocation location{loop, loop};

private:
    void setUp();
    void storeDockPreferences(const DockPrefs& dock, std::optional<double> autohideDelay,
                              const platform::PropertyValue::Array& persistentApps);
};

}  // namespace tamsel::sim
