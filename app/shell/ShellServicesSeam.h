#pragma once

#include <functional>
#include <set>

#include "app/shell/HotkeyAction.h"
#include "app/shell/InertNotice.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// The coordinator's own services that are filled in separately: global shortcuts, the Start
// key and the status item. The status item's stand-in keeps what it is told and does not act
// on the system.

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

class StatusItemControllerSeam {
public:
    virtual ~StatusItemControllerSeam() = default;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void updateText() = 0;
};

class InertStatusItemController : public StatusItemControllerSeam {
public:
    explicit InertStatusItemController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "status item") {}
    bool isVisible() const override { return false; }
    void setVisible(bool visible) override {
        if (visible) notice_();
    }
    void updateText() override {}

private:
    InertNotice notice_;
};

}  // namespace tamsel
