/*
 * Answers questions about running applications and takes requests to open things, passing them to
 * the simulated desktop and handing out one shared handle per process id. An application handle
 * logs an action in the workspace before it asks the desktop. One mutex guards the handle maps,
 * the recording switch and both logs, and it is released before the desktop is asked to open
 * anything. Recording starts off, so record() must come before the requests a caller wants to read
 * back.
 */
#include "platform/sim/SimWorkspace.h"

#include <algorithm>
#include <cctype>

#include "core/Text.h"

namespace tamsel::sim {

namespace {

// One process as NSRunningApplication shows it; reads go to the desktop each time.
class SimRunningApplication final : public platform::RunningApplication {
public:
    SimRunningApplication(SimDesktop& desktop, SimWorkspace& workspace, int32_t pid)
        : desktop_(desktop), workspace_(workspace), pid_(pid) {}

    int32_t processIdentifier() const override { return pid_; }
    std::optional<std::string> bundleIdentifier() const override { return read(&SimApp::bundleID); }
    std::optional<std::string> localizedName() const override { return read(&SimApp::name); }
    std::optional<std::string> bundlePath() const override { return read(&SimApp::bundlePath); }
    platform::ActivationPolicy activationPolicy() const override { return read(&SimApp::policy); }
    bool isActive() const override { return desktop_.frontmostPID() == pid_; }
    bool isHidden() const override { return read(&SimApp::hidden); }
    bool isTerminated() const override { return read(&SimApp::terminated); }
    std::optional<Date> launchDate() const override { return read(&SimApp::launchDate); }

    bool activate(platform::ApplicationActivationOptions options) override {
        // Logged before the desktop is asked, so the log holds the request whatever the answer is.
        workspace_.noteHandleRequest("activate " + std::to_string(pid_) + (options.activateAllWindows ? " allWindows" : ""));
        return desktop_.requestActivation(pid_, options.activateAllWindows, false);
    }
    bool hide() override {
        workspace_.noteHandleRequest("hide " + std::to_string(pid_));
        return desktop_.requestHide(pid_);
    }
    bool unhide() override {
        workspace_.noteHandleRequest("unhide " + std::to_string(pid_));
        // Checked here because the result below is a fixed true, not the desktop's answer. The
        // request is already in the log by then.
        if (read(&SimApp::terminated)) return false;
        desktop_.unhide(pid_);
        return true;
    }
    bool terminate() override {
        workspace_.noteHandleRequest("terminate " + std::to_string(pid_));
        return desktop_.requestTerminate(pid_, false);
    }
    bool forceTerminate() override {
        workspace_.noteHandleRequest("forceTerminate " + std::to_string(pid_));
        // The true flag is all that sets this apart from terminate().
        return desktop_.requestTerminate(pid_, true);
    }

private:
    // One field of the process, read in place: the whole record is not copied for it. A
    // process the desktop forgot reads as ended.
    template <typename Field>
    Field read(Field SimApp::*field) const {
        // The guard must live until the field has been copied out, because appLocked() gives a
        // pointer into the desktop's own record. For a forgotten pid a default record answers,
        // with only its pid and terminated set, so the other fields read as their defaults.
        auto guard = desktop_.lock();
        if (const SimApp* a = desktop_.appLocked(pid_)) return a->*field;
        SimApp gone;
        gone.pid = pid_;
        gone.terminated = true;
        return gone.*field;
    }

    SimDesktop& desktop_;
    SimWorkspace& workspace_;
    int32_t pid_;
};

// The Dock's process while it runs: a system agent the program only reads.
class SimDockApplication final : public platform::RunningApplication {
public:
    SimDockApplication(SimDesktop& desktop, int32_t pid) : desktop_(desktop), pid_(pid) {}

