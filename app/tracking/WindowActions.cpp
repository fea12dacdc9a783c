/*
 * Carries out window and application commands through accessibility, the workspace and the
 * running-application objects. Window commands look up the element by id, write or press its
 * accessibility attributes and then schedule a registry refresh for the process. Focusing is a
 * chain of delayed checks: each one raises the window, tests which process is frontmost and, if it
 * is the wrong one, takes the next stronger step. focusGeneration_ lets only the newest chain
 * continue, and alive_ stops callbacks that outlive the object.
 */
#include "app/tracking/WindowActions.h"

#include "app/tracking/AXHelpers.h"
#include "platform/Beeper.h"
#include "platform/FileSystem.h"
#include "platform/ProcessInfo.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using platform::AXAttributeValue;
using platform::AXError;
using platform::AXValue;

constexpr const char* minimizedAttribute = "AXMinimized";

}  // namespace

// One scheduled focus check: the request it belongs to and what it reports on success.
struct WindowActions::Check {
    // A check is not changed once scheduled; checkFocus copies it to make the next one. The steps
    // are shared by the whole chain, and stepIndex names the step to take if this check finds
    // another application in front.
    platform::AXUIElement element;
    int32_t pid = 0;
    int64_t generation = 0;
    std::string method;
    size_t stepIndex = 0;
    std::shared_ptr<const std::vector<Step>> steps;
};

WindowActions::WindowActions(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                             WindowRegistry& windows, AppRegistry& apps)
    : platform_(platform), diagnostics_(diagnostics), windows_(windows), apps_(apps) {}

WindowActions::~WindowActions() = default;

void WindowActions::refresh(int32_t pid) { windows_.scheduleRefresh(std::vector<int32_t>{pid}); }

bool WindowActions::frontmostIs(int32_t pid) const {
    const auto front = platform_.workspace->frontmostApplication();
    return front && front->processIdentifier() == pid;
}

void WindowActions::refuse(const std::string& message, bool beep) {
    diagnostics_.warning(message);
    if (beep) platform_.beeper->beep();
}

bool WindowActions::activate(const std::string& windowID) {
    const auto window = windows_.window(windowID);
    if (!window) return false;
    auto& ax = *platform_.accessibility;
    const auto pid = window->record.processID;
    // Unhiding and restoring come before the raise, since a hidden or minimized window cannot be
    // brought to the front.
    if (const auto app = apps_.instance(pid); app && app->isHidden()) app->unhide();
    if (window->record.minimized) ax.setAttributeValue(window->element, minimizedAttribute, AXAttributeValue::boolean(false));
    ax.setAttributeValue(window->element, "AXMain", AXAttributeValue::boolean(true));
    const bool raised = ax.performAction(window->element, "AXRaise") == AXError::success;
    // The result reports only the raise above; whether the application really comes to the front
    // is settled later by the focus checks.
    focus(pid, window->element);
    refresh(pid);
    return raised;
}

void WindowActions::focus(int32_t pid, const platform::AXUIElement& element) {
    // Counted up even when the application is already frontmost, so that checks still waiting for
    // another window cannot pull that one forward afterwards.
    const auto generation = ++focusGeneration_;
    auto& ax = *platform_.accessibility;
    if (frontmostIs(pid)) {
        ax.performAction(element, "AXRaise");
        logSwitch("already front");
        return;
    }
    const auto app = ax.createApplication(pid);
    ax.setMessagingTimeout(app, messagingTimeout);
    ax.setAttributeValue(app, "AXFrontmost", AXAttributeValue::boolean(true));

    auto steps = std::make_shared<std::vector<Step>>();
    // The accessibility request above is the first attempt and these are the fallbacks. If nothing
    // helps, the checks fall at about 0.12 s, 0.42 s after activation and 0.72 s after re-opening,
    // and the last one logs the failure.
    steps->push_back({"activate", firstCheckDelay, [this, pid] { activateStep(pid); }});
    steps->push_back({"launch services", laterCheckDelay, [this, pid] { reopenApp(pid); }});

    auto check = std::make_shared<Check>(Check{element, pid, generation, "accessibility", 0, steps});
    std::weak_ptr<int> alive = alive_;
    // The step actions capture this without a guard of their own; they are safe to run because
    // checkFocus is reached only after this test of alive.
    platform_.mainLoop->postAfter(steps->front().delay, [this, alive, check] {
        if (!alive.expired()) checkFocus(check);
    });
}

