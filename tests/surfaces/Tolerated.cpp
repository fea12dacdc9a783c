#include "tests/surfaces/Tolerated.h"

namespace tamsel::surfaces {

bool coversLook(const Tolerated& entry, const std::string& look) {
    if (!entry.look) return true;
    const std::string part = entry.look;
    return look == part || look.rfind(part + " ", 0) == 0 ||
           (look.size() > part.size() && look.compare(look.size() - part.size() - 1, std::string::npos, " " + part) == 0);
}

const std::vector<Tolerated>& designed() {
    // The hostile title's letters under stacks of marks, kept in front of the ellipsis: the marks
    // reach past the row and are clipped to it, as a title's glyphs are everywhere.
    static const std::string stackedTitle = [] {
        std::string marks;
        for (int i = 0; i < 20; ++i) marks += "\u0489\u0336";
        return "\"Z" + marks + "a" + marks + "\"";
    }();
    static const std::vector<Tolerated> entries = {
        // The windowsXP bar's button titles: the bar's foreground, white, on the raised button's
        // light-blue gradient, about 3.3:1.
        {"bar", "windowsXP", "contrast", "\"Down…\""},
        {"bar", "windowsXP", "contrast", "\"Groce…\""},
        {"bar", "windowsXP", "contrast", "\"Inbox…\""},
        {"bar", "windowsXP", "contrast", "\"Mess…\""},
        {"bar", "windowsXP", "contrast", "\"Music\""},
        {"bar", "windowsXP", "contrast", "\"Rece…\""},
        {"bar", "windowsXP", "contrast", "\"Start …\""},
        {"bar", "windowsXP", "contrast", "\"Wikip…\""},
        {"bar", "windowsXP", "contrast", "\"tester…\""},
        {"button-drag", "windowsXP", "contrast", "\"Down…\""},
        {"button-drag", "windowsXP", "contrast", "\"Groce…\""},
        {"button-drag", "windowsXP", "contrast", "\"Inbox…\""},
        {"button-drag", "windowsXP", "contrast", "\"Mess…\""},
        {"button-drag", "windowsXP", "contrast", "\"Music\""},
        {"button-drag", "windowsXP", "contrast", "\"Start …\""},
        {"button-drag", "windowsXP", "contrast", "\"tester…\""},
        {"edge-bottom", "windowsXP", "contrast", "\"Downloads\""},
        {"edge-bottom", "windowsXP", "contrast", "\"Groceries\""},
        {"edge-bottom", "windowsXP", "contrast", "\"Messages\""},
        {"edge-bottom", "windowsXP", "contrast", "\"Recents\""},
        {"edge-bottom", "windowsXP", "contrast", "\"Wikipedia\""},
        {"edge-bottom", "windowsXP", "contrast", "\"tester — -zsh…\""},
        // The same title where the elision leaves the space before the ellipsis.
        {"edge-bottom", "windowsXP", "contrast", "\"tester — -zsh …\""},
        {"edge-top", "windowsXP", "contrast", "\"Downloads\""},
        {"edge-top", "windowsXP", "contrast", "\"Groceries\""},
        {"edge-top", "windowsXP", "contrast", "\"Messages\""},
        {"edge-top", "windowsXP", "contrast", "\"Recents\""},
        {"edge-top", "windowsXP", "contrast", "\"Wikipedia\""},
        {"edge-top", "windowsXP", "contrast", "\"tester — -zsh…\""},
        // The same title where the elision leaves the space before the ellipsis.
        {"edge-top", "windowsXP", "contrast", "\"tester — -zsh …\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Groce…\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Inbox…\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Mess…\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Music\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Rece…\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Start …\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"Wikip…\""},
        {"keyboard-focus", "windowsXP", "contrast", "\"tester…\""},
        {"tray-meter", "windowsXP", "contrast", "\"Down…\""},
        {"tray-meter", "windowsXP", "contrast", "\"Groce…\""},
        {"tray-meter", "windowsXP", "contrast", "\"Inbox…\""},
        {"tray-meter", "windowsXP", "contrast", "\"Music\""},
        {"tray-meter", "windowsXP", "contrast", "\"Rece…\""},
        {"tray-meter", "windowsXP", "contrast", "\"Start …\""},
        {"tray-meter", "windowsXP", "contrast", "\"Wikip…\""},
        {"tray-meter", "windowsXP", "contrast", "\"tester…\""},
        // The dragged button is drawn at 55 % opacity, its icon's letter and its title faded with it.
        {"button-drag", "windows11", "contrast", "\"F\""},
        {"button-drag", "windowsXP", "contrast", "\"F\""},
        {"button-drag", "windowsXP", "contrast", "\"Rece…\""},
        // The windowsXP bar's focused button has the hover look: its raised button brightened by
        // 0.06, under the bar's white title.
        {"keyboard-focus", "windowsXP", "contrast", "\"Down…\""},
        // The first-run and What's New windows' secondary texts in light: the system's secondary
        // label colour, black 50 %, on the window's grey, 3.8:1, or on a theme tile's white, 4:1.
        {"onboarding-dock", "light", "contrast", "\"A familiar taskbar for your Mac.\""},
        {"onboarding-dock", "light", "contrast", "\"Step 3 of 4\""},
        {"onboarding-dock", "light", "contrast", "\"Tamsel does not remove the Dock. Choose how it should share the screen with the taskbar;\""},
        {"onboarding-dock", "light", "contrast", "\"The Dock no longer appears at the screen edge; the taskbar takes its place, and minimized\""},
        {"onboarding-dock", "light", "contrast", "\"The Dock stays out of the taskbar's way and appears at the left edge. Minimized windows then fly\""},
        {"onboarding-dock", "light", "contrast", "\"The Dock still appears when the pointer touches the bottom edge, over the taskbar.\""},
        {"onboarding-dock", "light", "contrast", "\"nothing changes until you press Next, and Settings ▸ General can put it back.\""},
        {"onboarding-dock", "light", "contrast", "\"to the left.\""},
        {"onboarding-dock", "light", "contrast", "\"windows go down towards it. Press ⌥⌘D to bring the Dock back at any time.\""},
        // The settings window's note behind the open panel, in light: the system's secondary
        // label colour on the window's grey, darkened by the panel's shadow to 4.49:1.
        {"open-panel", "light", "contrast",
         "\"The Dock's apps come first, in Dock order, followed by the apps you pinned in Start. Unpinning a\""},
        {"onboarding-layout", "light", "contrast", "\"A familiar taskbar for your Mac.\""},
        {"onboarding-layout", "light", "contrast", "\"Step 2 of 4\""},
        {"onboarding-permission", "light", "contrast", "\"A familiar taskbar for your Mac.\""},
        {"onboarding-permission", "light", "contrast", "\"If Tamsel is already in the list, switch it off and on again.\""},
        {"onboarding-permission", "light", "contrast", "\"Once it is allowed, Tamsel opens again by itself.\""},
        {"onboarding-permission", "light", "contrast", "\"Step 4 of 4\""},
        {"onboarding-permission", "light", "contrast", "\"Tamsel reads window titles and positions only to draw the taskbar. Nothing is sent anywhere.\""},
        {"onboarding-theme", "light", "contrast", "\"A familiar taskbar for your Mac.\""},
        {"onboarding-theme", "light", "contrast", "\"Centered icons\""},
        {"onboarding-theme", "light", "contrast", "\"No taskbar,\""},
        {"onboarding-theme", "light", "contrast", "\"Start on the left\""},
        {"onboarding-theme", "light", "contrast", "\"Step 1 of 4\""},
        {"onboarding-theme", "light", "contrast", "\"You can change the theme and every detail later in Settings.\""},
        {"onboarding-theme", "light", "contrast", "\"only\""},
        {"onboarding-theme", "light", "contrast", "\"window features\""},
        {"whats-new", "light", "contrast", "\"Version 0.1.8\""},
        {"whats-new", "light", "contrast", "\"•\""},
        // The windows10 letter grid: a letter no application starts with is a button switched off,
        // drawn at 30 % opacity.
        {"start-menu-letters", nullptr, "contrast", "\"#\""},
        {"start-menu-letters", nullptr, "contrast", "\"B\""},
        {"start-menu-letters", nullptr, "contrast", "\"D\""},
        {"start-menu-letters", nullptr, "contrast", "\"E\""},
        {"start-menu-letters", nullptr, "contrast", "\"H\""},
        {"start-menu-letters", nullptr, "contrast", "\"J\""},
        {"start-menu-letters", nullptr, "contrast", "\"K\""},
        {"start-menu-letters", nullptr, "contrast", "\"L\""},
        {"start-menu-letters", nullptr, "contrast", "\"O\""},
        {"start-menu-letters", nullptr, "contrast", "\"Q\""},
        {"start-menu-letters", nullptr, "contrast", "\"R\""},
        {"start-menu-letters", nullptr, "contrast", "\"U\""},
        {"start-menu-letters", nullptr, "contrast", "\"V\""},
        {"start-menu-letters", nullptr, "contrast", "\"W\""},
        {"start-menu-letters", nullptr, "contrast", "\"X\""},
        {"start-menu-letters", nullptr, "contrast", "\"Y\""},
        {"start-menu-letters", nullptr, "contrast", "\"Z\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㄱ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㄴ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㄷ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㅁ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㅂ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㅅ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㅇ\""},
        {"start-menu-letters", nullptr, "contrast", "\"ㅈ\""},
        // The classic Task Manager's title: white bold on its fixed blue gradient, about 4:1 where
        // the gradient is lightest.
        {"task-manager-apps", "windowsXP", "contrast", "\"Task Manager\""},
        {"task-manager-performance", "windowsXP", "contrast", "\"Task Manager\""},
        {"task-manager-processes", "windowsXP", "contrast", "\"Task Manager\""},
        // The mac Task Manager's column titles and process counts: the Mac's own secondary label
        // colour, black at half opacity, about 3.8:1 on the light window and 4:1 on the list.
        {"task-manager-mac", "mac light", "contrast", "\"(2)\""},
        {"task-manager-mac", "mac light", "contrast", "\"(6)\""},
        {"task-manager-mac", "mac light", "contrast", "\"CPU\""},
        {"task-manager-mac", "mac light", "contrast", "\"Memory\""},
        {"task-manager-mac", "mac light", "contrast", "\"Name\""},
        // A collapsed Start group's member count: 11 pt at 50 % of the menu's text colour.
        {"start-menu", nullptr, "contrast", "\"2\""},
        // The all-apps page's letter headings in the theme's accent: the windowsXP green on its
        // light popup, about 3.5:1.
        {"start-menu-all-apps", "windowsXP", "contrast", "\"A\""},
        {"start-menu-all-apps", "windowsXP", "contrast", "\"C\""},
        {"start-menu-all-apps", "windowsXP", "contrast", "\"F\""},
        // A search row's second line at 60 % of the popup's text colour, and the selected row's fill
        // (the hover fill at 160 %) under both lines: on the dark windows11 material, and on the
        // selected row of the windows10 and windows7 popups.
        {"search", "windows10", "contrast", "\"App\""},
        {"search", "windows11 dark", "contrast", "\"App\""},
        {"search", "windows11 dark", "contrast", "\"Document · ~\""},
        {"search", "windows11 dark", "contrast", "\"System Settings\""},
        {"search", "windows11 dark", "contrast", "\"Web search · Safari\""},
        {"search", "windows7", "contrast", "\"App\""},
        {"search", "windows7", "contrast", "\"Notes\""},
        {"search-field", "windows10", "contrast", "\"App\""},
        {"search-field", "windows11 dark", "contrast", "\"App\""},
        {"search-field", "windows11 dark", "contrast", "\"Document · ~\""},
        {"search-field", "windows11 dark", "contrast", "\"System Settings\""},
        {"search-field", "windows11 dark", "contrast", "\"Web search · Safari\""},
        {"search-field", "windows7", "contrast", "\"App\""},
        {"search-field", "windows7", "contrast", "\"Notes\""},
        {"start-menu-search", "windows10", "contrast", "\"App\""},
        {"start-menu-search", "windows11 dark", "contrast", "\"App\""},
        {"start-menu-search", "windows11 dark", "contrast", "\"Web search · Safari\""},
        {"start-menu-search", "windows7", "contrast", "\"App\""},
        {"start-menu-search", "windows7", "contrast", "\"Calculator\""},
        // The windows11 dark bar's search box: its placeholder in the style's secondary foreground,
        // white 70 %, on the bar, 4.4:1.
        {"bar", "windows11 dark", "contrast", "\"Search\""},
        {"edge-bottom", "windows11 dark", "contrast", "\"Search\""},
        {"keyboard-focus", "windows11 dark", "contrast", "\"Search\""},
        {"tray-meter", "windows11 dark", "contrast", "\"Search\""},
        // The windowsXP popups' links: the theme's green accent on the light popup ground, about
        // 3.5:1.
        {"calendar", "windowsXP", "contrast", "\"Notifications\""},
        {"calendar", "windowsXP", "contrast", "\"Open Calendar\""},
        {"quick-settings", "windowsXP", "contrast", "\"Battery Settings…\""},
        {"quick-settings", "windowsXP", "contrast", "\"Keyboard Settings…\""},
        {"quick-settings", "windowsXP", "contrast", "\"Network Settings…\""},
        {"quick-settings", "windowsXP", "contrast", "\"Sound Settings…\""},
        {"window-list", "windowsXP", "contrast", "\"Allow screen recording to see previews…\""},
        {"window-list-long-title", "windowsXP", "contrast", "\"Allow screen recording to see previews…\""},
        // The switcher's minimized window: its application's icon at 60 % opacity, the letter of
        // the icon tile faded with it.
        {"switcher", "windows11 light", "contrast", "\"S\""},
        {"switcher", "windowsXP", "contrast", "\"S\""},
        {"window-list-long-title", nullptr, "cut", stackedTitle.c_str()},
    };
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Faults found and not yet mended, by surface. Take an entry off once its fault is mended (the
// check prints "known fault no longer found" for it); the list is to end empty. The check prints
// what it finds outside the list as entries in this form.
// ---------------------------------------------------------------------------------------------
const std::vector<Tolerated>& knownFaults() {
    static const std::vector<Tolerated> entries = {
    };
    return entries;
}

}  // namespace tamsel::surfaces
