#pragma once

#include <functional>
#include <optional>
#include <set>

#include "app/shell/BarSet.h"
#include "app/shell/ButtonRefresh.h"
#include "app/shell/HotkeyAction.h"
#include "app/shell/LaunchSequence.h"
#include "app/shell/PopupSet.h"
#include "app/shell/QuickLookPoll.h"
#include "app/shell/ShellServices.h"
#include "app/shell/WindowFitting.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// Follows the settings store: reacts to what changed, and switches every service on or off from
// the settings, safe mode and accessibility trust. Applying is idempotent: a service is started
// or stopped only when its switch changes. Main thread.
class SettingsApplier {
public:
    SettingsApplier(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services,
                    const LaunchSequence& launch, BarSet& bars, ButtonRefresh& buttons, WindowFitting& fitting,
                    QuickLookPoll& quickLook, PopupSet& popups);

    // Sets the status item's text from the meter; run after each application.
    std::function<void()> updateStatusItemText;

    // The store reported a change.
    void settingsDidChange(const SettingsStore::Change& change);
    void applySettings();
    void taskbarVisibilityChanged(bool on);

    // The appearance of the menus the program builds.
    std::optional<platform::MenuAppearance> menuAppearance() const { return menuAppearance(services_.store().settings()); }
    static std::optional<platform::MenuAppearance> menuAppearance(const TaskbarSettings& settings);

    // The shortcuts registered now; none until the first application.
    const std::optional<std::set<HotkeyAction>>& registeredHotkeys() const { return registeredHotkeys_; }

private:
    void applyHotkeys(bool safeMode);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices& services_;
    const LaunchSequence& launch_;
    BarSet& bars_;
    ButtonRefresh& buttons_;
    WindowFitting& fitting_;
    QuickLookPoll& quickLook_;
    PopupSet& popups_;
    std::optional<std::set<HotkeyAction>> registeredHotkeys_;
};

}  // namespace tamsel
