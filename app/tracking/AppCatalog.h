#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Date.h"
#include "core/Signal.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

// One installed application of the catalogue.
struct AppEntry {
    std::string url;  // the bundle's path, as the folder listing gave it
    std::optional<std::string> bundleID;
    std::string name;      // the display name, without a trailing ".app"
    std::string fileName;  // the bundle's file name without its extension

    const std::string& id() const { return url; }
    // The text a search matches first, and its further keywords.
    std::pair<std::string, std::vector<std::string>> searchTexts() const { return {name, {fileName}}; }
    // 3 per launch of the application, at most 30; 0 without a bundle id.
    int launchBoost(const std::map<std::string, int64_t>& launchCounts) const;

    size_t hash() const;
    friend bool operator==(const AppEntry&, const AppEntry&) = default;
};

// The installed applications that the Start menu and the search offer: the bundles in the
// system's and the user's application folders, plus the Finder, sorted by name as the Finder
// sorts. A refresh rescans off the main thread, at most once a minute unless forced and never
// while a scan runs. The coordinator owns the one catalogue. Main thread.
class AppCatalog {
public:
    static constexpr double minimumInterval = 60.0;
    static constexpr const char* finderPath = "/System/Library/CoreServices/Finder.app";

    explicit AppCatalog(const platform::Platform& platform);
    ~AppCatalog();
    AppCatalog(const AppCatalog&) = delete;
    AppCatalog& operator=(const AppCatalog&) = delete;

    const std::vector<AppEntry>& apps() const { return apps_; }
    // Fires after every publication of `apps`.
    Signal<const std::vector<AppEntry>&> appsChanged;
    std::optional<Date> scannedAt() const { return scannedAt_; }
    bool isScanning() const { return isScanning_; }

    // Starts a scan unless one runs or, without `force`, the last one is under 60 s old.
    // Returns at once; the list arrives later.
    void refresh(bool force = false);
    // The listed entry with that bundle id, else one built for where the workspace says the
    // application is (not added to the list).
    std::optional<AppEntry> entry(const std::string& bundleID) const;

    // The unsorted entries of the bundles in the scanned folders. Any thread.
    static std::vector<AppEntry> scan(const platform::FileSystem& files);
    static AppEntry makeEntry(const platform::FileSystem& files, const std::string& url);
    // Ascending by name in the Finder's order (case-insensitive, digit runs as numbers); stable.
    static void sortByName(std::vector<AppEntry>& entries);

private:
    platform::Platform platform_;
    std::vector<AppEntry> apps_;
    std::optional<Date> scannedAt_;
    bool isScanning_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the scan
};

}  // namespace tamsel