void WindowActions::checkFocus(std::shared_ptr<const Check> check) {
    // A newer focus request has taken over.
    if (check->generation != focusGeneration_) return;
    // Raised on every check, before the test, so that this window and not another of the same
    // application ends up on top when a step brings the application forward.
    platform_.accessibility->performAction(check->element, "AXRaise");
    if (frontmostIs(check->pid)) {
        logSwitch(check->method);
        return;
    }
    const auto& steps = *check->steps;
    // Reached when the check after the last step still finds another application in front.
    if (check->stepIndex >= steps.size()) {
        diagnostics_.warning("focus failed: pid " + std::to_string(check->pid));
        return;
    }
    const auto& step = steps[check->stepIndex];
    step.action();
    const auto nextIndex = check->stepIndex + 1;
    const double delay = nextIndex < steps.size() ? steps[nextIndex].delay : laterCheckDelay;
    auto next = std::make_shared<Check>(*check);
    // Names the step just taken, so a success seen by the next check is credited to it.
    next->method = step.method;
    next->stepIndex = nextIndex;
    std::weak_ptr<int> alive = alive_;
    platform_.mainLoop->postAfter(delay, [this, alive, next] {
        if (!alive.expired()) checkFocus(next);
    });
}

void WindowActions::logSwitch(const std::string& method) {
    diagnostics_.record(OrrinEvent::firstWindowSwitchSuccess, std::nullopt, true);
    // The insert succeeds only the first time a method works, which limits the log to one line per
    // method in a run.
    if (loggedActivation_.insert(method).second) diagnostics_.info("window switch via " + method);
}

void WindowActions::activateStep(int32_t pid) {
    if (const auto app = apps_.instance(pid)) app->activate({.activateAllWindows = true});
}

void WindowActions::reopenApp(int32_t pid) {
    const auto app = apps_.instance(pid);
    if (!app) return;
    const auto path = app->bundlePath();
    if (!path) return;
    platform::OpenConfiguration configuration;
    configuration.activates = true;
    configuration.addsToRecentItems = false;
    // The outcome is ignored here; while focusing, the next check judges it by the frontmost
    // process.
    platform_.workspace->openApplication(*path, configuration, [](auto, auto) {});
}

bool WindowActions::close(const std::string& windowID) {
    const auto window = windows_.window(windowID);
    if (!window) return false;
    auto& ax = *platform_.accessibility;
    const auto pid = window->record.processID;
    const auto button = ax.copyAttributeValue(window->element, "AXCloseButton");
    if (button.ok()) {
        // A successful read can still carry no element, or a null one; both end in the refusal
        // below.
        if (const auto* element = button.value.elementValue(); element && !element->isNull()) {
            ax.setMessagingTimeout(*element, messagingTimeout);
            if (ax.performAction(*element, "AXPress") == AXError::success) {
                refresh(pid);
                return true;
            }
        }
    }
    refuse("close refused: pid " + std::to_string(pid), true);
    return false;
}

void WindowActions::close(const std::vector<std::string>& windowIDs) {
    // A refused close does not stop the remaining ones, and each refusal beeps.
    for (const auto& id : windowIDs) close(id);
}

void WindowActions::minimize(const std::string& windowID) {
    const auto window = windows_.window(windowID);
    if (!window) return;
    const auto pid = window->record.processID;
    if (platform_.accessibility->setAttributeValue(window->element, minimizedAttribute, AXAttributeValue::boolean(true)) !=
        AXError::success)
        refuse("minimize refused: pid " + std::to_string(pid), false);
    // Also done after a refusal, so the registry catches up with the window's real state.
    refresh(pid);
}