    int32_t processIdentifier() const override { return pid_; }
    std::optional<std::string> bundleIdentifier() const override { return std::string(SimWorkspace::dockBundleID); }
    std::optional<std::string> localizedName() const override { return std::string("Dock"); }
    std::optional<std::string> bundlePath() const override { return std::string(SimWorkspace::dockPath); }
    platform::ActivationPolicy activationPolicy() const override { return platform::ActivationPolicy::accessory; }
    bool isActive() const override { return false; }
    bool isHidden() const override { return false; }
    // A Dock that stopped, or came back under another pid, makes this handle read as ended: an
    // empty optional is unequal to every pid.
    bool isTerminated() const override { return desktop_.dockPID() != pid_; }
    std::optional<Date> launchDate() const override { return std::nullopt; }
    bool activate(platform::ApplicationActivationOptions) override { return false; }
    bool hide() override { return false; }
    bool unhide() override { return false; }
    bool terminate() override { return false; }
    bool forceTerminate() override { return false; }

private:
    SimDesktop& desktop_;
    int32_t pid_;
};

std::string scheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        // The cast is needed because isalnum is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return Text::lowercased(url.substr(0, colon));
}

}  // namespace

SimWorkspace::SimWorkspace(SimDesktop& desktop) : desktop_(desktop) {}

std::shared_ptr<platform::RunningApplication> SimWorkspace::handle(int32_t pid) const {
    std::lock_guard lock(mutex_);
    return handleLocked(pid);
}

// The first call for a pid fills the empty slot that operator[] adds; later calls return the same
// object. The reference points into the map, so callers copy it before they let go of the mutex.
const std::shared_ptr<platform::RunningApplication>& SimWorkspace::handleLocked(int32_t pid) const {
    auto& kept = handles_[pid];
    // Lookups are const, but the handle later writes to the request log, so it needs a mutable
    // workspace.
    if (!kept) kept = std::make_shared<SimRunningApplication>(desktop_, const_cast<SimWorkspace&>(*this), pid);
    return kept;
}

std::shared_ptr<platform::RunningApplication> SimWorkspace::dockHandle(int32_t pid) const {
    std::lock_guard lock(mutex_);
    auto& kept = dockHandles_[pid];
    if (!kept) kept = std::make_shared<SimDockApplication>(desktop_, pid);
    return kept;
}

std::vector<std::shared_ptr<platform::RunningApplication>> SimWorkspace::runningApplications() const {
    std::vector<std::shared_ptr<platform::RunningApplication>> result;
    // Only the process ids are taken from the desktop: its records are not copied, and its lock
    // is let go before the handles are looked up.
    std::vector<int32_t> pids;
    desktop_.forEachApp([&pids](const SimApp& a) { pids.push_back(a.pid); });
    result.reserve(pids.size() + 1);
    // The Dock started before any application.
    if (const auto dock = desktop_.dockPID()) result.push_back(dockHandle(*dock));
    // Taken only after dockHandle(), which locks the same non-recursive mutex itself. The loop
    // calls handleLocked() instead of handle() for the same reason.
    std::lock_guard lock(mutex_);
    for (const int32_t pid : pids) result.push_back(handleLocked(pid));
    return result;
}

std::shared_ptr<platform::RunningApplication> SimWorkspace::frontmostApplication() const {
    // A pid of 0 means that no application is in front.
    const int32_t pid = desktop_.frontmostPID();
    return pid ? handle(pid) : nullptr;
}

std::shared_ptr<platform::RunningApplication> SimWorkspace::runningApplication(int32_t pid) const {
    if (desktop_.dockPID() == pid) return dockHandle(pid);
    bool known = false;
    {
        // The desktop's lock ends with this scope, so it is not held while handle() takes the
        // workspace's mutex.
        auto guard = desktop_.lock();
        known = desktop_.appLocked(pid) != nullptr;
    }
    return known ? handle(pid) : nullptr;
}

std::optional<std::string> SimWorkspace::urlForApplication(const std::string& bundleIdentifier) const {
    if (const auto app = desktop_.installedApp(bundleIdentifier)) return app->path;
    return std::nullopt;
}

