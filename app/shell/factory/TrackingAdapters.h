/*
 * Forwards the coordinator's calls to the tracking services, almost without logic of its own.
 * Calls go down directly, while reports come back through callbacks that the constructors install
 * in the service. Adapters that borrow a service hold a reference, and those that also install
 * callbacks keep an `alive_` token, because the service can fire after they are gone. Adapters
 * that own their service hold it as a member and need no token. Where a constructor captures
 * `this`, the adapter has to stay at the address where it was built.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/TrackingSeam.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/AppCatalog.h"
#include "app/tracking/FullScreenWatcher.h"
#include "app/tracking/JumpListService.h"
#include "app/tracking/PreviewService.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowFitter.h"
#include "app/tracking/WindowRegistry.h"

namespace tamsel {

// The built tracking services behind the coordinator's interfaces. An adapter over a shared
// service (permission, registry, actions) lends it and passes its reports on only while the
// adapter lives; an adapter over a service nobody else uses owns it.

class PermissionAdapter final : public AccessibilityPermissionSeam {
public:
    // Installs the callback and the trust observer at once, so reports can arrive before polling
    // is started through this adapter.
    explicit PermissionAdapter(AccessibilityPermission& service);
    // Reads the service's present value at each call; the adapter keeps no copy that could fall
    // behind.
    bool isTrusted() const override { return service_.isTrusted.get(); }
    void startPolling() override { service_.startPolling(); }
    void stopPolling() override;
    void refresh() override { service_.refresh(); }

private:
    // Borrowed, and has to outlive the adapter, as each call goes through it.
    AccessibilityPermission& service_;
    // Ties the trust observer to the adapter, which is why that observer does without the token.
    Signal<const bool&>::ScopedConnection trustObserver_;
    // Only its lifetime matters; the number is never read. The adapter holds the one strong
    // reference and the callbacks hold weak ones, so they expire when the adapter is destroyed. A
    // strong copy in a callback would keep the callback running on a dead adapter.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class WindowRegistryAdapter final : public WindowRegistrySeam {
public:
    // Replaces the callbacks and questions that an earlier adapter left in the registry.
    explicit WindowRegistryAdapter(WindowRegistry& service);
    void start(const std::vector<int32_t>& pids) override { service_.start(pids); }
    // Stops the shared registry itself, so whatever else reads it is affected as well. Destroying
    // the adapter does not do this.
    void stop() override { service_.stop(); }
    bool isRunning() const override { return service_.isRunning(); }
    bool hasLoaded() const override { return service_.hasLoaded(); }
    void track(const std::vector<int32_t>& pids) override { service_.track(pids); }
    void scheduleRefresh(const std::vector<int32_t>& pids) override { service_.scheduleRefresh(pids); }
    // Hands on a reference and not a copy; a caller that needs the windows as they are now, across
    // later updates, has to copy them.
    const std::map<int32_t, std::vector<LiveWindow>>& windowsByPID() const override { return service_.windowsByPID(); }
    // The identifier is a view, so the text behind it has to stay valid at least for the length of
    // the call.
    void setDisplayID(int32_t pid, size_t index, std::optional<std::string_view> displayID) override {
        service_.setDisplayID(pid, index, displayID);
    }
    const std::map<int32_t, int>& timeouts() const override { return service_.timeouts(); }
    std::optional<uint64_t> windowIDsRevision() const override { return service_.windowIDsRevision(); }

private:
    WindowRegistry& service_;
    // Expires with the adapter; from then on the registry's questions get false or none in place
    // of the owner's answer.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class WindowActionsAdapter final : public WindowActionsSeam {
public:
    // Launches by identifier are told to `recordLaunch` while the adapter lives.
    WindowActionsAdapter(WindowActions& service, std::function<void(const std::string&)> recordLaunch);
    bool activate(const std::string& windowID) override { return service_.activate(windowID); }
    void minimize(const std::string& windowID) override { service_.minimize(windowID); }
    // Passes the whole list on in one call and does not loop over the single form, so the service
    // sees the windows as one group.
    void minimize(const std::vector<std::string>& windowIDs) override { service_.minimize(windowIDs); }
    bool setFrame(const std::string& windowID, const Rect& frame) override { return service_.setFrame(windowID, frame); }
    void close(const std::string& windowID) override { service_.close(windowID); }
    void close(const std::vector<std::string>& windowIDs) override { service_.close(windowIDs); }
    // Takes the element itself, so the caller needs no window id here, unlike for `activate`.
    void focus(int32_t pid, const platform::AXUIElement& element) override { service_.focus(pid, element); }
    void activateApp(int32_t pid) override { service_.activateApp(pid); }
    void launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>& path,
                   bool newInstance) override {
        // Both optionals go on as they are; which of them to use, and what to do with neither, is
        // decided by the service.
        service_.launchApp(bundleID, path, newInstance);
    }
    bool forceQuit(int32_t pid) override { return service_.forceQuit(pid); }
    bool isRunning(int32_t pid) const override { return service_.isRunning(pid); }

private:
    WindowActions& service_;
    // Guards the launch recorder, which the shared actions keep after this adapter is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class FullScreenWatcherAdapter final : public FullScreenWatcherSeam {
public:
    FullScreenWatcherAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    // Returns the set by value, so a later evaluation does not change what the caller holds.
    std::set<std::string> coveredDisplayIDs() const override { return service_.coveredDisplayIDs; }
    void start() override { service_.start(); }
    void stop() override { service_.stop(); }
    void evaluate() override { service_.evaluate(); }

private:
    // Its callbacks point back at this adapter without a token, which works because the two are
    // destroyed together.
    FullScreenWatcher service_;
};

class WindowFitterAdapter final : public WindowFitterSeam {
public:
    WindowFitterAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    bool isEnabled() const override { return service_.isEnabled; }
    // Sets the flag and does nothing more; neither `reset` nor `schedule` is called from here.
    void setEnabled(bool on) override { service_.isEnabled = on; }
    void reset() override { service_.reset(); }
    void schedule(const std::string& windowID, const platform::AXUIElement& element, double delay) override {
        service_.schedule(windowID, element, delay);
    }

private:
    // Asks this adapter for the taskbar zones; with no `zones` function set it gets an empty list.
    WindowFitter service_;
};

class AppCatalogAdapter final : public AppCatalogSeam {
public:
    // Installs no callback in the catalog, so there is no token to keep, although the catalog is
    // shared.
    explicit AppCatalogAdapter(AppCatalog& service) : service_(service) {}
    void refresh(bool force) override { service_.refresh(force); }

private:
    AppCatalog& service_;
};

class JumpListServiceAdapter final : public JumpListServiceSeam {
public:
    // Builds a service of its own, so two adapters do not share one object.
    JumpListServiceAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
        : service_(platform, diagnostics) {}
    void save() override { service_.save(); }
    void noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override {
        service_.noteOpenDocuments(documents);
    }
    void startQuery(const std::string& bundleID, const std::optional<std::string>& appPath) override {
        service_.startQuery(bundleID, appPath);
    }
    JumpList::Lists recentFiles(const std::string& bundleID, int limit) const override {
        return service_.recentFiles(bundleID, limit);
    }
    void open(const std::string& path, const std::string& bundleID, const std::optional<std::string>& appPath) override {
        service_.open(path, bundleID, appPath);
    }
    void pinFilesWithPanel(const std::string& bundleID, const std::string& appName) override {
        service_.pinFilesWithPanel(bundleID, appName);
    }
    // The adapter adds no save of its own to a change; `scheduleSave` and `save` are separate
    // calls. The function gets the data by reference and edits it in place.
    void changeData(const std::function<void(JumpListData&)>& change) override { service_.changeData(change); }
    void scheduleSave() override { service_.scheduleSave(); }

private:
    JumpListService service_;
};

class PreviewServiceAdapter final : public PreviewServiceSeam {
public:
    PreviewServiceAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                          const ScreenCaptureAccess& access)
        : service_(platform, diagnostics, access) {}
    // The completion is moved on to the service, and the adapter keeps nothing about the request.
    void thumbnails(const std::vector<WindowRecord>& records,
                    std::function<void(PreviewService::Images)> completion) override {
        service_.thumbnails(records, std::move(completion));
    }
    void refreshThumbnail(const WindowRecord& record) override { service_.refreshThumbnail(record); }
    void prune(const std::set<std::string>& ids) override { service_.prune(ids); }
    uint64_t storedImages() const override { return service_.storedImages(); }
    // Bears another name than the `clear` it calls on the service.
    void clearCaches() override { service_.clear(); }

private:
    PreviewService service_;
};

class QuickLookPanelAdapter final : public QuickLookPanelSeam {
public:
    // Keeps its own `Platform` value, so the argument need not outlive the constructor.
    explicit QuickLookPanelAdapter(const platform::Platform& platform) : platform_(platform) {}
    // Looks afresh at each call and remembers no panel, so the answer can go from a panel to none
    // between two calls. Only the reader is kept from call to call.
    std::optional<QuickLookPanel> current() override { return QuickLookPanel::current(platform_, reader_); }

private:
    platform::Platform platform_;
    platform::WindowListReader reader_;
};

}  // namespace tamsel
