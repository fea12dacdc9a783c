#pragma once

#include <functional>
#include <memory>

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Signal.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Whether the user lets this program use the accessibility interface. The coordinator owns the
// one record and hands it to whoever needs it; the taskbar, settings and onboarding views
// observe `isTrusted`. Main thread.
class AccessibilityPermission {
public:
    static constexpr double pollInterval = 2.0;

    // Reads the trust state once; no poll runs until `startPolling`.
    AccessibilityPermission(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~AccessibilityPermission();
    AccessibilityPermission(const AccessibilityPermission&) = delete;
    AccessibilityPermission& operator=(const AccessibilityPermission&) = delete;

    Published<bool> isTrusted;
    // Told the new state after it changed.
    std::function<void(bool)> onChange;
    std::shared_ptr<platform::Timer> timer;

    // Replaces the poll with a new one that refreshes every 2 s.
    void startPolling();
    // Reads the trust state again; when it changed: publishes it, logs it, counts the event and
    // calls `onChange`. A grant and a withdrawal between two reads go unnoticed.
    void refresh();

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
