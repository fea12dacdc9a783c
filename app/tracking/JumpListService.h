#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Date.h"
#include "core/JumpList.h"
#include "core/JumpListData.h"
#include "core/Signal.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Spotlight.h"

namespace tamsel {

// The jump lists of all applications: the files the user pinned, the documents seen open in
// an application's windows or opened from its list, and the documents of its types that
// Spotlight finds used in the last 30 days in the home folder. The user-made part is kept in
// "jumplists.json". One per process, owned by the coordinator. Main thread.
class JumpListService {
public:
    static constexpr const char* fileName = "jumplists.json";
    static constexpr double saveDelay = 2.0;
    static constexpr double freshFor = 300.0;        // a collection is reused this long
    static constexpr size_t maxRunningQueries = 2;
    static constexpr double queryTimeout = 5.0;
    static constexpr double lookBack = 30 * 86400.0;  // documents used this recently
    static constexpr size_t maxContentTypes = 40;
    static constexpr size_t maxExamined = 120;
    static constexpr size_t maxFound = 30;

    // What the last query of an application found, and when it was collected.
    struct Found {
        Date date;
        std::vector<JumpListFile> files;
    };

    // Loads "jumplists.json"; a missing or unusable file gives empty data (an unusable one is
    // set aside first).
    JumpListService(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~JumpListService();
    JumpListService(const JumpListService&) = delete;
    JumpListService& operator=(const JumpListService&) = delete;

    // Fires after every change of `data()` and every collection of a query.
    Signal<> changed;

    const JumpListData& data() const { return data_; }
    // Applies a change to the data (the menu's pin, unpin, remove and clear actions); the
    // caller then saves at once or schedules the save.
    void changeData(const std::function<void(JumpListData&)>& change);
    // Saves 2.0 s after the last of a burst of changes.
    void scheduleSave();
    // Writes "jumplists.json" now, cancelling a scheduled save.
    void save();
    Debouncer saveDebounce;

    // The documents of the windows now open, as (bundle id, path) pairs: each one not open at
    // the previous report is recorded as used now.
    void noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents);

    // Starts the application's Spotlight query unless a collection younger than 300 s exists,
    // its query runs, or two queries run already. Its result arrives through `changed`.
    void startQuery(const std::string& bundleID, const std::optional<std::string>& appPath);

    // The pinned and the recent entries (at most `limit`) of the application's jump list.
    JumpList::Lists recentFiles(const std::string& bundleID, int limit) const;

    // Opens the file with the application (activating it) and records the use; a missing
    // file only beeps.
    void open(const std::string& path, const std::string& bundleID, const std::optional<std::string>& appPath);

    // Lets the user choose files and folders to pin in an open panel; saves at once.
    void pinFilesWithPanel(const std::string& bundleID, const std::string& appName);

    const std::map<std::string, Found>& found() const { return found_; }
    size_t runningQueryCount() const { return queries_.size(); }

private:
    void collectResults(const std::string& bundleID);
    bool isDefaultApp(const std::string& bundleID, const std::string& path);
    std::optional<std::string> applicationURL(const std::string& bundleID, const std::optional<std::string>& appPath) const;
    std::vector<std::string> documentContentTypes(const std::string& appURL, const std::string& bundleID);
    void dataDidChange(bool scheduleSaving);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    JumpListData data_;
    std::map<std::string, Found> found_;
    std::map<std::string, std::shared_ptr<platform::MetadataQuery>> queries_;
    std::map<std::string, platform::ObserverToken> queryObservers_;
    std::map<std::string, std::vector<std::string>> contentTypes_;
    std::map<std::string, std::string> defaultApps_;
    std::set<std::string> openDocuments_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
