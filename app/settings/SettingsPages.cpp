#include "app/settings/SettingsPages.h"

#include "app/settings/GeneralPage.h"
#include "app/settings/ProfilesPage.h"
#include "app/settings/TaskbarPage.h"
#include "app/shell/AppCoordinator.h"

namespace tamsel::SettingsPages {

std::unique_ptr<SettingsPage> make(SettingsTab tab, const SettingsContext& context, AppCoordinator& coordinator) {
    ShellServices& services = coordinator.services();
    switch (tab) {
        case SettingsTab::general:
            return std::make_unique<GeneralPage>(GeneralPage::Services{
                context.platform, context.diagnostics, services.permission(), services.screenCapture(),
                services.dock(), services.store(), context.language});
        case SettingsTab::profiles:
            // Asking for the page makes the lazy services.
            return std::make_unique<ProfilesPage>(ProfilesPage::Services{
                context.platform, services.store(), services.profiles(), services.workspaces(), services.displays(),
                [&coordinator] { coordinator.saveSettingsAsProfile(); }});
        case SettingsTab::taskbar:
            return std::make_unique<TaskbarPage>(TaskbarPage::Services{context.platform, services.store(),
                                                                       services.weather(), services.jumpLists()});
        default: break;
    }
    return std::make_unique<TitleOnlyPage>(title(tab));
}

}  // namespace tamsel::SettingsPages
