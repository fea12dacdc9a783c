#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/HitTarget.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarItem.h"
#include "platform/Menu.h"

namespace tamsel {

class TaskbarBarController;

// What a bar asks of the coordinator. A bar holds its delegate weakly, calls it on the main
// thread only and skips the call when the delegate is gone. Paths are file-system paths.
class TaskbarBarDelegate {
public:
    virtual ~TaskbarBarDelegate() = default;

    // The appearance every menu of the bar gets; none for the system's.
    virtual std::optional<platform::MenuAppearance> menuAppearance() = 0;
    // A part's primary action, with the modifier flags of the event (EventFlag bits; 0 when
    // not triggered by an event).
    virtual void activate(TaskbarBarController& bar, const HitTarget& target, uint64_t modifierFlags) = 0;
    // A middle click on a button.
    virtual void openNewWindow(const TaskbarItem& item) = 0;
    virtual void closePopups() = 0;
    virtual bool isAnyPopupVisible() = 0;
    // The hovered part changed; none when nothing is hovered.
    virtual void hoverChanged(TaskbarBarController& bar, const std::optional<HitTarget>& target) = 0;
    // The menu of a part, or of the empty bar (none); none shows no menu.
    virtual std::optional<platform::Menu> contextMenu(TaskbarBarController& bar,
                                                      const std::optional<HitTarget>& target) = 0;
    // A running button dropped on the quick-launch strip at `index`.
    virtual void pinDraggedButton(TaskbarBarController& bar, const std::string& id, int index) = 0;
    // The end of any other button drag, with the final order.
    virtual void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) = 0;
    // A bar drag reached a new nearest edge.
    virtual void taskbarDraggedToEdge(TaskbarEdge edge) = 0;
    // A file drag rested on the button of `itemID`.
    virtual void dragHoverActivate(const std::string& itemID) = 0;
    virtual void openDroppedFiles(const std::vector<std::string>& files, const std::string& itemID) = 0;
    virtual void pinDroppedApps(const std::vector<std::string>& applications, int index) = 0;
    // Hides the window-list popup (before a middle click opens a new window); nothing while
    // there is no window list.
    virtual void hideWindowList() {}
};

}  // namespace tamsel
