#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/FrontWindowOps.h"
#include "app/shell/ShellServices.h"
#include "app/shell/ShellWindows.h"
#include "core/DisplayArea.h"
#include "core/Uuid.h"
#include "core/WorkspaceSnapshot.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// The window-arrangement commands the taskbar and status menus share: the three arrangements of
// a display, the "Apply layout", "Workspaces" and "Profiles" submenus, the dialogs that save
// a workspace or the settings as a profile, the question before a restore and the restore's
// result. Items that move windows are disabled without accessibility trust. The arranging,
// capturing, restoring and switching are the services' and the front-window operations'.
// Main thread.
class ArrangementMenus {
public:
    ArrangementMenus(const platform::Platform& platform, ShellServices& services, FrontWindowOps& front,
                     ShellWindows& windows);

    // Appends the six arrangement items for the display.
    void arrangementMenuItems(std::vector<platform::MenuItem>& menu, const DisplayArea& display);
    void layoutPresetMenu(std::vector<platform::MenuItem>& submenu, bool trusted, const DisplayArea& display);
    void workspacesMenu(std::vector<platform::MenuItem>& submenu, bool trusted);
    void profilesMenu(std::vector<platform::MenuItem>& submenu);

    void saveWorkspaceDialog();
    // Asks first when applications of the snapshot are not running; the result comes later.
    void restoreWorkspace(const WorkspaceSnapshot& snapshot);
    // Says nothing when every window of a non-empty workspace was placed.
    void showWorkspaceRestoreResult(int placed, int total, const std::vector<std::string>& missingApps, int refused,
                                    const WorkspaceSnapshot& snapshot);
    void saveSettingsAsProfile();
    // A profile's workspace: restored quietly, without opening anything, while trusted.
    void restoreProfileWorkspace(const Uuid& workspaceID);

private:
    // Runs a "Save" / "Cancel" alert with a name field: the trimmed name, `fallback()` when it is
    // left empty, none on "Cancel".
    std::optional<std::string> askName(const std::string& message, const std::string& informative,
                                       const std::string& placeholder, const std::function<std::string()>& fallback);

    platform::Platform platform_;
    ShellServices& services_;
    FrontWindowOps& front_;
    ShellWindows& windows_;
    // The items' handlers and the restores hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
