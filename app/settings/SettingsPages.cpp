/*
 * Turns a sidebar tab into a newly built page and hands it what it works with: parts of the
 * window's context and services taken from the coordinator. The choice is a single switch in which
 * a handled tab returns its page at once, while other tabs drop through to a page with just a
 * title. Pages such as the shortcuts page keep references to these services, and several actions
 * capture the coordinator by reference, so both must outlive the page.
 */
#include "app/settings/SettingsPages.h"

#include "app/settings/AdvancedPage.h"
#include "app/settings/GeneralPage.h"
#include "app/settings/ProfilesPage.h"
#include "app/settings/RulesPage.h"
#include "app/settings/TaskbarPage.h"
#include "app/settings/LayoutsPage.h"
#include "app/settings/WorkspacesPage.h"
#include "app/settings/ShortcutsPage.h"
#include "app/settings/StartMenuPage.h"
#include "app/settings/ThemePage.h"
#include "app/shell/AppCoordinator.h"
#include "platform/Clock.h"

namespace tamsel::SettingsPages {

// The caller owns the page and gets one for any tab, never null.
std::unique_ptr<SettingsPage> make(SettingsTab tab, const SettingsContext& context, AppCoordinator& coordinator) {
    ShellServices& services = coordinator.services();
    switch (tab) {
        case SettingsTab::general:
            return std::make_unique<GeneralPage>(GeneralPage::Services{
                context.platform, context.diagnostics, services.permission(), services.screenCapture(),
                services.dock(), services.store(), context.language});
        case SettingsTab::rules:
            // Asking for the page makes the lazy service.
            return std::make_unique<RulesPage>(RulesPage::Services{context.platform, services.rules(), services.displays()});
        case SettingsTab::profiles:
            // Asking for the page makes the lazy services.
            return std::make_unique<ProfilesPage>(ProfilesPage::Services{
                context.platform, services.store(), services.profiles(), services.workspaces(), services.displays(),
                [&coordinator] { coordinator.saveSettingsAsProfile(); }});
        case SettingsTab::taskbar:
            return std::make_unique<TaskbarPage>(TaskbarPage::Services{context.platform, services.store(),
                                                                       services.weather(), services.jumpLists()});
        case SettingsTab::layouts: return std::make_unique<LayoutsPage>(services.layouts());
        // The locale and time zone are read while the page is built, so it is given the values
        // current when its tab was selected.
        case SettingsTab::workspaces:
            return std::make_unique<WorkspacesPage>(WorkspacesPage::Services{
                services.workspaces(),
                [&coordinator](const WorkspaceSnapshot& snapshot) { coordinator.restoreWorkspace(snapshot); },
                context.platform.clock->localeIdentifier(), context.platform.clock->timeZoneIdentifier()});
        // The search model goes in as a function, not as a reference, so building the page does
        // not ask for it; the page does so when it describes itself or clears the history.
        case SettingsTab::startMenu:
            return std::make_unique<StartMenuPage>(StartMenuPage::Services{
                context.platform, services.store(), [&services]() -> SearchModelSeam& { return services.searchModel(); }});
        case SettingsTab::theme: return std::make_unique<ThemePage>(ThemePage::Services{context.platform, services.store()});
        case SettingsTab::shortcuts:
            return std::make_unique<ShortcutsPage>(ShortcutsPage::Services{context.platform, services.store(),
                                                                           services.hotkeys(), services.permission()});
        case SettingsTab::advanced:
            return std::make_unique<AdvancedPage>(AdvancedPage::Services{
                context.platform, services.store(), services.updates(), coordinator.safeMode(), context.language,
                [&coordinator] { coordinator.exportDiagnostics(); },
                [&coordinator] { coordinator.quitWithRestorePrompt(); }});
        // A tab added without a case of its own ends up here and still opens, showing its title.
        default: break;
    }
    return std::make_unique<TitleOnlyPage>(title(tab));
}

}  // namespace tamsel::SettingsPages
