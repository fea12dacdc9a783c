/*
 * Gives each page of the settings window its identifier, localized title and symbol name, and
 * lists the pages in order. The three lookups are separate switches over the same enumeration, so
 * a new page needs a case in each of them and an entry in `tabs`.
 */
#include "app/shell/SettingsNavigation.h"

#include <array>

#include "core/Localization.h"

namespace tamsel {

namespace {
// The size is fixed by hand: an entry too many does not compile, but a missing one would leave
// `general`, the zero value, at the end.
constexpr std::array<SettingsTab, 10> tabs = {
    SettingsTab::general, SettingsTab::taskbar,    SettingsTab::startMenu, SettingsTab::theme,    SettingsTab::shortcuts,
    SettingsTab::layouts, SettingsTab::workspaces, SettingsTab::rules,     SettingsTab::profiles, SettingsTab::advanced};
}

// These are fixed identifiers, not display text; `title` gives the translated wording.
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
    // Reached only by a value outside the enumeration, which then counts as the first page.
    return "general";
}

std::string title(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general: return tr("General");
        case SettingsTab::taskbar: return tr("Taskbar");
        case SettingsTab::startMenu: return tr("Start menu");
        case SettingsTab::theme: return tr("Theme");
        case SettingsTab::shortcuts: return tr("Shortcuts");
        case SettingsTab::layouts: return tr("Layouts");
        case SettingsTab::workspaces: return tr("Workspaces");
        case SettingsTab::rules: return tr("Window rules");
        case SettingsTab::profiles: return tr("Profiles");
        case SettingsTab::advanced: return tr("Advanced");
    }
    return {};
}

// The strings are SF Symbols names and must match the system's spelling exactly.
std::string_view symbol(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general: return "gearshape";
        case SettingsTab::taskbar: return "dock.rectangle";
        case SettingsTab::startMenu: return "square.grid.3x3";
        case SettingsTab::theme: return "paintpalette";
        case SettingsTab::shortcuts: return "keyboard";
        case SettingsTab::layouts: return "rectangle.split.3x1";
        case SettingsTab::workspaces: return "square.on.square";
        case SettingsTab::rules: return "macwindow.on.rectangle";
        case SettingsTab::profiles: return "person.crop.rectangle.stack";
        case SettingsTab::advanced: return "wrench.and.screwdriver";
    }
    return {};
}

// The span views a constant with static lifetime, so callers may keep it.
template <> std::span<const SettingsTab> allCases<SettingsTab>() { return tabs; }

}  // namespace tamsel
