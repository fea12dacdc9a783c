#include "platform/sim/view/ScreenScene.h"

#include <algorithm>
#include <unordered_map>

namespace tamsel::sim {

namespace {

// The windows of `after` that keep their order relative to each other: the longest run of
// windows present in both scenes in the same order (a longest increasing subsequence of their
// old places). Every other window changed its stacking.
std::vector<bool> keptOrder(const std::vector<SceneWindow>& after, const std::unordered_map<uint64_t, size_t>& oldPlace) {
    std::vector<bool> kept(after.size(), false);
    std::vector<size_t> tails;     // index into `after` of the smallest tail of each length
    std::vector<long> previous(after.size(), -1);
    for (size_t i = 0; i < after.size(); ++i) {
        const auto it = oldPlace.find(after[i].serial);
        if (it == oldPlace.end()) continue;
        const size_t place = it->second;
        const auto at = std::lower_bound(tails.begin(), tails.end(), place,
                                         [&](size_t t, size_t p) { return oldPlace.at(after[t].serial) < p; });
        if (at != tails.begin()) previous[i] = static_cast<long>(*(at - 1));
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = previous[static_cast<size_t>(i)])
        kept[static_cast<size_t>(i)] = true;
    return kept;
}

}  // namespace

Rect drawnArea(const Rect& frame) {
    return Rect(frame.minX() - 1, frame.minY() - 1, frame.width() + 2,
                frame.height() + 2 + std::max(ScreenScene::activeShadowDrop, ScreenScene::inactiveShadowDrop));
}

SceneChanges sceneChanges(const ScreenScene& before, const ScreenScene& after) {
    SceneChanges changes;
    if (before.frame != after.frame) {
        changes.display = true;
        return changes;
    }
    if (before.menuBar && before.menuBar == after.menuBar && before.statusItems == after.statusItems) {
        if (before.menuTitle != after.menuTitle) changes.menuTitleBar = before.menuBar;
    } else if (before.menuBar != after.menuBar || before.menuTitle != after.menuTitle ||
               before.statusItems != after.statusItems) {
        if (before.menuBar) changes.bars.push_back(*before.menuBar);
        if (after.menuBar) changes.bars.push_back(*after.menuBar);
    }
    if (before.dock != after.dock || before.dockApps != after.dockApps) {
        if (before.dock) changes.bars.push_back(*before.dock);
        if (after.dock) changes.bars.push_back(*after.dock);
    }
    const auto addChanged = [&](const SceneWindow& was, const SceneWindow& w, bool keptOrder) {
        changes.windows.push_back({was.frame, keptOrder && was.frame == w.frame && was.title == w.title});
        if (was.frame != w.frame) changes.windows.push_back({w.frame});
    };
    // The same windows in the same order, as after a title or a window's look changed: no
    // window came, went or moved in the stacking.
    if (std::equal(before.windows.begin(), before.windows.end(), after.windows.begin(), after.windows.end(),
                   [](const SceneWindow& a, const SceneWindow& b) { return a.serial == b.serial; })) {
        for (size_t i = 0; i < after.windows.size(); ++i)
            if (before.windows[i] != after.windows[i]) addChanged(before.windows[i], after.windows[i], true);
        return changes;
    }
    std::unordered_map<uint64_t, size_t> oldPlace, newPlace;
    for (size_t i = 0; i < before.windows.size(); ++i) oldPlace.emplace(before.windows[i].serial, i);
    for (size_t i = 0; i < after.windows.size(); ++i) newPlace.emplace(after.windows[i].serial, i);
    for (const SceneWindow& w : before.windows)
        if (!newPlace.contains(w.serial)) changes.windows.push_back({w.frame});
    const auto kept = keptOrder(after.windows, oldPlace);
    for (size_t i = 0; i < after.windows.size(); ++i) {
        const SceneWindow& w = after.windows[i];
        const auto old = oldPlace.find(w.serial);
        if (old == oldPlace.end()) {
            changes.windows.push_back({w.frame});
            continue;
        }
        const SceneWindow& was = before.windows[old->second];
        if (kept[i] && was == w) continue;
        addChanged(was, w, kept[i]);
    }
    return changes;
}

std::vector<Rect> changedArea(const ScreenScene& before, const ScreenScene& after) {
    const SceneChanges changes = sceneChanges(before, after);
    if (changes.display) return {Rect(0, 0, after.frame.width(), after.frame.height())};
    std::vector<Rect> area = changes.bars;
    if (changes.menuTitleBar) area.push_back(*changes.menuTitleBar);
    for (const auto& w : changes.windows) area.push_back(drawnArea(w.frame));
    return area;
}

std::optional<SceneWindow> ScreenScene::windowAt(Point point) const {
    // The menu bar and the Dock stand above every window.
    if ((menuBar && menuBar->contains(point)) || (dock && dock->contains(point))) return std::nullopt;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (it->frame.contains(point)) return *it;
    return std::nullopt;
}

bool ScreenScene::inTitleBar(const SceneWindow& window, Point point) {
    return window.frame.contains(point) && point.y < window.frame.minY() + titleBarHeight;
}

bool sceneOf(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& scene) {
    auto guard = desktop.lock();
    const auto displays = desktop.displays();
    const auto screens = desktop.screens();
    size_t index = 0;
    while (index < displays.size() && displays[index].id != display) ++index;
    if (index == displays.size() || index >= screens.size()) return false;
    const SimDisplay& d = displays[index];
    const bool primary = index == 0;
    const double primaryHeight = displays.front().frame.height();

    // Everything is assigned over what the scene held: its strings and lists keep their room.
    scene.display = d.id;
    scene.name = d.name;
    scene.frame = d.frame;
    const Rect local(0, 0, d.frame.width(), d.frame.height());

    const int32_t front = desktop.frontmostPID();
    bool fullScreen = false;
    // Read in place under the lock: a scene copies only what it shows.
    const auto all = desktop.windowsLocked(0);
    size_t shownCount = 0;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const SimWindow& w = **it;
        if (w.alpha <= 0 || !w.frame.intersects(d.frame)) continue;
        const SimApp* app = desktop.appLocked(w.pid);
        if (!desktop.isOnScreenLocked(w, app)) continue;
        if (shownCount == scene.windows.size()) scene.windows.emplace_back();
        SceneWindow& shown = scene.windows[shownCount++];
        shown.serial = w.serial;
        shown.pid = w.pid;
        shown.title = w.title;
        shown.frame = Rect(w.frame.minX() - d.frame.minX(), w.frame.minY() - d.frame.minY(), w.frame.width(),
                           w.frame.height());
        shown.active = app && w.pid == front && app->mainWindow == w.serial;
        fullScreen = fullScreen || w.fullScreen;
    }
    scene.windows.resize(shownCount);
    scene.menuBar.reset();
    scene.menuTitle.clear();
    scene.statusItems.clear();
    scene.dock.reset();
    size_t dockCount = 0;
    const auto done = [&] {
        scene.dockApps.resize(dockCount);
        return true;
    };
    if (fullScreen) return done();

