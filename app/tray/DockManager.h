#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/DockTypes.h"
#include "app/shell/TrayServicesSeam.h"
#include "core/PinnedApp.h"
#include "core/TaskbarEnums.h"
#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// The system Dock changed through its own preferences ("com.apple.dock") and relaunched: it
// hides automatically, moves to the left and hides, or stays hidden. Its state before the
// first change is kept under "dock.original.v1" and put back on request; the user's choice
// under "dock.desired.v1" is applied again at launch. No state of its own. Main thread.
namespace DockManager {

// A Dock that waits this long before it shows is hidden for good.
inline constexpr double hiddenDelay = 1000.0;

// What the functions reach: the platform's defaults (the program's own and the Dock's),
// process launcher, workspace and files; the diagnostics centre; the taskbar edge of the
// current settings.
struct Context {
    platform::Platform platform;
    DiagnosticsCenter& diagnostics;
    std::function<TaskbarEdge()> taskbarEdge;
};

State dockRead(const Context& context);
// The choice the live Dock matches; none when it does not hide automatically.
std::optional<DockChoice> dockCurrentChoice(const Context& context);
// Writes the state and relaunches the Dock, unless the live state already equals it.
void dockApply(const Context& context, const State& target);
void dockSetChoice(const Context& context, DockChoice choice);
void dockSetMinimizeEffect(const Context& context, MinimizeEffect effect);
void dockReapplyAtLaunch(const Context& context);
// Moves a fully hidden Dock to the taskbar's edge.
void dockFollowTaskbarEdge(const Context& context, TaskbarEdge edge);
void dockRestore(const Context& context, bool keepDesired);
// The state saved before the first change; none when nothing decodable is saved.
std::optional<State> dockSavedState(const Context& context);
// The applications pinned in the Dock, in Dock order, each bundle identifier once.
std::vector<PinnedApp> dockPinnedApps(const Context& context);

}  // namespace DockManager

}  // namespace tamsel
