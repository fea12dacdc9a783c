#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/settings/ProfileEditor.h"
#include "app/settings/SettingsEditorHost.h"
#include "app/settings/SettingsPage.h"
#include "app/shell/support/IconCache.h"
#include "core/ProfileConfig.h"
#include "platform/Platform.h"

namespace tamsel {

class DisplayCoordinator;
class ProfileServiceSeam;
class SettingsStore;
class WorkspaceEngineSeam;

// The taskbar profiles in their priority order, each applied, edited, updated, moved or deleted
// through the profile service; a new one from the current settings through the coordinator's
// naming dialog; and the profile used when no automatic one matches. The page keeps no copy of
// the list. Main thread.
class ProfilesPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        ProfileServiceSeam& profiles;
        WorkspaceEngineSeam& workspaces;
        DisplayCoordinator& displays;
        // The coordinator's dialog that saves the current settings as a profile.
        std::function<void()> saveSettingsAsProfile;
    };

    explicit ProfilesPage(Services services);
    ~ProfilesPage() override;

    SettingsPageContent content() override;

    // The profile being edited, none while no editor is shown.
    const std::optional<TaskbarProfile>& editing() const { return editorHost_.editing(); }
    // The open editor, built for `editing`.
    ProfileEditor* editor() const { return editorHost_.editor(); }

    void apply(const TaskbarProfile& profile);
    void edit(const TaskbarProfile& profile);
    void updateWithCurrentSettings(const TaskbarProfile& profile);
    void move(const TaskbarProfile& profile, int offset);
    void deleteProfile(const TaskbarProfile& profile);
    void newProfileFromCurrentSettings();
    void chooseFallback(std::optional<Uuid> id);

private:
    Services services_;
    IconCache icons_;
    SettingsEditorHost<TaskbarProfile, ProfileEditor> editorHost_;
    Signal<const ProfileConfig&>::ScopedConnection configObserver_;
    Signal<const std::vector<WorkspaceSnapshot>&>::ScopedConnection workspacesObserver_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
