#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tracking/LiveWindow.h"
#include "app/tracking/PreviewService.h"
#include "app/tracking/QuickLookPanel.h"
#include "app/tracking/TaskbarZone.h"
#include "core/DisplayArea.h"
#include "core/JumpList.h"
#include "core/JumpListData.h"
#include "core/Signal.h"
#include "core/TaskbarEnums.h"
#include "platform/Accessibility.h"

namespace tamsel {

// How the coordinator reaches the window and app tracking services it holds through an
// interface. The built services stand behind adapters (app/shell/factory/TrackingAdapters.h);
// the inert stand-ins below do no tracking.

// The accessibility trust state and its poll.
class AccessibilityPermissionSeam {
public:
    virtual ~AccessibilityPermissionSeam() = default;
    // Told the new state after it changed.
    std::function<void(bool)> onChange;
    virtual bool isTrusted() const = 0;
    virtual void startPolling() = 0;
    virtual void stopPolling() = 0;
    // Reads the trust state again now; a change is published and reported as the poll does.
    virtual void refresh() {}
    // Fires with the new state whenever the published trust state changes; views observe it.
    Signal<bool> trustChanged;
};

// The tracked windows of the running applications.
class WindowRegistrySeam {
public:
    virtual ~WindowRegistrySeam() = default;
    std::function<void()> onChange;
    std::function<void(int32_t pid, const platform::AXUIElement& window)> onWindowGeometryEvent;
    std::function<bool(int32_t pid)> isAppHidden;
    std::function<std::optional<int32_t>()> frontmostPID;
    virtual void start(const std::vector<int32_t>& pids) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // A first full read finished since the last start.
    virtual bool hasLoaded() const = 0;
    // Follows exactly these processes.
    virtual void track(const std::vector<int32_t>& pids) = 0;
    // Reads the processes again within 0.12 s.
    virtual void scheduleRefresh(const std::vector<int32_t>& pids) = 0;
    // The windows of each process, in the order of the last read; see `LiveWindow::revision`.
    virtual const std::map<int32_t, std::vector<LiveWindow>>& windowsByPID() const = 0;
    // Writes the display of the window at `index` of the process's windows into its record.
    virtual void setDisplayID(int32_t pid, size_t index, std::optional<std::string_view> displayID) = 0;
    // How many reads of each process timed out in a row.
    virtual const std::map<int32_t, int>& timeouts() const = 0;
    // Changes whenever the ids of any window may have changed; none when not told.
    virtual std::optional<uint64_t> windowIDsRevision() const { return std::nullopt; }

