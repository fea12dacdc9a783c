#include "app/shell/SettingsNavigation.h"

#include <array>

namespace tamsel {

namespace {
constexpr std::array<SettingsTab, 10> tabs = {
    SettingsTab::general, SettingsTab::taskbar,    SettingsTab::startMenu, SettingsTab::theme,    SettingsTab::shortcuts,
    SettingsTab::layouts, SettingsTab::workspaces, SettingsTab::rules,     SettingsTab::profiles, SettingsTab::advanced};
}

std::string_view toString(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general: return "general";
        case SettingsTab::taskbar: return "taskbar";
        case SettingsTab::startMenu: return "startMenu";
        case SettingsTab::theme: return "theme";
        case SettingsTab::shortcuts: return "shortcuts";
        case SettingsTab::layouts: return "layouts";
        case SettingsTab::workspaces: return "workspaces";
        case SettingsTab::rules: return "rules";
        case SettingsTab::profiles: return "profiles";
        case SettingsTab::advanced: return "advanced";
    }
    return "general";
}

template <> std::span<const SettingsTab> allCases<SettingsTab>() { return tabs; }

}  // namespace tamsel
