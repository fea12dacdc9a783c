/*
 * Hands the reopening to a shell script that waits for this process to end, and asks the
 * application to terminate only once that shell has launched.
 */
#include "app/shell/support/Relaunch.h"

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/ProcessInfo.h"
#include "platform/ProcessLauncher.h"

namespace tamsel {

void relaunch(const platform::Platform& platform, DiagnosticsCenter& diagnostics) {
    // "kill -0" sends no signal and only tests that the process exists, so the script polls this
    // number every 0.2 s until it is gone.
    const int pid = platform.processInfo->processIdentifier();
    const std::string bundlePath = platform.processInfo->mainBundle().path;
    // The bundle path reaches the script as "$0", never as part of its text.
    const std::string script = "while kill -0 " + std::to_string(pid) +
                               " 2>/dev/null; do sleep 0.2; done; /usr/bin/open \"$0\"";
    const auto launched = platform.processes->launch("/bin/sh", {"-c", script, bundlePath});
    if (!launched.ok()) {
        diagnostics.logError("relaunch failed");
        return;
    }
    platform.application->terminate();
}

}  // namespace tamsel
