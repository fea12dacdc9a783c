// The Dock's tiles and menus of the simulated desktop.

#include <algorithm>

#include "core/WindowTitle.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

namespace {

// Builds a simulated Dock from the desktop's app list and extra tiles, and runs one open menu at a
// time. Tiles are worked out on request, so they follow the current apps. A menu goes through
// showDockMenu, then revealDockMenuItems, then a press, cancel or escape; the items are fixed when
// it opens. Public calls take the lock themselves, while the helpers ending in Locked, and
// dockTileFrame, expect the caller to hold it.
SimDockMenuItem simDockEntry(std::string title) {
    SimDockMenuItem item;
    item.title = std::move(title);
    return item;
}

}  // namespace

// The lock is held from the count to the last tile, so each index stays below the count and
// dereferencing the optional is valid.
std::vector<SimDockTile> SimDesktop::dockTiles() const {
    auto guard = lock();
    std::vector<SimDockTile> tiles;
    const size_t count = dockTileCountLocked();
    tiles.reserve(count);
    for (size_t i = 0; i < count; ++i) tiles.push_back(*dockTileLocked(i));
    return tiles;
}

// Caches indexes into apps_, not copies, so a badge or name is still read fresh from the app. The
// returned reference is to a member that the next rebuild overwrites in place, so use it only
// under the lock.
const std::vector<size_t>& SimDesktop::dockAppsLocked() const {
    if (dockAppsRevision_ == revision_ && dockAppsCount_ == apps_.size()) return dockApps_;
    dockApps_.clear();
    for (size_t i = 0; i < apps_.size(); ++i) {
        const SimApp& a = apps_[i];
        if (a.terminated || a.pid == programPID_ || a.policy != platform::ActivationPolicy::regular) continue;
        dockApps_.push_back(i);
    }
    dockAppsRevision_ = revision_;
    dockAppsCount_ = apps_.size();
    return dockApps_;
}

// With no Dock process or no display the count is 0, which makes dockTileLocked return before
// dockTileFrame reads displays_.front().
size_t SimDesktop::dockTileCountLocked() const {
    if (!dockPID_ || displays_.empty()) return 0;
    return extraDockTiles_.size() + dockAppsLocked().size();
}

std::optional<SimDockTile> SimDesktop::dockTileLocked(size_t index) const {
    const size_t count = dockTileCountLocked();
    if (index >= count) return std::nullopt;
    SimDockTile tile;
    // Extra tiles come first and apps follow. With 2 extra tiles, index 3 is entry 1 of
    // dockAppsLocked().
    if (index < extraDockTiles_.size()) {
        tile = extraDockTiles_[index];
    } else {
        const SimApp& a = apps_[dockAppsLocked()[index - extraDockTiles_.size()]];
        tile.path = a.bundlePath;
        tile.title = a.name.value_or(a.bundleID.value_or(""));
        tile.statusLabel = a.dockBadge;
    }
    // Replaces any frame an extra tile was given, since position depends only on index and count.
    tile.frame = dockTileFrame(index, count);
    return tile;
}

// Laid out as the simulated screen draws the Dock: a plate centred on the Dock's band.
Rect SimDesktop::dockTileFrame(size_t index, size_t count) const {
    const Rect display = displays_.front().frame;
    const double t = dock_.thickness;
    Rect band;
    switch (dock_.orientation) {
        case DockOrientation::bottom: band = Rect(display.minX(), display.maxY() - t, display.width(), t); break;
        case DockOrientation::left: band = Rect(display.minX(), display.minY(), t, display.height()); break;
        case DockOrientation::right: band = Rect(display.maxX() - t, display.minY(), t, display.height()); break;
    }
    const bool horizontal = dock_.orientation == DockOrientation::bottom;
    const double icon = std::max(1.0, t - 22);
    const double step = icon + 8;
    // The 12 is a margin of 10 at both ends less the 8 gap that the last tile doesn't need. With
    // thickness 70 and 3 tiles, icon is 48, step 56 and length 180, so tiles start at -80, -24 and
    // 32 from the centre and the last ends at 80.
    const double length = static_cast<double>(std::max<size_t>(1, count)) * step + 12;
    const double start = horizontal ? band.midX() - length / 2 : band.midY() - length / 2;
    const double along = start + 10 + static_cast<double>(index) * step;
    return horizontal ? Rect(along, band.midY() - icon / 2, icon, icon) : Rect(band.midX() - icon / 2, along, icon, icon);
}

void SimDesktop::setDockBadge(int32_t pid, std::optional<std::string> badge) {
    auto guard = lock();
    for (auto& a : apps_)
        if (a.pid == pid && !a.terminated) a.dockBadge = std::move(badge);
}

void SimDesktop::setExtraDockTiles(std::vector<SimDockTile> tiles) {
    auto guard = lock();
    extraDockTiles_ = std::move(tiles);
}

