#pragma once

#include <memory>

#include "app/shell/InertNotice.h"
#include "core/DisplayArea.h"

namespace tamsel {

// One taskbar as the coordinator holds it. The bar views implement it; the shell does not
// depend on them.
class TaskbarBarSeam {
public:
    virtual ~TaskbarBarSeam() = default;
    // The display's frames changed.
    virtual void update(const DisplayArea& display) = 0;
    // Recomputes and publishes the bar's buttons.
    virtual void refreshButtons() = 0;
    // Orders the bar out; the coordinator drops it afterwards.
    virtual void close() = 0;
};

// Makes the taskbars and starts their shared clock.
class BarFactory {
public:
    virtual ~BarFactory() = default;
    // A new bar shown on the display; null when no bar can be made.
    virtual std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayArea& display) = 0;
    virtual void startClock() = 0;
};

class InertBarFactory : public BarFactory {
public:
    explicit InertBarFactory(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "taskbar bars") {}
    std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayArea&) override {
        notice_();
        return nullptr;
    }
    void startClock() override {}

private:
    InertNotice notice_;
};

}  // namespace tamsel
