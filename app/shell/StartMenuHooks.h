#pragma once

namespace tamsel {

struct AppEntry;
class SettingsStore;
class StartMenuControllerSeam;
class WindowActionsSeam;

namespace platform {
class Workspace;
}  // namespace platform

// What the coordinator does for the Start menu's application requests.
namespace StartMenuHooks {

// Hides the menu, then launches the application (by identifier, else by path) in its
// running instance.
void launch(StartMenuControllerSeam& menu, WindowActionsSeam& actions, const AppEntry& entry);
// Appends the application to the taskbar pins unless it has no identifier or is pinned already;
// the menu stays open.
void pinToTaskbar(SettingsStore& store, const AppEntry& entry);
// Hides the menu, then shows the bundle selected in a file viewer.
void revealInFinder(StartMenuControllerSeam& menu, platform::Workspace& workspace, const AppEntry& entry);

}  // namespace StartMenuHooks

}  // namespace tamsel