void WindowActions::minimize(const std::vector<std::string>& windowIDs) {
    for (const auto& id : windowIDs) minimize(id);
}

bool WindowActions::setFrame(const std::string& windowID, const Rect& frame) {
    const auto window = windows_.window(windowID);
    if (!window) return false;
    auto& ax = *platform_.accessibility;
    const auto& element = window->element;
    // Restored first, and it stays restored even if the full-screen test below then returns false.
    if (window->record.minimized) ax.setAttributeValue(element, minimizedAttribute, AXAttributeValue::boolean(false));
    // A full-screen window is never moved or resized.
    if (axBool(ax, element, "AXFullScreen").value_or(false)) return false;
    const auto position = AXAttributeValue::value(AXValue::point(frame.origin));
    // The position goes first so that the new size is applied at the destination. The repeated
    // write after the resize does not count towards the result.
    const bool moved = ax.setAttributeValue(element, axPositionAttribute, position) == AXError::success;
    const bool resized =
        ax.setAttributeValue(element, axSizeAttribute, AXAttributeValue::value(AXValue::size(frame.size))) == AXError::success;
    // Again: a window that grew may have been pushed back inside its display.
    ax.setAttributeValue(element, axPositionAttribute, position);
    // The frame is read back because the application may have adjusted the request; the registry
    // gets what the window really has without waiting for the refresh.
    if (const auto now = axFrame(ax, element)) windows_.updateFrame(windowID, *now);
    refresh(window->record.processID);
    return moved || resized;
}

void WindowActions::activateApp(int32_t pid) {
    const auto app = apps_.instance(pid);
    if (!app) return;
    if (app->isHidden()) app->unhide();
    auto& ax = *platform_.accessibility;
    if (ax.isProcessTrusted()) {
        const auto element = ax.createApplication(pid);
        ax.setMessagingTimeout(element, messagingTimeout);
        ax.setAttributeValue(element, "AXFrontmost", AXAttributeValue::boolean(true));
    }
    // Applications with a bundle are re-opened through the workspace; a process without one can
    // only be activated directly.
    if (app->bundlePath()) {
        reopenApp(pid);
    } else {
        // From macOS 14 on, the option to ignore other applications has no effect, so it is
        // requested only on earlier systems.
        const bool modern = platform_.processInfo->operatingSystemVersion().majorVersion >= 14;
        app->activate({.activateIgnoringOtherApps = !modern});
    }
}

void WindowActions::launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>& path,
                              bool newInstance) {
    std::optional<std::string> url;
    if (bundleID) url = platform_.workspace->urlForApplication(*bundleID);
    // The path is used only when no identifier was given or the lookup found nothing for it.
    if (!url && path) url = path;
    if (!url || !platform_.files->exists(*url)) {
        platform_.beeper->beep();
        return;
    }
    platform::OpenConfiguration configuration;
    configuration.activates = true;
    configuration.createsNewApplicationInstance = newInstance;
    std::weak_ptr<int> alive = alive_;
    platform_.workspace->openApplication(*url, configuration, [this, alive](auto, std::optional<std::string> error) {
        // The error can arrive after this object is gone, so alive is tested before the member
        // call.
        if (!error || alive.expired()) return;
        reportLaunchFailure(*error);
    });
    // Told as soon as the opening is requested, without waiting for its outcome. A launch by path
    // alone is not recorded.
    if (bundleID && recordLaunch) recordLaunch(*bundleID);
}

void WindowActions::reportLaunchFailure(const std::string& description) {
    diagnostics_.logError("launch failed: " + description);
}

bool WindowActions::forceQuit(int32_t pid) {
    const auto app = apps_.instance(pid);
    if (!app) return false;
    if (!app->forceTerminate()) {
        refuse("force quit refused", true);
        return false;
    }
    diagnostics_.info("force quit");
    return true;
}

bool WindowActions::isRunning(int32_t pid) const {
    const auto app = apps_.instance(pid);
    // An application that is still registered but already terminated counts as not running, like
    // an unknown process id.
    return app && !app->isTerminated();
}

}  // namespace tamsel
