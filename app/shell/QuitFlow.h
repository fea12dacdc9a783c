#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/PendingWork.h"
#include "app/shell/ShellServices.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

// Ends programs: another application politely, followed up when it does not go, or by force
// after asking; and this program, after offering to put back the Dock and menu bar it changed.
// Main thread, but for the responsiveness probe.
class QuitFlow {
public:
    static constexpr double followUpDelay = 6.0;
    static constexpr double probeTimeout = 1.5;

    // How an application answered the probe.
    enum class Responsiveness { answered, notAnswering, undetermined };

    QuitFlow(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services);
    QuitFlow(const QuitFlow&) = delete;
    QuitFlow& operator=(const QuitFlow&) = delete;

    // Asks the application to quit and looks again 6 s later.
    void quitApp(int32_t pid, const std::string& appName);
    // Asks, then force-quits.
    void confirmForceQuit(int32_t pid, const std::string& appName);
    // Offers to force quit an application that did not go. With `undetermined` (no
    // accessibility) the application may be fine, so waiting is the default there.
    void showNotRespondingAlert(int32_t pid, const std::string& appName,
                                Responsiveness outcome = Responsiveness::notAnswering);
    // The follow-up: an application still running is probed off the main thread.
    void checkQuitResult(int32_t pid, const std::string& appName);
    // Reads the application's role with a 1.5 s time-out; any thread.
    static Responsiveness probeResponsiveness(platform::Accessibility& accessibility, int32_t pid);

    // Offers to put the Dock and menu bar back when they changed, then asks the application to
    // terminate.
    void quitWithRestorePrompt();

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices& services_;
    PendingWork pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the probes; last, so it ends first
};

}  // namespace tamsel
