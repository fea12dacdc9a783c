#pragma once

#include <optional>
#include <string>

#include "app/settings/SettingsPage.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/DockTypes.h"
#include "platform/Platform.h"

namespace tamsel {

class AccessibilityPermissionSeam;
class DiagnosticsCenter;
class DockControlSeam;
class ScreenCaptureAccess;
class SettingsStore;

// The first page: starting at login, the interface language, the two permissions, the Dock
// and its minimize effect, the menu bar's hiding, and what quitting puts back. No control
// writes the taskbar settings; each acts on the platform or a default at once and then reads
// back what took effect. Main thread.
class GeneralPage final : public SettingsPage {
public:
    // What the page gathers from the coordinator.
    struct Services {
        platform::Platform platform;
        DiagnosticsCenter& diagnostics;
        AccessibilityPermissionSeam& permission;
        ScreenCaptureAccess& screenCapture;
        DockControlSeam& dock;
        SettingsStore& store;
        LanguageEnvironment language;
    };

    explicit GeneralPage(Services services);

    // The page's view state, read when it is built and after its own actions.
    bool loginEnabled = false;
    std::optional<std::string> loginError;
    std::optional<DockChoice> dockChoice;
    std::optional<DockManager::State> dockOriginal;
    MinimizeEffect minimizeEffect = MinimizeEffect::genie;
    bool screenCapture = false;
    AppLanguage language = AppLanguage::system;
    bool menuBarHidden = false;
    std::optional<bool> menuBarOriginal;

    SettingsPageContent content() override;
    void refresh() override;

    void setLoginItem(bool enabled);
    void setLanguage(AppLanguage chosen);
    void requestAccessibility();
    void requestScreenRecording();
    // Picking a Dock option only remembers it; "Apply" applies it.
    void chooseDock(DockChoice choice);
    void applyDock();
    void restoreDock();
    void setMinimizeEffect(MinimizeEffect effect);
    void setMenuBarHidden(bool hidden);
    void restoreMenuBar();
    // "dock.restoreOnQuit": none asks, true puts back, false keeps.
    std::optional<bool> quitChoice() const;
    void setQuitChoice(std::optional<bool> choice);

private:
    bool loginStatusEnabled() const;
    MinimizeEffect liveMinimizeEffect() const;
    bool liveMenuBarHidden() const;
    void readDockOriginal();

    Services services_;
    Signal<bool>::ScopedConnection trustObserver_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
