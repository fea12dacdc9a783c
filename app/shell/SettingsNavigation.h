#pragma once

#include <span>
#include <string_view>

#include "core/EnumText.h"
#include "core/Signal.h"

namespace tamsel {

// The pages of the settings window, in sidebar order.
enum class SettingsTab { general, taskbar, startMenu, theme, shortcuts, layouts, workspaces, rules, profiles, advanced };

std::string_view toString(SettingsTab tab);
template <> std::span<const SettingsTab> allCases<SettingsTab>();

// The page the settings window shows; the window writes it when the user picks a page.
struct SettingsNavigation {
    Published<SettingsTab> tab{SettingsTab::general};
};

}  // namespace tamsel
