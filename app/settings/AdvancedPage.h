#pragma once

#include <functional>
#include <string_view>

#include "app/settings/SettingsPage.h"
#include "app/shell/AppLanguage.h"
#include "core/TaskbarSettings.h"
#include "platform/Platform.h"

namespace tamsel {

class SettingsStore;
class UpdateCheckerSeam;

// The maker's support chat, opened by "Send Feedback…" (Korean interface only). A placeholder
// until the program has a real home, like the release host.
inline constexpr std::string_view supportChatURL = "https://chat.tamsel.example/support";

// What most users never touch: the four lists of applications other features treat
// specially, the Dock-menu experiment, safe mode, the update check, feedback, diagnostics and
// the way to quit before removing the program. It keeps no state. Main thread.
class AdvancedPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        UpdateCheckerSeam& updates;
        // Whether this launch runs in safe mode; it does not change while the program runs.
        bool safeMode = false;
        LanguageEnvironment language;
        std::function<void()> exportDiagnostics;
        std::function<void()> quitWithRestorePrompt;
    };

    explicit AdvancedPage(Services services);

    SettingsPageContent content() override;

    void setAutoCheck(bool on);
    // Runs the manual check on a later turn of the main queue.
    void checkForUpdates();
    void sendFeedback();

private:
    Services services_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
