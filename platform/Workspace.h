#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "platform/Application.h"

namespace tamsel::platform {

// The options of an activation request (NSApplicationActivationOptions). On macOS 14 and later
// `activateIgnoringOtherApps` has no effect.
struct ApplicationActivationOptions {
    bool activateAllWindows = false;
    bool activateIgnoringOtherApps = false;
};

// One running application process (NSRunningApplication). A handle stays valid after the
// process ended: it then answers `isTerminated` true and keeps its last values. Every call may
// be made from any thread. Bundle locations are file-system paths.
class RunningApplication {
public:
    virtual ~RunningApplication() = default;

    virtual int32_t processIdentifier() const = 0;
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    virtual std::optional<std::string> localizedName() const = 0;
    // The path of the bundle ("/Applications/Safari.app"); none for a bare executable.
    virtual std::optional<std::string> bundlePath() const = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual bool isActive() const = 0;
    virtual bool isHidden() const = 0;
    virtual bool isTerminated() const = 0;
    virtual std::optional<Date> launchDate() const = 0;

    // Requests; each answers whether the request was made. What the application then does, and
    // when, is up to it: it may stay in the background, refuse to hide or ignore a polite quit.
    virtual bool activate(ApplicationActivationOptions options) = 0;
    virtual bool hide() = 0;
    virtual bool unhide() = 0;
    // A polite quit; the application may stay.
    virtual bool terminate() = 0;
    // A forced quit; false when the system refuses.
    virtual bool forceTerminate() = 0;
};

// How to open an application (NSWorkspaceOpenConfiguration).
struct OpenConfiguration {
    bool activates = true;
    bool createsNewApplicationInstance = false;
    bool addsToRecentItems = true;

    friend bool operator==(const OpenConfiguration&, const OpenConfiguration&) = default;
};

// Told when an open request ended: the application, or the error's localized description.
// Called on the main thread, on a later turn of the main run loop.
using OpenCompletion =
    std::function<void(std::shared_ptr<RunningApplication> application, std::optional<std::string> error)>;

// The shared workspace (NSWorkspace): running applications, the frontmost one, where
// applications are installed, and opening applications, documents and URLs. Its notifications
// go to the workspace notification centre with the application's process id under
// `WorkspaceKey::application` (see NotificationName for the names; the active-Space change
// carries no user info). Main thread, except where a method says otherwise.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Every running application, this program included, in the system's order (launch order).
    // Any thread.
    virtual std::vector<std::shared_ptr<RunningApplication>> runningApplications() const = 0;
    // The application that receives key events, if any. Any thread.
    virtual std::shared_ptr<RunningApplication> frontmostApplication() const = 0;
    // The handle of a process (also one that has ended), or null for an unknown id. Any thread.
    virtual std::shared_ptr<RunningApplication> runningApplication(int32_t pid) const = 0;

    // Where the application with this bundle identifier is installed (URLForApplicationWith-
    // BundleIdentifier:), as a path.
    virtual std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) const = 0;
    // The application that opens `url` by default (URLForApplicationToOpenURL:): a web address
    // ("https://…") or a file (a path or a "file://" URL), as the application's path.
    virtual std::optional<std::string> urlForApplicationToOpen(const std::string& url) const = 0;

    // Opens (launches or re-opens) the application bundle at `path`.
    virtual void openApplication(const std::string& path, const OpenConfiguration& configuration,
                                 OpenCompletion completion) = 0;
    // Opens documents or URLs with the application at `applicationPath`.
    virtual void open(const std::vector<std::string>& urls, const std::string& applicationPath,
                      const OpenConfiguration& configuration, OpenCompletion completion) = 0;
    // Opens a URL with its default application ("https://…", "x-apple.systempreferences:…", a
    // folder); false when nothing can open it.
    virtual bool openURL(const std::string& url) = 0;
    // Shows the files selected in a Finder window.
    virtual void activateFileViewerSelecting(const std::vector<std::string>& paths) = 0;
};

namespace WorkspaceKey {
// The user-info key of the workspace notifications: the process id (an integer).
inline constexpr const char* application = "NSWorkspaceApplicationKey";
}  // namespace WorkspaceKey

}  // namespace tamsel::platform
