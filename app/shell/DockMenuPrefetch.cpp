/*
 * Reads Dock menus in the background of hovering and stores them by application path. A hover
 * passes the checks, waits under a fresh token, takes a cover if it can, and reads on the reader's
 * queue; the answer then updates the cache or the failure time. Only the newest token's wait goes
 * on to read, and start times tell overlapping reads of one path apart. Callbacks are bound to
 * alive_, so they do not outlive the object.
 */
#include "app/shell/DockMenuPrefetch.h"

#include "app/shell/Weakly.h"
#include "app/shell/support/KeepAside.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Identifiers.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

namespace tamsel {

DockMenuPrefetch::DockMenuPrefetch(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                   ShellServices& services)
    : platform_(platform),
      diagnostics_(diagnostics),
      services_(services),
      dockPrefetchToken_(platform.identifiers->makeUuid()) {
    const auto stored = platform.defaults->standard().data(cacheKey);
    // A value of the wrong type and data that does not decode are flagged alike. Loading leaves
    // the stored value untouched; the flag makes the first save put it aside before writing over
    // it.
    if (stored.isWrongType()) storedUnreadable_ = true;
    if (stored.value) {
        if (auto cache = DockMenu::decodeCache(std::string(stored.value->begin(), stored.value->end())))
            dockItemCache_ = std::move(*cache);
        else
            storedUnreadable_ = true;
    }
    // Applications may have become private since the cache was stored, so their records are
    // dropped right after loading.
    settingsChanged();
}

// Both numbers count, so a new build under the same short version also changes the stamp. A bundle
// with short version 2.1 and no build gives "2.1/?".
std::string DockMenuPrefetch::versionStamp(const std::string& path) const {
    const auto info = platform_.files->bundleInfo(path);
    const auto shortVersion = info ? info->shortVersion() : std::nullopt;
    const auto build = info ? info->buildVersion() : std::nullopt;
    return shortVersion.value_or("?") + "/" + build.value_or("?");
}

// Privacy is set by bundle identifier while the cache is keyed by path, so the bundle is read to
// get from one to the other. A path without bundle information counts as not private.
bool DockMenuPrefetch::isPrivatePath(const std::string& path) const {
    const auto info = platform_.files->bundleInfo(path);
    return info && services_.store().settings().isPrivate(info->identifier());
}

void DockMenuPrefetch::settingsChanged() {
    const size_t before = dockItemCache_.size();
    std::erase_if(dockItemCache_, [this](const auto& record) { return isPrivatePath(record.first); });
    // Records are only ever removed here, so an equal size means nothing changed and the write can
    // be spared.
    if (dockItemCache_.size() != before) save();
}

// The stamp is computed anew at each call, so an updated application's old record is passed over
// though it is still stored. Age is not checked: a record older than freshFor is still returned,
// and only the prefetch treats it as due.
std::optional<DockCacheRecord> DockMenuPrefetch::cachedDockRecord(const std::string& path) const {
    const auto it = dockItemCache_.find(path);
    if (it == dockItemCache_.end() || it->second.version != versionStamp(path)) return std::nullopt;
    return it->second;
}

// The limit keeps a read that never answers from blocking its path for good; after 20 s another
// may start.
bool DockMenuPrefetch::isDockReadRunning(const std::string& path) const {
    const auto it = dockItemFetching_.find(path);
    return it != dockItemFetching_.end() && platform_.clock->now().timeIntervalSince(it->second) < dockFetchTimeout;
}

void DockMenuPrefetch::renewToken() { dockPrefetchToken_ = platform_.identifiers->makeUuid(); }

void DockMenuPrefetch::scheduleDockMenuPrefetch(const TaskbarItem& item) {
    const TaskbarSettings& settings = services_.store().settings();
    if (!settings.dockMenuItems || !services_.permission().isTrusted() || !item.isRunning || !item.appPath) return;
    // A private application's menu lists its windows and documents: it is never read.
    if (settings.isPrivate(item.bundleID)) return;
    const std::string& path = *item.appPath;
    const Date now = platform_.clock->now();
    if (const auto record = cachedDockRecord(path); record && now.timeIntervalSince(record->at) < freshFor) return;
    // After a failed read the path is left alone for 10 s, so repeated hovering does not retry at
    // once.
    if (const auto failed = dockItemFailedAt_.find(path);
        failed != dockItemFailedAt_.end() && now.timeIntervalSince(failed->second) < failureBackOff)
        return;
    services_.dockMenuReader().dockMenuTrackOwnMenus();
    // A new token makes every wait posted earlier stale, so moving quickly over several buttons
    // reads only the last one scheduled.
    renewToken();
    std::set<std::string> titles;
    for (const auto& window : item.windows)
        if (window.title && !window.title->empty()) titles.insert(*window.title);
    platform_.mainLoop->postAfter(prefetchDelay, weakly(alive_, [this, token = dockPrefetchToken_, path, titles] {
                                      prefetchDockMenu(token, path, titles);
                                  }));
}

// Runs when the wait is over and checks again what may have changed meanwhile: the token, an open
// menu of our own and a read already under way.
void DockMenuPrefetch::prefetchDockMenu(const Uuid& token, const std::string& path, const std::set<std::string>& titles) {
    if (token != dockPrefetchToken_) return;
    if (services_.dockMenuReader().dockMenuOwnMenuOpen()) {
        diagnostics_.warning("dock menu: prefetch skipped, a Tamsel menu is open");
        return;
    }
    if (isDockReadRunning(path)) {
        diagnostics_.warning("dock menu: prefetch skipped, a read is still running");
        return;
    }
    const Date start = platform_.clock->now();
    // Marked before the cover is asked for, so the path counts as being read while the cover is
    // still coming up.
    dockItemFetching_[path] = start;
    withCover(path, weakly(alive_, [this, path, start, titles](bool held) {
                  services_.dockMenuReader().dockMenuReadOnQueue(
                      path, titles,
                      weakly(alive_, [this, path, start, held](std::optional<std::vector<DockMenuEntry>> entries) {
                          // The held flag travels with the read, so the cover is released only if
                          // this read took it, and whether or not entries came back.
                          if (held) services_.dockMenuCover().release(coverLowerDelay);
                          finishRead(path, start, std::move(entries));
                      }));
              }));
}

void DockMenuPrefetch::finishRead(const std::string& path, Date start,
                                  std::optional<std::vector<DockMenuEntry>> entries) {
    // Only the read that set the mark clears it. If a read begun at 0 s answers at 26 s, after
    // another began at 25 s, the later mark stays.
    if (const auto it = dockItemFetching_.find(path); it != dockItemFetching_.end() && it->second == start)
        dockItemFetching_.erase(it);
    const Date now = platform_.clock->now();
    if (!entries) {
        dockItemFailedAt_[path] = now;
        return;
    }
    dockItemFailedAt_.erase(path);
    // A newer read stored while this one ran wins; a private application keeps nothing.
    if (const auto it = dockItemCache_.find(path); it != dockItemCache_.end() && it->second.at > start) return;
    // Asked again here because the application may have become private while its menu was being
    // read.
    if (isPrivatePath(path)) return;
    DockCacheRecord record;
    record.entries = std::move(*entries);
    record.at = now;
    record.version = versionStamp(path);
    dockItemCache_[path] = std::move(record);
    save();
}

// The callback gets true once the cover is up. Without capture permission or a tile frame it runs
// at once with false, so the work goes ahead uncovered.
void DockMenuPrefetch::withCover(const std::string& path, std::function<void(bool)> then) {
    if (services_.screenCapture().isScreenCaptureAllowed()) {
        if (const auto frame = services_.dockMenuReader().dockMenuTileFrame(path)) {
            services_.dockMenuCover().acquire(*frame, [then] { then(true); });
            return;
        }
    }
    then(false);
}

void DockMenuPrefetch::pressDockMenuItem(const std::string& appPath, const std::vector<std::string>& path,
                                         const std::string& title) {
    // The reader takes the full path with the item last: a path of "Recent" and the title "Notes"
    // become "Recent", "Notes".
    std::vector<std::string> titlePath = path;
    titlePath.push_back(title);
    withCover(appPath, weakly(alive_, [this, appPath, titlePath](bool held) {
                  const bool pressed = services_.dockMenuReader().dockMenuPress(appPath, titlePath);
                  if (held) services_.dockMenuCover().release(coverLowerDelay);
                  if (!pressed) platform_.beeper->beep();
              }));
}

void DockMenuPrefetch::save() {
    platform::UserDefaults& defaults = platform_.defaults->standard();
    // The unreadable value must be put aside before the set below replaces it. Clearing the flag
    // limits this to the first save, as later ones replace a value written here.
    if (storedUnreadable_) {
        KeepAside::defaultsValue(defaults, cacheKey, diagnostics_);
        storedUnreadable_ = false;
    }
    const std::string text = DockMenu::encodeCache(dockItemCache_);
    defaults.set(cacheKey, platform::PropertyValue::Data(text.begin(), text.end()));
}

}  // namespace tamsel