// The first running app with the tile's path supplies the window and app entries. A tile without a
// path matches no app and gets the shorter menu ending in "Open". An app with two titled windows
// and no items of its own yields 8 entries, separators included.
std::vector<SimDockMenuItem> SimDesktop::dockMenuFor(const SimDockTile& tile) const {
    auto guard = lock();
    const SimApp* app = nullptr;
    for (const auto& a : apps_)
        if (!a.terminated && tile.path && a.bundlePath == tile.path) {
            app = &a;
            break;
        }
    std::vector<SimDockMenuItem> menu;
    const SimDockMenuItem separator;
    if (app) {
        bool anyWindow = false;
        for (const SimWindow* w : windowsLocked(app->pid))
            if (!w->title.empty()) {
                menu.push_back(simDockEntry(WindowTitle::bounded(w->title)));
                anyWindow = true;
            }
        if (anyWindow) menu.push_back(separator);
        if (!app->behaviour.dockMenuItems.empty()) {
            menu.insert(menu.end(), app->behaviour.dockMenuItems.begin(), app->behaviour.dockMenuItems.end());
            menu.push_back(separator);
        }
    }
    SimDockMenuItem options = simDockEntry("Options");
    for (const char* title : {"Keep in Dock", "Open at Login", "Show in Finder"}) options.children.push_back(simDockEntry(title));
    menu.push_back(std::move(options));
    menu.push_back(separator);
    if (app) {
        for (const char* title : {"Show All Windows", "Hide", "Quit"}) menu.push_back(simDockEntry(title));
    } else {
        menu.push_back(simDockEntry("Open"));
    }
    return menu;
}

// Returns true whenever the request isn't refused, even if no menu opens. A refusal returns before
// the reset, so a menu already open stays.
bool SimDesktop::showDockMenu(size_t index) {
    const auto tiles = dockTiles();
    auto guard = lock();
    if (index >= tiles.size()) return false;
    DockMenuOpening opening = DockMenuOpening::opens;
    for (const auto& a : apps_)
        if (!a.terminated && tiles[index].path && a.bundlePath == tiles[index].path) {
            opening = a.behaviour.dockMenu;
            break;
        }
    if (opening == DockMenuOpening::refused) return false;
    openDockMenu_.reset();
    // dockMenuFor locks again while guard is held, so lock() has to allow re-entry on the same
    // thread. Shown starts at 0, so nothing can be pressed until revealDockMenuItems runs.
    if (opening == DockMenuOpening::opens)
        openDockMenu_ =
            OpenDockMenu{index, std::make_shared<const std::vector<SimDockMenuItem>>(dockMenuFor(tiles[index])), 0};
    return true;
}

// The copy shares the immutable item list, but its shown count doesn't follow later reveals.
std::optional<SimDesktop::OpenDockMenu> SimDesktop::openDockMenu() const {
    auto guard = lock();
    return openDockMenu_;
}

// Returns the total now shown, not the number added; it stops growing at the top-level item count.
size_t SimDesktop::revealDockMenuItems() {
    auto guard = lock();
    if (!openDockMenu_) return 0;
    openDockMenu_->shown = std::min(openDockMenu_->items->size(), openDockMenu_->shown + dockMenuRevealStep);
    return openDockMenu_->shown;
}

// True also when no menu was open; false means the knob kept the menu as it was.
bool SimDesktop::cancelDockMenu() {
    auto guard = lock();
    if (dockMenuKnobs_.refusesCancel) return false;
    openDockMenu_.reset();
    return true;
}

// Closes the menu even when refusesCancel is set.
void SimDesktop::escapeDockMenu() {
    auto guard = lock();
    openDockMenu_.reset();
}

// Each index picks an item one level deeper: {2, 0} is the first child of the third top-level
// item. A failed press records nothing and leaves the menu open.
bool SimDesktop::pressDockMenuItem(const std::vector<size_t>& indexes) {
    auto guard = lock();
    if (!openDockMenu_ || indexes.empty() || dockMenuKnobs_.refusesPress) return false;
    const std::vector<SimDockMenuItem>* level = openDockMenu_->items.get();
    std::vector<std::string> titles;
    for (size_t i = 0; i < indexes.size(); ++i) {
        // Only the top level is limited by what has been revealed; children are reachable as soon
        // as their parent is. An item without children gives limit 0, so a path that goes too deep
        // fails here.
        const size_t limit = i == 0 ? openDockMenu_->shown : level->size();
        if (indexes[i] >= limit) return false;
        const SimDockMenuItem& item = (*level)[indexes[i]];
        titles.push_back(item.title);
        level = &item.children;
    }
    // Titles were copied on the way down, so the record outlives the menu reset next.
    dockMenuPresses_.push_back(std::move(titles));
    openDockMenu_.reset();
    return true;
}

std::vector<std::vector<std::string>> SimDesktop::dockMenuPresses() const {
    auto guard = lock();
    return dockMenuPresses_;
}

void SimDesktop::setDockMenuKnobs(DockMenuKnobs knobs) {
    auto guard = lock();
    dockMenuKnobs_ = knobs;
}

}  // namespace tamsel::sim