    // The menu bar is there while the visible frame leaves room for it.
    const Rect visible = screens[index].visibleFrame;
    const double visibleTop = primaryHeight - visible.maxY() - d.frame.minY();
    if (visibleTop > 0) scene.menuBar = Rect(0, 0, local.width(), d.menuBarHeight);
    if (scene.menuBar && primary)
        for (const SimStatusItem& item : desktop.statusItems()) {
            if (!item.frame || !item.hasButton) continue;
            SceneStatusItem shown;
            shown.frame = Rect(item.frame->minX() - d.frame.minX(), item.frame->minY() - d.frame.minY(),
                               item.frame->width(), item.frame->height());
            shown.hasImage = !item.image.isEmpty() && item.imagePosition != platform::ImagePosition::noImage;
            if (item.imagePosition != platform::ImagePosition::imageOnly) shown.title = item.title;
            shown.fontSize = item.font.size;
            scene.statusItems.push_back(std::move(shown));
        }
    if (front) {
        if (const SimApp* app = desktop.appLocked(front))
            scene.menuTitle = app->name ? *app->name : app->bundleID ? *app->bundleID : std::string();
    }

    const DockPrefs dock = desktop.dock();
    // A Dock that is relaunching is not there to draw.
    if (primary && !dock.autohide && desktop.dockPID()) {
        const double t = dock.thickness;
        switch (dock.orientation) {
            case DockOrientation::bottom: scene.dock = Rect(0, local.height() - t, local.width(), t); break;
            case DockOrientation::left: scene.dock = Rect(0, 0, t, local.height()); break;
            case DockOrientation::right: scene.dock = Rect(local.width() - t, 0, t, local.height()); break;
        }
        const int32_t program = desktop.programPID();
        for (const SimApp& app : desktop.appsLocked())
            if (!app.terminated && app.pid != program && app.policy == platform::ActivationPolicy::regular) {
                if (dockCount == scene.dockApps.size()) scene.dockApps.emplace_back();
                SceneDockApp& shown = scene.dockApps[dockCount++];
                shown.name = app.name ? *app.name : app.bundleID ? *app.bundleID : "?";
                shown.tileKey = app.bundlePath ? *app.bundlePath : shown.name;
            }
    }
    return done();
}

std::optional<ScreenScene> sceneOf(const SimDesktop& desktop, platform::DisplayID display) {
    ScreenScene scene;
    if (!sceneOf(desktop, display, scene)) return std::nullopt;
    return scene;
}

}  // namespace tamsel::sim
