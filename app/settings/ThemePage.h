#pragma once

#include "app/settings/SettingsPage.h"
#include "core/TaskbarEnums.h"
#include "platform/Platform.h"

namespace tamsel {

class SettingsStore;

// The look of the taskbar: one preview card per theme, putting the theme's own layout back,
// and reducing animations. It keeps no state: the selected card follows the store's theme.
// Main thread.
class ThemePage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
    };

    explicit ThemePage(Services services);

    SettingsPageContent content() override;

    // The theme with its default alignment, size, grouping, labels and search; the store
    // writes only a different value.
    void selectTheme(TaskbarTheme theme);
    void applyThemeDefaults();

private:
    Services services_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
