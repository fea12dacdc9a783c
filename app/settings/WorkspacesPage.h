#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsPage.h"
#include "core/Date.h"
#include "core/Uuid.h"
#include "core/WorkspaceSnapshot.h"

namespace tamsel {

class WorkspaceEngineSeam;

// The Workspaces page: the saved workspaces with their window count and date, each restored,
// captured again, renamed or deleted at once; and saving the current windows as a new one.
// Main thread.
class WorkspacesPage final : public SettingsPage {
public:
    struct Services {
        WorkspaceEngineSeam& engine;
        // The coordinator's restore, which asks about applications not running and reports.
        std::function<void(const WorkspaceSnapshot&)> restore;
        // The user's locale and time zone, for the dates.
        std::string localeIdentifier;
        std::string timeZoneIdentifier;
    };

    explicit WorkspacesPage(Services services);

    // The workspace whose name field is open, and the field's text.
    std::optional<Uuid> renaming;
    std::string newName;

    SettingsPageContent content() override;

    void saveCurrentWindows();
    void restore(const WorkspaceSnapshot& snapshot);
    void updateWithCurrentWindows(const WorkspaceSnapshot& snapshot);
    void startRename(const WorkspaceSnapshot& snapshot);
    void setNewName(const std::string& name);
    void commitRename(const Uuid& id);
    void deleteWorkspace(const Uuid& id);

    // The capture's date in the locale's abbreviated date and short time, in the time zone.
    static std::string dateText(Date date, const std::string& localeIdentifier, const std::string& timeZoneIdentifier);

private:
    SettingsControl row(const WorkspaceSnapshot& snapshot);

    Services services_;
    // The workspace just saved, whose field shows the name it was given: a name cleared there
    // leaves that name, as the save alert does, rather than a blank row and menu item.
    std::optional<Uuid> justSaved_;
    Signal<const std::vector<WorkspaceSnapshot>&>::ScopedConnection observer_;
};

}  // namespace tamsel
