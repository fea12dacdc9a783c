#pragma once

#include <memory>

#include "app/settings/SettingsPage.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/SettingsNavigation.h"
#include "platform/Platform.h"

namespace tamsel {

class AppCoordinator;
class DiagnosticsCenter;

// What the settings window builds its pages with.
struct SettingsContext {
    platform::Platform platform;
    DiagnosticsCenter& diagnostics;
    LanguageEnvironment language;
};

namespace SettingsPages {

// The page of a tab, built afresh over the coordinator; pages not built yet show their title.
std::unique_ptr<SettingsPage> make(SettingsTab tab, const SettingsContext& context, AppCoordinator& coordinator);

}  // namespace SettingsPages

}  // namespace tamsel