std::optional<std::string> SimWorkspace::urlForApplicationToOpen(const std::string& url) const {
    const std::string s = scheme(url);
    if (s == "http" || s == "https") {
        const auto browser = desktop_.defaultBrowser();
        // Gives nothing when no default browser is set, and also when the one set is not
        // installed.
        return browser ? urlForApplication(*browser) : std::nullopt;
    }
    std::string path;
    if (s == "file") path = Text::percentDecode(url.substr(url.starts_with("file://") ? 7 : 5));
    else if (s.empty() && url.starts_with("/")) path = url;
    else return std::nullopt;
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path becomes the
    // name.
    const auto name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // A dot at the start does not begin an extension: ".profile" gives nothing, while "a.tar.GZ"
    // is looked up as "gz".
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string extension = Text::lowercased(name.substr(dot + 1));
    std::optional<std::string> viewer;
    for (const auto& app : desktop_.installed())
        for (const auto& type : app.documentTypes) {
            if (std::find(type.extensions.begin(), type.extensions.end(), extension) == type.extensions.end()) continue;
            // An editor ends the search at once, while a viewer is only remembered and the first
            // one is kept. Viewer A followed by editor B gives B; viewers A and C alone give A.
            if (type.role == "Editor") return app.path;
            if (!viewer && type.role == "Viewer") viewer = app.path;
        }
    return viewer;
}

void SimWorkspace::openApplication(const std::string& path, const platform::OpenConfiguration& configuration,
                                   platform::OpenCompletion completion) {
    {
        // This scope frees the mutex before the desktop is called. The completion goes through
        // handle(), which locks it again and would deadlock if the desktop answered within the
        // call.
        std::lock_guard lock(mutex_);
        if (recording_) requests_.push_back({Request::Kind::application, path, {}, configuration});
    }
    desktop_.openApplication(path, configuration,
                             [this, completion = std::move(completion)](int32_t pid, std::optional<std::string> error) {
                                 // A pid of 0 reaches the caller as a null handle, with the error
                                 // passed along. The callback uses this workspace, so the
                                 // workspace must outlive any open still waiting.
                                 if (completion) completion(pid ? handle(pid) : nullptr, std::move(error));
                             });
}

void SimWorkspace::open(const std::vector<std::string>& urls, const std::string& applicationPath,
                        const platform::OpenConfiguration& configuration, platform::OpenCompletion completion) {
    {
        std::lock_guard lock(mutex_);
        if (recording_) requests_.push_back({Request::Kind::documents, applicationPath, urls, configuration});
    }
    // The desktop gets only the application and the configuration; the documents are kept in the
    // recorded request alone.
    desktop_.openApplication(applicationPath, configuration,
                             [this, completion = std::move(completion)](int32_t pid, std::optional<std::string> error) {
                                 if (completion) completion(pid ? handle(pid) : nullptr, std::move(error));
                             });
}

bool SimWorkspace::openURL(const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        if (recording_) requests_.push_back({Request::Kind::url, {}, {url}, {}});
    }
    // Nothing is launched here; the result only says whether the address could be opened. A web
    // address needs an installed default browser, while any other scheme or an absolute path is
    // accepted: "mailto:a" gives true, "notes.txt" false.
    const std::string s = scheme(url);
    if (s == "http" || s == "https") return urlForApplicationToOpen(url).has_value();
    return !s.empty() || url.starts_with("/");
}

void SimWorkspace::activateFileViewerSelecting(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    if (recording_) requests_.push_back({Request::Kind::reveal, {}, paths, {}});
}

// Switching recording off stops new entries but keeps those already collected.
void SimWorkspace::record(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

std::vector<SimWorkspace::Request> SimWorkspace::requests() const {
    // The list is copied under the lock, so the caller can read it while other threads add
    // requests.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> SimWorkspace::handleRequests() const {
    std::lock_guard lock(mutex_);
    return handleRequests_;
}

void SimWorkspace::noteHandleRequest(std::string request) {
    std::lock_guard lock(mutex_);
    if (recording_) handleRequests_.push_back(std::move(request));
}

}  // namespace tamsel::sim
