#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/ShellServices.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Date.h"
#include "core/DockMenu.h"
#include "core/TaskbarItem.h"
#include "core/Uuid.h"
#include "platform/Platform.h"

namespace tamsel {

// Reads applications' Dock menus ahead, while the pointer rests on their buttons, and keeps
// them per bundle path under "dockMenu.cache.v2" for the buttons' menus; presses a cached item
// through the Dock. Private applications are never read and lose their record. Main thread.
class DockMenuPrefetch {
public:
    static constexpr const char* cacheKey = "dockMenu.cache.v2";
    static constexpr double prefetchDelay = 0.45;
    static constexpr double freshFor = 3600;
    static constexpr double failureBackOff = 10;
    static constexpr double dockFetchTimeout = 20;
    static constexpr double coverLowerDelay = 0.25;

    // Loads the stored cache (empty when it is missing or does not decode).
    DockMenuPrefetch(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services);
    DockMenuPrefetch(const DockMenuPrefetch&) = delete;
    DockMenuPrefetch& operator=(const DockMenuPrefetch&) = delete;

    // Starts a read of the item's Dock menu 0.45 s later, unless one is not wanted.
    void scheduleDockMenuPrefetch(const TaskbarItem& item);
    // Drops the waiting read: something other than an application button is hovered.
    void renewToken();
    // The record of the path, when it was read for the application's current version.
    std::optional<DockCacheRecord> cachedDockRecord(const std::string& path) const;
    // A read of the path began less than 20 s ago.
    bool isDockReadRunning(const std::string& path) const;
    // Presses the cached item at `path` + `title` through the Dock; beeps when it fails.
    void pressDockMenuItem(const std::string& appPath, const std::vector<std::string>& path, const std::string& title);
    // Forgets the records of applications that became private.
    void settingsChanged();

    // "<short version>/<build>", "?" for what is missing.
    std::string versionStamp(const std::string& path) const;
    const std::map<std::string, DockCacheRecord>& dockItemCache() const { return dockItemCache_; }
    const Uuid& dockPrefetchToken() const { return dockPrefetchToken_; }

private:
    void prefetchDockMenu(const Uuid& token, const std::string& path, const std::set<std::string>& titles);
    void finishRead(const std::string& path, Date start, std::optional<std::vector<DockMenuEntry>> entries);
    // Takes a cover hold over the path's tile when capture is allowed; `then(held)`.
    void withCover(const std::string& path, std::function<void(bool held)> then);
    bool isPrivatePath(const std::string& path) const;
    void save();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices& services_;
    std::map<std::string, DockCacheRecord> dockItemCache_;
    std::map<std::string, Date> dockItemFetching_;
    std::map<std::string, Date> dockItemFailedAt_;
    Uuid dockPrefetchToken_;
    bool storedUnreadable_ = false;
    // Waiting reads and their answers hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
