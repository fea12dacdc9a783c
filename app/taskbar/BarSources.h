#pragma once

namespace tamsel {

class AccessibilityPermission;
class TaskbarStatus;
class TraySources;

// The shared objects every bar draws from, owned by whoever makes the bars and outliving them.
// A missing one shows nothing of its own: no clock time of the shared status (the platform's
// clock is read instead, without the companion flags), no permission warning, no tray values.
struct BarSources {
    TaskbarStatus* status = nullptr;
    AccessibilityPermission* permission = nullptr;
    TraySources* tray = nullptr;
};

}  // namespace tamsel
