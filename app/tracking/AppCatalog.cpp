/*
 * Builds the list of installed applications by scanning a fixed set of folders on a background
 * queue and publishing the result on the main loop. `refresh` starts the scan; `scan` collects
 * bundle paths in a table and has `makeEntry` describe each one; the posted block then sorts,
 * stores and announces the list. The members change only on the main thread, while the background
 * step works through static functions and a file system pointer. Lookups by bundle id use the
 * stored list first and the workspace second.
 */
#include "app/tracking/AppCatalog.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "core/Hash.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

// Trailing slashes are dropped first, so "/Applications/Foo.app/" gives "Foo.app". The result
// points into the argument and is valid only as long as that text is.
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Bundle path by standardized path.
using Table = std::map<std::string, std::string>;

// Adds the bundles of one folder to the table. Keys are standardized paths, so a bundle reached by
// two routes is listed once, with the path found last. A folder that cannot be listed adds
// nothing.
void scanFolder(const platform::FileSystem& files, const std::string& folder, bool descend, Table& table,
                const std::vector<std::string>& roots) {
    const auto items = files.contents(folder);
    if (!items) return;
    for (const auto& item : *items) {
        const auto name = std::string_view(item.name);
        const auto dot = name.rfind('.');
        // The match is case-sensitive and looks at the name alone; a matching item is recorded and
        // not entered.
        if (dot != std::string_view::npos && name.substr(dot + 1) == "app") {
            table[files.standardizedPath(item.path)] = item.path;
        } else if (descend && item.isDirectory && !item.isPackage &&
                   std::find(roots.begin(), roots.end(), item.path) == roots.end()) {
            // Passing false stops the descent after one level. Folders that are roots themselves
            // are skipped above, since they get their own scan.
            scanFolder(files, item.path, false, table, roots);
        }
    }
}

}  // namespace

int AppEntry::launchBoost(const std::map<std::string, int64_t>& launchCounts) const {
    if (!bundleID || launchCounts.empty()) return 0;
    const auto it = launchCounts.find(*bundleID);
    const int64_t count = it == launchCounts.end() ? 0 : it->second;
    // Clamped before multiplying: 4 launches give 12, 25 give 30. The lower bound keeps the
    // product of a negative count within an int.
    return static_cast<int>(std::clamp<int64_t>(count, -(int64_t{1} << 28), 10) * 3);
}

size_t AppEntry::hash() const {
    size_t h = std::hash<std::string>{}(url);
    // Hashing the presence flag too keeps a missing id apart from an empty one.
    hashCombine(h, bundleID.has_value());
    if (bundleID) hashCombine(h, *bundleID);
    hashCombine(h, name);
    hashCombine(h, fileName);
    return h;
}

AppCatalog::AppCatalog(const platform::Platform& platform) : platform_(platform) {}

AppCatalog::~AppCatalog() { work_.end(); }

void AppCatalog::refresh(bool force) {
    if (isScanning_) return;
    // The interval runs from the last publication, not from the start of that scan; before the
    // first publication nothing holds a scan back.
    if (!force && scannedAt_ && platform_.clock->now().timeIntervalSince(*scannedAt_) < minimumInterval) return;
    isScanning_ = true;
    std::weak_ptr<int> alive = alive_;
    const platform::FileSystem* files = platform_.files;
    platform::RunLoop* mainLoop = platform_.mainLoop;
    work_.async(platform_.queues->global(platform::QualityOfService::utility), [this, alive, files, mainLoop] {
        // Shared, so that copying the posted closure does not copy the list.
        auto entries = std::make_shared<std::vector<AppEntry>>(scan(*files));
        mainLoop->post([this, alive, entries] {
            // Checked on the main loop, because the catalogue may be gone by the time the block
            // runs.
            if (alive.expired()) return;
            sortByName(*entries);
            apps_ = std::move(*entries);
            scannedAt_ = platform_.clock->now();
            // Cleared before the signal, so a listener that forces a refresh can start a new scan.
            isScanning_ = false;
            appsChanged.emit(apps_);
        });
    });
}

std::optional<AppEntry> AppCatalog::entry(const std::string& bundleID) const {
    // Entries without a bundle id never match, and the first by name wins among duplicates.
    for (const auto& app : apps_)
        if (app.bundleID == bundleID) return app;
    const auto url = platform_.workspace->urlForApplication(bundleID);
    if (!url) return std::nullopt;
    return makeEntry(*platform_.files, *url);
}

std::vector<AppEntry> AppCatalog::scan(const platform::FileSystem& files) {
    const std::string home = files.homeDirectory();
    // Only the two general folders are entered, one level deep.
    const std::vector<std::string> roots = {
        "/Applications",        "/Applications/Utilities", "/System/Applications", "/System/Applications/Utilities",
        home + "/Applications", "/System/Library/CoreServices/Applications",
    };
    Table table;
    if (files.exists(finderPath)) table[finderPath] = finderPath;
    // Indices 0 and 4 are "/Applications" and the user's own folder; reordering `roots` would
    // change which folders are entered.
    for (const auto& root : roots) scanFolder(files, root, root == roots[0] || root == roots[4], table, roots);
    std::vector<AppEntry> entries;
    entries.reserve(table.size());
    for (const auto& [key, url] : table) entries.push_back(makeEntry(files, url));
    return entries;
}

void AppCatalog::sortByName(std::vector<AppEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const AppEntry& a, const AppEntry& b) {
        return Text::localizedStandardCompare(a.name, b.name) < 0;
    });
}

AppEntry AppCatalog::makeEntry(const platform::FileSystem& files, const std::string& url) {
    AppEntry entry;
    entry.url = url;
    if (const auto bundle = files.bundleInfo(url)) entry.bundleID = bundle->identifier();
    entry.name = Text::withoutAppExtension(files.displayName(url));
    const auto file = lastComponent(url);
    const auto dot = file.rfind('.');
    // Only the last extension goes: "Foo.1.app" becomes "Foo.1", while a name whose only dot
    // leads, such as ".app", stays whole.
    entry.fileName = std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
    return entry;
}

}  // namespace tamsel
