/*
 * Holds the release notes as literals in the source and passes each bullet through tr while the
 * list is being built. Nothing sorts or filters the entries, so their order here is the order
 * callers get.
 */
#include "core/ReleaseNote.h"

#include "core/Localization.h"

namespace tamsel {

// A new version goes at the top, with its bullets in reading order. Adjacent literals join into
// one string before tr receives it, so a wrapped bullet is still a single text: the piece ending
// in "without " needs its trailing space, or the words would run together as "withoutrestarting".
std::vector<ReleaseNote> releaseNotes() {
    return {
        {"0.1.8",
         {tr("An application's own commands in its button's right-click menu stay available without "
             "restarting Tamsel, and leave out window titles and the Options submenu."),
          tr("Idle CPU use of the menu bar follower and of file search is lower.")}},
        {"0.1.7",
         {tr("A click on an empty part of the taskbar closes every open popup."),
          tr("Commands from an application's Dock menu appear in its button's right-click menu, are "
             "kept between launches, and the Dock no longer flickers while they are read."),
          tr("A Task Manager (\u2303\u2325\u232B) lists applications and processes and graphs CPU, "
             "memory, disk and network; the list answers to the arrow keys, Home, End and double-click."),
          tr("The notification area can show CPU and memory use (see Settings)."),
          tr("\u2325Tab switches windows; \u2303\u2325\u21E7\u2190 and \u2303\u2325\u21E7\u2192 send a "
             "window to another display."),
          tr("On macOS 13 and 14 a window dragged to a screen edge snaps into place."),
          tr("Without a taskbar, \u2303Esc opens Start in the middle of the screen; \u2303\u2325T walks "
             "the taskbar buttons from the keyboard."),
          tr("Memory of closed windows is given back, keeping Tamsel small.")}},
        {"0.1.6",
         {tr("The battery icon fills to its level and shows a bolt while charging and a plug on the "
             "adapter without charging."),
          tr("Settings \u25B8 Advanced has Send Feedback, which opens the support chat (Korean only).")}},
        {"0.1.5", {tr("The clock's date has no trailing period and lines up with the time.")}},
    };
}

}  // namespace tamsel
