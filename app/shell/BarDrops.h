#pragma once

#include <string>
#include <vector>

#include "app/shell/BarFactory.h"
#include "app/shell/ButtonRefresh.h"
#include "app/shell/PopupSet.h"
#include "app/shell/ShellServices.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarItem.h"
#include "platform/Platform.h"

namespace tamsel {

// What a drag or a drop on a bar leaves behind: a released button drag reorders the running
// buttons or the pins, or pins the running application where it was dropped; the dragged bar
// moves the taskbar to another edge; dropped bundles are pinned, dropped files open with a
// button's application, and a file drag resting on a running button brings it forward.
// Paths are file-system paths. Main thread.
class BarDrops {
public:
    BarDrops(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services,
             PopupSet& popups, ButtonRefresh& buttons);
    BarDrops(const BarDrops&) = delete;
    BarDrops& operator=(const BarDrops&) = delete;

    // The end of a button drag with the bar's final order; every bar is refreshed after.
    void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order);
    // A running button released over the quick-launch strip at `index`.
    void pinDraggedButton(TaskbarBarSeam& bar, const std::string& id, int index);
    void taskbarDraggedToEdge(TaskbarEdge edge);
    void dragHoverActivate(TaskbarBarSeam& bar, const std::string& itemID);
    void openDroppedFiles(TaskbarBarSeam& bar, const std::vector<std::string>& files, const std::string& itemID);
    // Pins the bundles from `index` on, in drag order; what is no bundle is passed over.
    void pinDroppedApps(const std::vector<std::string>& applications, int index);

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices& services_;
    PopupSet& popups_;
    ButtonRefresh& buttons_;
};

}  // namespace tamsel
