#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/WindowRegistry.h"
#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"

namespace tamsel {

// What the user asks of one window or one application: raise and focus, close, minimize, move
// and resize a window; activate, launch or force-quit an application. Windows are looked up in
// the window registry by id and applications in the running-application registry by process
// id; an unknown one makes an operation do nothing. Refusals are logged, and a refused close or
// force quit beeps. One per process, owned by the coordinator. Main thread.
class WindowActions {
public:
    static constexpr double messagingTimeout = 0.4;
    // Focus checks: the first after 0.12 s, then 0.3 s apart.
    static constexpr double firstCheckDelay = 0.12;
    static constexpr double laterCheckDelay = 0.3;

    WindowActions(const platform::Platform& platform, DiagnosticsCenter& diagnostics, WindowRegistry& windows,
                  AppRegistry& apps);
    ~WindowActions();
    WindowActions(const WindowActions&) = delete;
    WindowActions& operator=(const WindowActions&) = delete;

    // Told the bundle identifier of every application opened by identifier (the Start menu's
    // recent applications and launch counts).
    std::function<void(const std::string& bundleID)> recordLaunch;

    // Unhides the application, restores, makes main and raises the window, then focuses it.
    // True when the raise succeeded.
    bool activate(const std::string& windowID);
    // Makes the application frontmost with this window on top, trying the accessibility
    // request, then activation with all windows, then re-opening the application, and checking
    // after each. A newer request stops the checks of an older one.
    void focus(int32_t pid, const platform::AXUIElement& element);
    // Presses the window's close button; true when it was pressed.
    bool close(const std::string& windowID);
    void close(const std::vector<std::string>& windowIDs);
    void minimize(const std::string& windowID);
    void minimize(const std::vector<std::string>& windowIDs);
    // Moves and resizes the window (top-left-origin coordinates); a full-screen window is never
    // changed. True when the first position write or the size write succeeded.
    bool setFrame(const std::string& windowID, const Rect& frame);
    void activateApp(int32_t pid);
    // Opens the application by identifier, else by path, activating it; beeps when neither
    // leads to an existing bundle.
    void launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>& path,
                   bool newInstance);
    // True when the system accepted the forced termination.
    bool forceQuit(int32_t pid);
    bool isRunning(int32_t pid) const;

    // The focus methods written to the log in this run.
    const std::set<std::string>& loggedActivation() const { return loggedActivation_; }
    int64_t focusGeneration() const { return focusGeneration_; }

private:
    struct Step {
        std::string method;
        double delay = 0;
        std::function<void()> action;
    };
    struct Check;

    void checkFocus(std::shared_ptr<const Check> check);
    void logSwitch(const std::string& method);
    void activateStep(int32_t pid);
    void reopenApp(int32_t pid);
    void reportLaunchFailure(const std::string& description);
    void refresh(int32_t pid);
    bool frontmostIs(int32_t pid) const;
    void refuse(const std::string& message, bool beep);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    WindowRegistry& windows_;
    AppRegistry& apps_;
    std::set<std::string> loggedActivation_;
    int64_t focusGeneration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
