#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/shell/HotkeyAction.h"
#include "app/shell/InertNotice.h"
#include "core/TaskbarEnums.h"
#include "platform/Menu.h"

namespace tamsel {

// The coordinator's own services that are filled in separately: global shortcuts, the Start
// key and the status item.

class HotkeyCenterSeam {
public:
    virtual ~HotkeyCenterSeam() = default;
    std::function<void(HotkeyAction)> onPress;
    // Replaces the previous registrations with these.
    virtual void registerAll(const std::set<HotkeyAction>& actions) = 0;
    virtual void unregisterAll() = 0;
    // The actions whose keys another application held at the last registration.
    virtual std::set<HotkeyAction> conflicts() const { return {}; }
};

class StartKeyMonitorSeam {
public:
    virtual ~StartKeyMonitorSeam() = default;
    StartKey key = StartKey::none;
    std::function<void()> onTap;
    // Re-installs the monitors for `key` (none: removes them).
    virtual void restart() = 0;
};

// The status item that stands in for the taskbar while it is off.
class StatusItemControllerSeam {
public:
    virtual ~StatusItemControllerSeam() = default;
    // Makes the menu's items as it opens; until set, it opens empty.
    std::function<platform::Menu()> buildMenu;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Shown after the symbol; none at first.
    virtual const std::optional<std::string>& text() const = 0;
    virtual void setText(std::optional<std::string> text) = 0;
};

}  // namespace tamsel
