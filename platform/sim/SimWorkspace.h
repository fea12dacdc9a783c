#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The workspace of the simulated Mac, over the desktop's installed and running applications.
// Opening an application that runs re-opens it (it comes forward as its activation knob
// allows); one that does not runs after its launch delay, or fails with its launch error. The
// default application of a web address is the desktop's default browser; of a file, the first
// installed application that declares its extension (an editor before a viewer). Every open
// request is recorded.
class SimWorkspace final : public platform::Workspace {
public:
    explicit SimWorkspace(SimDesktop& desktop);
    // The Dock is listed first among the running applications while it runs (an accessory).
    static constexpr const char* dockBundleID = "com.apple.dock";
    static constexpr const char* dockPath = "/System/Library/CoreServices/Dock.app";

    std::vector<std::shared_ptr<platform::RunningApplication>> runningApplications() const override;
    std::shared_ptr<platform::RunningApplication> frontmostApplication() const override;
    std::shared_ptr<platform::RunningApplication> runningApplication(int32_t pid) const override;
    std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) const override;
    std::optional<std::string> urlForApplicationToOpen(const std::string& url) const override;
    void openApplication(const std::string& path, const platform::OpenConfiguration& configuration,
                         platform::OpenCompletion completion) override;
    void open(const std::vector<std::string>& urls, const std::string& applicationPath,
              const platform::OpenConfiguration& configuration, platform::OpenCompletion completion) override;
    bool openURL(const std::string& url) override;
    void activateFileViewerSelecting(const std::vector<std::string>& paths) override;

    // What the program asked to open and of the handles, kept while recording (a test asks).
    void record(bool on = true);
    // What the program asked to open, in order.
    struct Request {
        enum class Kind { application, documents, url, reveal };
        Kind kind = Kind::application;
        std::string application;        // the application's path (application, documents)
        std::vector<std::string> urls;  // the URLs, documents or revealed paths
        platform::OpenConfiguration configuration;
    };
    std::vector<Request> requests() const;
    // Requests of the running-application handles, in order: "activate 503 allWindows",
    // "hide 503", "unhide 503", "terminate 503", "forceTerminate 503".
    std::vector<std::string> handleRequests() const;
    void noteHandleRequest(std::string request);

private:
    std::shared_ptr<platform::RunningApplication> handle(int32_t pid) const;
    // Only while holding `mutex_`.
    const std::shared_ptr<platform::RunningApplication>& handleLocked(int32_t pid) const;
    std::shared_ptr<platform::RunningApplication> dockHandle(int32_t pid) const;

    SimDesktop& desktop_;
    mutable std::mutex mutex_;
    // One handle per process, as the system keeps one object per running application: a
    // handle only holds the process id and reads the desktop each time, so it never goes stale.
    mutable std::unordered_map<int32_t, std::shared_ptr<platform::RunningApplication>> handles_;
    mutable std::unordered_map<int32_t, std::shared_ptr<platform::RunningApplication>> dockHandles_;
    bool recording_ = false;
    std::vector<Request> requests_;
    std::vector<std::string> handleRequests_;
};

}  // namespace tamsel::sim
