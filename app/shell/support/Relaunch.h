#pragma once

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// Starts a detached "/bin/sh" that waits until this process has ended and then opens the
// program's bundle again, then asks the program to quit. When the shell cannot start, logs
// "relaunch failed" and keeps running.
void relaunch(const platform::Platform& platform, DiagnosticsCenter& diagnostics);

}  // namespace tamsel
