#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/tracking/AppCatalog.h"
#include "core/PinnedApp.h"
#include "core/PowerAction.h"
#include "core/StartGroup.h"
#include "platform/Menu.h"

namespace tamsel {

namespace platform {
class RunLoop;
}
class SettingsStore;
class StartMenuModel;

// The menus of the Start menu's pages as plain menu models: the application menu of every
// tile and row, its "Add to group" submenu and the options of a group's header. Choices change
// the store (which saves and redraws the open menu) or go to the model's callbacks; the store
// and the model outlive every menu built here. Main thread.
namespace StartMenuActions {

// The record every store operation takes; none without a bundle identifier.
std::optional<PinnedApp> pinRecord(const AppEntry& entry);

// Open, the Start and group items, the taskbar pin and Show in Finder. `group` is the Start
// group the item is shown in, for its Move Left, Move Right and Remove from Group.
platform::Menu appContextMenu(const AppEntry& entry, const std::optional<StartGroup>& group, SettingsStore& store,
                              StartMenuModel& model);
// One item per group (the one holding the application disabled), a separator when there are
// groups, and "New Group".
std::vector<platform::MenuItem> addToGroupItems(const PinnedApp& app, SettingsStore& store, StartMenuModel& model);
// A new group holding the application, its header put into renaming; nothing when the store
// refuses.
void createGroup(const PinnedApp& app, SettingsStore& store, StartMenuModel& model);
// Rename, move up or down, delete; `index` is the group's place in the store's list.
platform::Menu groupMenu(const StartGroup& group, size_t index, SettingsStore& store, StartMenuModel& model);

// The power menus: the full list, and the windowsXP one without log out (it has its own Log
// Off button).
inline constexpr std::array<PowerAction, 5> powerMenuActions = PowerActions::allCases;
inline constexpr std::array<PowerAction, 4> xpPowerMenuActions = {PowerAction::sleep, PowerAction::lock,
                                                                   PowerAction::restart, PowerAction::shutDown};
// "moon", "lock", "rectangle.portrait.and.arrow.right", "arrow.clockwise", "power".
std::string powerSymbol(PowerAction action);
// One item per action, titled and with its symbol, each running `runPowerAction`.
template <size_t N>
std::vector<platform::MenuItem> powerMenuItems(const std::array<PowerAction, N>& actions, StartMenuModel& model,
                                               platform::RunLoop& loop);
// Closes the menu, then performs the action on the loop's next turn, so the panel is gone
// before any confirmation, sleep, lock or log out.
void runPowerAction(PowerAction action, StartMenuModel& model, platform::RunLoop& loop);

}  // namespace StartMenuActions

}  // namespace tamsel
