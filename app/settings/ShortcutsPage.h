#pragma once

#include <functional>
#include <string>

#include "app/settings/SettingsPage.h"
#include "app/shell/HotkeyAction.h"
#include "core/TaskbarSettings.h"
#include "platform/Platform.h"

namespace tamsel {

class AccessibilityPermissionSeam;
class HotkeyCenterSeam;
class SettingsStore;

// The row title of a global shortcut: "Taskbar button %ld" with the slot's number for the nine
// slots, localized.
std::string hotkeyActionTitle(HotkeyAction action);

// The 22 global shortcuts switched on and off with their keys and the Windows keys they
// imitate, the Start key, the keyboard window switcher and, when installed, the companion
// TamselKit. It keeps no state; whether TamselKit is installed and the accessibility
// permission are read on every redraw. Main thread.
class ShortcutsPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        HotkeyCenterSeam& hotkeys;
        AccessibilityPermissionSeam& permission;
    };

    explicit ShortcutsPage(Services services);

    SettingsPageContent content() override;

    void setShortcutEnabled(HotkeyAction action, bool enabled);
    void openTamselKit();

private:
    Services services_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