    // Reads of `windowsByPID`; `forEachWindow` visits every window in its order, copying none.
    template <class Visit>
    void forEachWindow(Visit&& visit) const {
        for (const auto& [pid, windows] : windowsByPID())
            for (const LiveWindow& window : windows) visit(window);
    }
    std::vector<LiveWindow> allWindows() const;
    std::vector<WindowRecord> records(bool currentSpaceOnly) const;
    std::optional<LiveWindow> window(const std::string& id) const;
    std::optional<std::string> windowID(int32_t pid, const platform::AXUIElement& element) const;
};

// Keeps windows clear of the taskbars.
class WindowFitterSeam {
public:
    virtual ~WindowFitterSeam() = default;
    std::function<std::vector<TaskbarZone>()> zones;
    // Fits are carried out only while enabled.
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    // Cancels every waiting fit and forgets every refusal.
    virtual void reset() = 0;
    virtual void schedule(const std::string& windowID, const platform::AXUIElement& element, double delay) = 0;
};

// Displays covered by a full-screen window.
class FullScreenWatcherSeam {
public:
    virtual ~FullScreenWatcherSeam() = default;
    std::function<void()> onChange;
    std::function<std::vector<DisplayArea>()> displays;
    std::function<std::set<std::string>()> alwaysHideFor;
    // Changes whenever `alwaysHideFor` may answer otherwise.
    std::function<std::optional<uint64_t>()> alwaysHideForRevision;
    virtual std::set<std::string> coveredDisplayIDs() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void evaluate() = 0;
};

// Window thumbnails.
class PreviewServiceSeam {
public:
    virtual ~PreviewServiceSeam() = default;
    // The images of the windows, fresh ones from the cache; `completion` may run within the call.
    virtual void thumbnails(const std::vector<WindowRecord>& records,
                            std::function<void(PreviewService::Images)> completion) = 0;
    // Captures one window again, whatever the cache holds.
    virtual void refreshThumbnail(const WindowRecord& record) = 0;
    // Forgets the windows not in `ids`.
    virtual void prune(const std::set<std::string>& ids) = 0;
    // Changes whenever an image was stored of a window the caches did not hold.
    virtual uint64_t storedImages() const { return 0; }
    // Empties the capture cache and the last images.
    virtual void clearCaches() = 0;
};

// Jump lists of recent and pinned documents.
class JumpListServiceSeam {
public:
    virtual ~JumpListServiceSeam() = default;
    // Writes the lists at once.
    virtual void save() = 0;
    // The documents of the open windows, as (bundle identifier, path) pairs.
    virtual void noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents) = 0;
    // Looks for the application's recent documents, unless a fresh or running query has them.
    virtual void startQuery(const std::string& bundleID, const std::optional<std::string>& appPath) = 0;
    // The pinned and the recent documents (at most `limit`) of the application.
    virtual JumpList::Lists recentFiles(const std::string&, int) const { return {}; }
    // Opens the document with the application at `appPath`.
    virtual void open(const std::string&, const std::string&, const std::optional<std::string>&) {}
    // Asks for files to pin in an open panel.
    virtual void pinFilesWithPanel(const std::string&, const std::string&) {}
    // Edits the lists; the caller saves at once or schedules the save.
    virtual void changeData(const std::function<void(JumpListData&)>&) {}
    virtual void scheduleSave() {}
    // Forgets the recent files of the application, or of every application with none, as of
    // `at`: one change of the data, which the caller then saves.
    virtual void clearRecent(const std::optional<std::string>& bundleID, Date at) {
        changeData([&](JumpListData& data) { data.clearRecent(bundleID, at); });
    }
};

// The installed-application catalogue.
class AppCatalogSeam {
public:
    virtual ~AppCatalogSeam() = default;
    virtual void refresh(bool force) = 0;
};

// Window and application actions.
class WindowActionsSeam {
public:
    virtual ~WindowActionsSeam() = default;
    // Restores, raises and focuses the window; false when it is not known.
    virtual bool activate(const std::string& windowID) = 0;
    virtual void minimize(const std::string& windowID) = 0;
    virtual void minimize(const std::vector<std::string>& windowIDs) = 0;
    // Moves and resizes the window (top-left origin); true when a write took.
    virtual bool setFrame(const std::string& windowID, const Rect& frame) = 0;
    // Presses the window's close button.
    virtual void close(const std::string& windowID) = 0;
    virtual void close(const std::vector<std::string>& windowIDs) {
        for (const auto& id : windowIDs) close(id);
    }
    // Makes the window the focused one of its application and the application frontmost.
    virtual void focus(int32_t, const platform::AXUIElement&) {}
    virtual void activateApp(int32_t pid) = 0;
    virtual void launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>& path,
                           bool newInstance) = 0;
    // True when the system accepted the forced termination; a refusal is logged and beeped.
    virtual bool forceQuit(int32_t pid) = 0;
    virtual bool isRunning(int32_t pid) const = 0;
};

// Finds the system Quick Look panel on screen.
class QuickLookPanelSeam {
public:
    virtual ~QuickLookPanelSeam() = default;
    virtual std::optional<QuickLookPanel> current() = 0;
};

}  // namespace tamsel
