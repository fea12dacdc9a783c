/*
 * Reads and presses the items of an application's Dock menu through the accessibility interface. A
 * read finds the application's tile, has it show its menu, waits until the menu stops growing,
 * copies the tree, closes the menu and then filters the entries by the titles of the application's
 * windows. Pressing takes the same way to an open menu, then walks down it by titles. Queued reads
 * run one after another on a serial queue, while their results and the log lines are posted to the
 * main loop. The flags for the program's own menus are shared between the two threads under a
 * lock, and the steps check for cancellation so that the destructor need not wait for a whole
 * read.
 */
#include "app/tray/DockMenuReader.h"

#include <cmath>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AXHelpers.h"
#include "core/Text.h"
#include "core/WindowTitle.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/FileSystem.h"
#include "platform/ProcessInfo.h"
#include "platform/RunLoop.h"
#include "platform/Sleeper.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel {

using platform::AXAttributeValue;
using platform::AXUIElement;

namespace {

constexpr const char* dockBundleIdentifier = "com.apple.dock";

// Rounds down and takes a negative span as zero: 0.0129 s gives "12".
std::string wholeMilliseconds(double seconds) {
    // A hair added so that 0.04 s read off two uptimes still counts 40.
    return std::to_string(static_cast<long long>(std::floor(std::max(0.0, seconds) * 1000 + 1e-6)));
}

// The path of a "file://" URL, without a trailing slash (a bundle is a folder).
std::string pathOfFileURL(const std::string& url) {
    std::string path = url.starts_with("file://") ? Text::percentDecode(url.substr(7)) : url;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

DockMenuReader::DockMenuReader(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {
    const auto bundleID = platform.processInfo->mainBundle().identifier().value_or("");
    // Serial, because two reads at once would open and close Dock menus under each other.
    dockMenuQueue_ = platform.queues->makeSerialQueue(bundleID + ".dockmenu", platform::QualityOfService::utility);
}

DockMenuReader::~DockMenuReader() {
    // Queued work uses `this`, so it is ended before the observers and the members go.
    work_.end();
    for (const auto token : observers_) platform_.notifications->removeObserver(token);
}

void DockMenuReader::dockMenuTrackOwnMenus() {
    {
        // The flag is set under the lock, so a second call adds no second pair of observers. The
        // block ends before they are added, since their handlers take the same lock.
        std::lock_guard lock(ownMenuLock_);
        if (ownMenuObserved_) return;
        ownMenuObserved_ = true;
    }
    // The handlers run on the main thread; the queue reads the values under the lock.
    std::weak_ptr<int> alive = alive_;
    observers_.push_back(platform_.notifications->addObserver(
        platform::NotificationName::menuDidBeginTracking, [this, alive](const platform::Notification&) {
            if (alive.expired()) return;
            const Date now = platform_.clock->now();
            std::lock_guard lock(ownMenuLock_);
            ownMenuOpen_ = true;
            ownMenuOpenedAt_ = now;
        }));
    observers_.push_back(platform_.notifications->addObserver(
        platform::NotificationName::menuDidEndTracking, [this, alive](const platform::Notification&) {
            if (alive.expired()) return;
            std::lock_guard lock(ownMenuLock_);
            ownMenuOpen_ = false;
        }));
}

// An open flag older than `ownMenuLimit` no longer counts, so an end notification that never comes
// cannot block the reads for good.
bool DockMenuReader::dockMenuOwnMenuOpen() const {
    const Date now = platform_.clock->now();
    std::lock_guard lock(ownMenuLock_);
    return ownMenuOpen_ && now.timeIntervalSince(ownMenuOpenedAt_) < ownMenuLimit;
}

// The completion runs on the main loop and receives no value when the menu could not be read.
// After cancellation it is not called at all.
void DockMenuReader::dockMenuReadOnQueue(const std::string& appPath, const std::set<std::string>& windowTitles,
                                         std::function<void(std::optional<std::vector<DockMenuEntry>>)> completion) {
    // Gone before the read ends, the reader waits for it: the read stops at its next step.
    work_.async(*dockMenuQueue_, [this, appPath, windowTitles, completion = std::move(completion)]() mutable {
        auto result = dockMenuRead(appPath, windowTitles);
        if (work_.cancelled()) return;
        platform_.mainLoop->post([result = std::move(result), completion = std::move(completion)]() mutable {
            completion(std::move(result));
        });
    });
}

std::optional<std::vector<DockMenuEntry>> DockMenuReader::dockMenuRead(const std::string& appPath,
                                                                       const std::set<std::string>& windowTitles) {
    const double start = platform_.clock->uptime();
    // Tested before the tile is touched: showing the Dock's menu would interfere with a menu the
    // user has open in this program.
    if (dockMenuOwnMenuOpen()) {
        dockMenuLog("dock menu: not read, a Tamsel menu is open", true);
        return std::nullopt;
    }
    const AXUIElement menu = dockMenuShowMenu(appPath);
    if (!menu) return std::nullopt;
    const std::vector<DockMenuEntry> entries = dockMenuReadTree(menu);
    // Closed as soon as the tree is copied, so that the menu is not on screen during the slower
    // search for window titles. It comes before the cancellation test, so a stopped read closes
    // its menu too.
    dockMenuDismiss(menu);
    if (work_.cancelled()) return std::nullopt;
    // The caller knows no windows of an application its window registry has not read yet.
    KnownWindows known = applicationWindows(appPath);
    if (work_.cancelled()) return std::nullopt;
    known.titles.insert(windowTitles.begin(), windowTitles.end());
    // The last argument is true when the application has windows but neither the caller nor the
    // search gave a title for any of them. A normal-level window without a name, with no title
    // from elsewhere, is such a case.
    std::vector<DockMenuEntry> result =
        DockMenu::keptEntries(entries, known.titles, known.any && known.titles.empty());
    dockMenuLog("dock menu: " + std::to_string(entries.size()) + " read, " + std::to_string(result.size()) + " kept, " +
                    wholeMilliseconds(platform_.clock->uptime() - start) + " ms",
                false);
    return result;
}

// Gathers titles from two sources, the window server's list and the application itself, as either
// may lack some. `any` records that a window exists even when its title cannot be read. A
// cancelled search returns what it has so far, which `dockMenuRead` then throws away.
DockMenuReader::KnownWindows DockMenuReader::applicationWindows(const std::string& appPath) {
    KnownWindows known;
    // Several processes may run from the same bundle, so the windows of each are gathered.
    std::set<int32_t> pids;
    for (const auto& app : platform_.workspace->runningApplications())
        if (!app->isTerminated() && app->bundlePath() == appPath) pids.insert(app->processIdentifier());
    if (pids.empty()) return known;
    // Every window, as the Dock lists minimized ones and those of other Spaces too.
    const auto list =
        platform_.windowServer->copySharedWindowInfo(platform::WindowListOption::all, platform::nullWindowID);
    // Only the owner is asked of the other applications' windows: `readWindowListEntry` reads and
    // cuts every key of each, twenty times the cost of the whole read at 5,000 windows.
    const platform::PropertyValue::Array noWindows;
    const std::string ownerKey = platform::WindowKey::ownerPID, nameKey = platform::WindowKey::name,
                      layerKey = platform::WindowKey::layer;
    for (const auto& value : list ? *list : noWindows) {
        const auto* entry = value.get<platform::PropertyValue::Dictionary>();
        if (!entry) continue;
        const auto owner = entry->find(ownerKey);
        const auto pid = owner == entry->end() ? std::nullopt : owner->second.asInteger();
        if (!pid || !pids.contains(*pid)) continue;
        const auto layer = entry->find(layerKey);
        // A window at another level, such as a panel, does not set `any`, though its title is
        // still collected below.
        if (layer != entry->end() && layer->second.asInteger() == platform::WindowLevel::normal) known.any = true;
        const auto name = entry->find(nameKey);
        const auto* title = name == entry->end() ? nullptr : name->second.get<std::string>();
        // Cut before it is copied: a page may make a title millions of characters long.
        if (title && !title->empty()) known.titles.insert(WindowTitle::bounded(*title));
    }
    // The application names its windows itself when it answers; only its own processes are asked.
    platform::Accessibility& ax = *platform_.accessibility;
    for (const int32_t pid : pids) {
        if (work_.cancelled()) return known;
        const AXUIElement application = ax.createApplication(pid);
        // Without a time limit an application that hangs would hold up the queue, and with it the
        // later reads.
        ax.setMessagingTimeout(application, messagingTimeout);
        for (const AXUIElement& window : axElements(ax, application, "AXWindows").first) {
            // Set before the title is asked for, so a window that does not answer still counts.
            known.any = true;
            if (work_.cancelled()) return known;
            ax.setMessagingTimeout(window, messagingTimeout);
            auto title = axTitle(ax, window, "AXTitle");
            if (title && !title->empty()) known.titles.insert(std::move(*title));
        }
    }
    return known;
}

// The Dock's children are lists and their children the items. An item whose URL leads to the
// application's path wins at once; the first item with a matching title is merely remembered and
// used if no URL matches. An empty element means that nothing was found, and `looked` tells the
// log how many items were tried.
DockMenuReader::Tile DockMenuReader::dockMenuFindTile(const std::string& appPath) {
    Tile tile;
    platform::Accessibility& ax = *platform_.accessibility;
    const AXUIElement dockElement = axApplication(ax, *platform_.workspace, dockBundleIdentifier, messagingTimeout);
    if (!dockElement) return tile;
    const std::string targetPath = platform_.files->resolvingSymlinks(appPath);
    // Only a trailing ".app" goes from the name, so a name with ".app" inside still matches.
    const std::string targetName = Text::withoutAppExtension(platform_.files->displayName(appPath));
    AXUIElement candidate;
    for (const auto& list : children(dockElement))
        for (const auto& item : children(list)) {
            if (work_.cancelled()) return {};
            ++tile.looked;
            const auto url = ax.copyAttributeValue(item, "AXURL");
            if (url.ok() && url.value.urlValue()) {
                // Symbolic links are resolved on both sides, so a bundle reached by two different
                // paths still matches.
                if (platform_.files->resolvingSymlinks(pathOfFileURL(*url.value.urlValue())) == targetPath) {
                    tile.element = item;
                    return tile;
                }
            }
            if (!candidate && text(item, "AXTitle") == targetName) candidate = item;
        }
    tile.element = candidate;
    return tile;
}

// The result stays in accessibility coordinates, with y running down from the top of the main
// screen, which is what `DockMenuCover::placement` expects. It is empty when the tile is missing
// or either the position or the size cannot be read.
std::optional<Rect> DockMenuReader::dockMenuTileFrame(const std::string& appPath) {
    const Tile tile = dockMenuFindTile(appPath);
    if (!tile.element) return std::nullopt;
    platform::Accessibility& ax = *platform_.accessibility;
    const auto position = ax.copyAttributeValue(tile.element, "AXPosition");
    const auto size = ax.copyAttributeValue(tile.element, "AXSize");
    const auto point = position.ok() && position.value.axValue() ? position.value.axValue()->pointValue() : std::nullopt;
    const auto extent = size.ok() && size.value.axValue() ? size.value.axValue()->sizeValue() : std::nullopt;
    if (!point || !extent) return std::nullopt;
    return Rect(*point, *extent);
}

// The Dock fills its menu in steps, so the menu is returned once three polls in a row see the same
// number of items, at least one. Counts of 0, 5, 5, 5 return at the fourth poll; 5, 5, 7 start
// over with 7. The caller must dismiss the returned menu or press an item in it.
AXUIElement DockMenuReader::dockMenuShowMenu(const std::string& appPath) {
    const Tile tile = dockMenuFindTile(appPath);
    if (!tile.element) {
        dockMenuLog("dock menu: app not in the Dock (" + std::to_string(tile.looked) + " Dock items)", true);
        return {};
    }
    platform::Accessibility& ax = *platform_.accessibility;
    if (ax.performAction(tile.element, "AXShowMenu") != platform::AXError::success) {
        dockMenuLog("dock menu: AXShowMenu refused", true);
        return {};
    }
    const double shown = platform_.clock->uptime();
    // No real count is -1, so the first poll can never pass for a repeat.
    long lastCount = -1;
    bool steady = false;
    for (int poll = 0; poll < maxPolls; ++poll) {
        if (work_.cancelled()) {
            // Stopped while the menu comes: it is closed if it came.
            if (const AXUIElement menu = firstMenuChild(tile.element)) dockMenuDismiss(menu);
            return {};
        }
        // The menu is looked up afresh at each poll, since the element seen before may have been
        // replaced.
        if (const AXUIElement menu = firstMenuChild(tile.element)) {
            const auto count = static_cast<long>(children(menu).size());
            if (count >= 1 && count == lastCount) {
                if (steady) {
                    dockMenuLog("dock menu: shown after " + wholeMilliseconds(platform_.clock->uptime() - shown) + " ms",
                                false);
                    return menu;
                }
                steady = true;
            } else {
                steady = false;
                lastCount = count;
            }
        }
        // Sleeps on the calling thread, so the wait can last up to `maxPolls` intervals plus the
        // time of the accessibility calls.
        platform_.sleeper->sleep(pollInterval);
    }
    // When the polls run out, a menu that is there is still used, even if its count never settled.
    if (AXUIElement menu = firstMenuChild(tile.element)) return menu;
    dockMenuLog("dock menu: no menu appeared", true);
    return {};
}

// Calls itself through `dockMenuReadEntry` for submenus, so a tree of any depth is copied. A
// cancelled read leaves the list short; `dockMenuRead` discards it after closing the menu.
std::vector<DockMenuEntry> DockMenuReader::dockMenuReadTree(const AXUIElement& menu) {
    std::vector<DockMenuEntry> entries;
    for (const auto& item : children(menu)) {
        if (work_.cancelled()) break;
        entries.push_back(dockMenuReadEntry(item));
    }
    return entries;
}

DockMenuEntry DockMenuReader::dockMenuReadEntry(const AXUIElement& item) {
    DockMenuEntry entry;
    entry.title = text(item, "AXTitle").value_or("");
    const auto mark = text(item, "AXMenuItemMarkChar");
    // A mark attribute that is present but empty means no tick.
    entry.checked = mark && !mark->empty();
    const AXUIElement submenu = firstMenuChild(item);
    const auto enabled = platform_.accessibility->copyAttributeValue(item, "AXEnabled");
    // An item that does not report its state is taken as enabled.
    entry.enabled = enabled.ok() && enabled.value.boolValue() ? *enabled.value.boolValue() : true;
    if (submenu) entry.children = dockMenuReadTree(submenu);
    // A separator has no title of its own to be told by, so an item with neither a title nor a
    // submenu is taken for one.
    entry.isSeparator = entry.title.empty() && !submenu;
    return entry;
}

// If the menu refuses the cancel action, an Escape press and its release are posted as if typed.
// Both are needed, or the key would seem held down.
void DockMenuReader::dockMenuDismiss(const AXUIElement& menu) {
    if (platform_.accessibility->performAction(menu, "AXCancel") == platform::AXError::success) return;
    constexpr uint16_t escapeKey = 53;
    platform_.events->post(platform::EventTapLocation::hid, platform::Event::keyboard(escapeKey, true, 0));
    platform_.events->post(platform::EventTapLocation::hid, platform::Event::keyboard(escapeKey, false, 0));
}

// `titlePath` names one item per level. With {"Options", "Keep in Dock"} the first pass finds
// "Options" and steps into its submenu, and the second presses "Keep in Dock". Of items with the
// same title the first is taken. Titles are compared after `text` has bounded them, so the path
// should hold titles as a read returned them.
bool DockMenuReader::dockMenuPress(const std::string& appPath, const std::vector<std::string>& titlePath) {
    const AXUIElement menu = dockMenuShowMenu(appPath);
    if (!menu) return false;
    // Each failure after the menu has opened goes through here, so that the menu does not stay on
    // screen.
    const auto notFound = [&] {
        dockMenuDismiss(menu);
        dockMenuLog("dock menu: item not found when pressing", true);
        return false;
    };
    if (titlePath.empty()) return notFound();
    AXUIElement current = menu;
    for (size_t i = 0; i < titlePath.size(); ++i) {
        AXUIElement match;
        for (const auto& child : children(current))
            if (text(child, "AXTitle") == titlePath[i]) {
                match = child;
                break;
            }
        if (!match) return notFound();
        if (i + 1 == titlePath.size()) {
            // No dismissal follows a successful press, as choosing an item closes the menu by
            // itself.
            if (platform_.accessibility->performAction(match, "AXPress") == platform::AXError::success) return true;
            return notFound();
        }
        current = firstMenuChild(match);
        if (!current) return notFound();
    }
    return notFound();
}

// Called from the queue as well as from other threads, so the message is posted to the main loop.
// A message still waiting when the reader is gone is dropped, and the diagnostics are then not
// touched.
void DockMenuReader::dockMenuLog(std::string message, bool warning) {
    std::weak_ptr<int> alive = alive_;
    platform_.mainLoop->post([this, alive, message = std::move(message), warning]() mutable {
        if (alive.expired()) return;
        if (warning) diagnostics_.warning(std::move(message));
        else diagnostics_.info(std::move(message));
    });
}

// Accessibility puts a menu among the children of the tile or item that opens it, so the same
// search serves for tiles and submenus. An empty element means that there is none, or that it has
// not appeared yet.
AXUIElement DockMenuReader::firstMenuChild(const AXUIElement& element) {
    for (const auto& child : children(element))
        if (text(child, "AXRole") == "AXMenu") return child;
    return {};
}

// A failed call gives an empty list, the same as an element without children. That suits the
// polling in `dockMenuShowMenu`, which simply looks again.
std::vector<AXUIElement> DockMenuReader::children(const AXUIElement& element) {
    std::vector<AXUIElement> list;
    const auto value = platform_.accessibility->copyAttributeValue(element, "AXChildren");
    if (!value.ok() || !value.value.arrayValue()) return list;
    for (const auto& v : *value.value.arrayValue())
        if (v.elementValue()) list.push_back(*v.elementValue());
    return list;
}

// Gives no value when the call fails or the attribute is not text, which keeps an unreadable title
// apart from an empty one.
std::optional<std::string> DockMenuReader::text(const AXUIElement& element, const char* attribute) {
    const auto value = platform_.accessibility->copyAttributeValue(element, attribute);
    if (!value.ok() || !value.value.textValue()) return std::nullopt;
    // The Dock's items carry the application's window titles: kept as every title is, and
    // so compared with the titles of entries read before.
    return WindowTitle::bounded(*value.value.textValue());
}

}  // namespace tamsel
