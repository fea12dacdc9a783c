#pragma once

#include "app/shell/BarSet.h"
#include "app/shell/FrontWindowOps.h"
#include "app/shell/HotkeyAction.h"
#include "app/shell/PopupSet.h"
#include "app/shell/ShellServices.h"
#include "platform/Platform.h"

namespace tamsel {

// Performs a global shortcut or a Start key tap. Whatever a shortcut needs and does not find (a
// taskbar, a button at that place, a front window, a readable frame, another display) sounds the
// beep and changes nothing. Main thread.
class HotkeyDispatch {
public:
    // The Start menu does not reopen this soon after it hid.
    static constexpr double reopenDelay = 0.25;

    HotkeyDispatch(const platform::Platform& platform, ShellServices& services, PopupSet& popups, BarSet& bars,
                   FrontWindowOps& front);

    void performHotkey(HotkeyAction action);

private:
    void beep();
    void toggleStartMenu();
    void moveToDisplay(bool forward);

    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    BarSet& bars_;
    FrontWindowOps& front_;
};

}  // namespace tamsel
