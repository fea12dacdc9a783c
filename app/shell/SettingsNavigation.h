#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"
#include "core/Signal.h"

namespace tamsel {

// The pages of the settings window, in sidebar order.
enum class SettingsTab { general, taskbar, startMenu, theme, shortcuts, layouts, workspaces, rules, profiles, advanced };

std::string_view toString(SettingsTab tab);
// The sidebar's localized title and symbol name of a page.
std::string title(SettingsTab tab);
std::string_view symbol(SettingsTab tab);
template <> std::span<const SettingsTab> allCases<SettingsTab>();

// The page the settings window shows; the window writes it when the user picks a page.
struct SettingsNavigation {
    Published<SettingsTab> tab{SettingsTab::general};
};

}  // namespace tamsel
