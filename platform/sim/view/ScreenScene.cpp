#include "platform/sim/view/ScreenScene.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/WindowTitle.h"

namespace tamsel::sim {

std::string_view drawnTitle(const std::string& title) {
    if (title.size() <= WindowTitle::byteLimit) return title;
    return std::string_view(title).substr(0, WindowTitle::prefixWithinBytes(title, WindowTitle::byteLimit).size());
}

namespace {

// The windows of `after` that keep their order relative to each other: the longest run of
// windows present in both scenes in the same order (a longest increasing subsequence of their
// old places). Every other window changed its stacking.
// `place` holds the old place of each window of `after`, none for a window that came.
std::vector<bool> keptOrder(const std::vector<std::optional<size_t>>& place) {
    std::vector<bool> kept(place.size(), false);
    std::vector<size_t> tails;     // index into `after` of the smallest tail of each length
    std::vector<long> previous(place.size(), -1);
    for (size_t i = 0; i < place.size(); ++i) {
        if (!place[i]) continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), *place[i],
                                         [&](size_t t, size_t p) { return *place[t] < p; });
        if (at != tails.begin()) previous[i] = static_cast<long>(*(at - 1));
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = previous[static_cast<size_t>(i)])
        kept[static_cast<size_t>(i)] = true;
    return kept;
}

// A rectangle's edges worked out once: every window of a crowded desktop is tested against its
// display.
struct Edges {
    double minX, maxX, minY, maxY;
    explicit Edges(const Rect& r) : minX(r.minX()), maxX(r.maxX()), minY(r.minY()), maxY(r.maxY()) {}
    // How much of the plane both take in; zero when they do not meet.
    double overlap(const Edges& other) const {
        return std::max(0.0, std::min(maxX, other.maxX) - std::max(minX, other.minX)) *
               std::max(0.0, std::min(maxY, other.maxY) - std::max(minY, other.minY));
    }
    // As Rect::intersects.
    bool intersects(const Edges& other) const {
        return std::min(maxX, other.maxX) > std::max(minX, other.minX) &&
               std::min(maxY, other.maxY) > std::max(minY, other.minY);
    }
};

// The edges of drawnArea(frame).
Edges drawnEdges(const Rect& frame) {
    Edges e(frame);
    e.minX -= 1;
    e.maxX += 1;
    e.minY -= 1;
    e.maxY += 1 + std::max(ScreenScene::activeShadowDrop, ScreenScene::inactiveShadowDrop);
    return e;
}

// Beyond this many windows raised or lowered in place at once, the others repaint whole.
constexpr size_t mostRestacked = 16;

// A window that changed: its old frame, and its new one when it moved.
void addWindowChange(SceneChanges& changes, const SceneWindow& was, const SceneWindow& now, bool keptOrder) {
    const auto plain = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    };
    const bool inPlace = keptOrder && was.frame == now.frame;
    changes.windows.push_back({was.frame, inPlace && was.title == now.title,
                               inPlace && was.pid == now.pid && was.active == now.active && was.title != now.title &&
                                   plain(was.title) && plain(now.title)});
    if (was.frame != now.frame) changes.windows.push_back({now.frame});
}

}  // namespace

// The desktop tells where a window's change shows as far as it may draw.
static_assert(1 + std::max(ScreenScene::activeShadowDrop, ScreenScene::inactiveShadowDrop) <= SimDesktop::windowDrawReach);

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
        addWindowChange(changes, was, w, keptOrder);
    };
    // The same windows in the same order, as after a title or a window's look changed: no
    // window came, went or moved in the stacking.
    if (std::equal(before.windows.begin(), before.windows.end(), after.windows.begin(), after.windows.end(),
                   [](const SceneWindow& a, const SceneWindow& b) { return a.serial == b.serial; })) {
        for (size_t i = 0; i < after.windows.size(); ++i)
            if (before.windows[i] != after.windows[i]) addChanged(before.windows[i], after.windows[i], true);
        return changes;
    }
    // Each window's old place is looked up once; the stacking's comparisons read them here.
    // The old places sorted by serial take one allocation where a hash map takes one a window;
    // of windows sharing a serial the first is found.
    std::vector<std::pair<uint64_t, size_t>> oldPlace;
    oldPlace.reserve(before.windows.size());
    for (size_t i = 0; i < before.windows.size(); ++i) oldPlace.emplace_back(before.windows[i].serial, i);
    std::sort(oldPlace.begin(), oldPlace.end());
    std::vector<std::optional<size_t>> place(after.windows.size());
    std::vector<bool> stays(before.windows.size(), false);
    for (size_t i = 0; i < after.windows.size(); ++i) {
        const uint64_t serial = after.windows[i].serial;
        const auto old = std::lower_bound(oldPlace.begin(), oldPlace.end(), std::pair<uint64_t, size_t>(serial, 0));
        if (old != oldPlace.end() && old->first == serial) {
            place[i] = old->second;
            stays[old->second] = true;
        }
    }
    for (size_t i = 0; i < before.windows.size(); ++i)
        if (!stays[i]) changes.windows.push_back({before.windows[i].frame});
    const auto kept = keptOrder(place);
    // A window raised or lowered in place draws differently only where it crosses the windows
    // it passed, found by going over all the others: a restacking that moves many windows at
    // once, as a whole Space does, repaints them whole instead.
    size_t restacked = 0;
    std::vector<std::pair<double, Rect>> passed;  // how much each crosses the window, and where it is
    for (size_t i = 0; i < after.windows.size(); ++i) {
        const SceneWindow& w = after.windows[i];
        if (!place[i]) {
            changes.windows.push_back({w.frame});
            continue;
        }
        const SceneWindow& was = before.windows[*place[i]];
        if (kept[i] && was == w) continue;
        if (kept[i] || was.frame != w.frame || was.title != w.title || was.pid != w.pid || restacked == mostRestacked) {
            addChanged(was, w, kept[i]);
            continue;
        }
        ++restacked;
        SceneChanges::Window change{w.frame};
        change.restacked = true;
        change.lookChanged = was.active != w.active;
        const Edges reach = drawnEdges(w.frame);
        passed.clear();
        const auto pass = [&](const Rect& frame) {
            if (const double area = drawnEdges(frame).overlap(reach); area > 0) passed.emplace_back(area, frame);
        };
        for (size_t j = 0; j < after.windows.size(); ++j) {
            if (!place[j] || j == i || (*place[j] < *place[i]) == (j < i)) continue;
            const Rect& now = after.windows[j].frame;
            const Rect& then = before.windows[*place[j]].frame;
            pass(then);
            if (now != then) pass(now);
        }
        const size_t most = std::min(passed.size(), SceneChanges::Window::mostPassed);
        const auto larger = [](const auto& a, const auto& b) { return a.first > b.first; };
        std::partial_sort(passed.begin(), passed.begin() + static_cast<long>(most), passed.end(), larger);
        for (size_t k = 0; k < most; ++k) change.passed.push_back(passed[k].second);
        change.passedMore = passed.size() > most;
        changes.windows.push_back(std::move(change));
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

namespace {

// How a display whose edges are `shows` shows a window: at what frame in the display, and
// whether it is the active one; none when the display does not show it.
struct ShownWindow {
    Rect frame;
    bool active = false;
};
std::optional<ShownWindow> shownOn(const SimDesktop& desktop, const SimWindow& w, const Edges& shows, int32_t front) {
    if (w.alpha <= 0) return std::nullopt;
    const Edges frame(w.frame);
    if (!frame.intersects(shows)) return std::nullopt;
    const SimApp* app = desktop.appLocked(w.pid);
    if (!desktop.isOnScreenLocked(w, app)) return std::nullopt;
    return ShownWindow{Rect(frame.minX - shows.minX, frame.minY - shows.minY, frame.maxX - frame.minX,
                            frame.maxY - frame.minY),
                       app && w.pid == front && app->mainWindow == w.serial};
}

// Walks what a display shows in the order a scene holds it and hands it to `out`: the display,
// its windows back to front, the menu bar with its status items, the name of the application
// in front, the Dock with its applications. Everything is read in place under the lock. False,
// with nothing handed over, when the desktop has no such display.
template <class Out>
bool readScene(const SimDesktop& desktop, platform::DisplayID display, Out& out) {
    auto guard = desktop.lock();
    const auto displays = desktop.displays();
    const auto screens = desktop.screens();
    size_t index = 0;
    while (index < displays.size() && displays[index].id != display) ++index;
    if (index == displays.size() || index >= screens.size()) return false;
    const SimDisplay& d = displays[index];
    const bool primary = index == 0;
    const double primaryHeight = displays.front().frame.height();
    out.display(d.id, d.name, d.frame);
    const Rect local(0, 0, d.frame.width(), d.frame.height());

    const int32_t front = desktop.frontmostPID();
    bool fullScreen = false;
    const auto all = desktop.windowsLocked(0);
    const Edges shows(d.frame);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const SimWindow& w = **it;
        const auto shown = shownOn(desktop, w, shows, front);
        if (!shown) continue;
        out.window(w, shown->frame, shown->active);
        fullScreen = fullScreen || w.fullScreen;
    }

    // While a window is full screen, no bar shows. The menu bar is there while the visible
    // frame leaves room for it.
    std::optional<Rect> menuBar;
    const Rect visible = screens[index].visibleFrame;
    if (!fullScreen && primaryHeight - visible.maxY() - d.frame.minY() > 0)
        menuBar = Rect(0, 0, local.width(), d.menuBarHeight);
    out.menuBar(menuBar);
    if (menuBar && primary)
        for (const SimStatusItem& item : desktop.statusItems()) {
            if (!item.frame || !item.hasButton) continue;
            SceneStatusItem shown;
            shown.frame = Rect(item.frame->minX() - d.frame.minX(), item.frame->minY() - d.frame.minY(),
                               item.frame->width(), item.frame->height());
            shown.hasImage = !item.image.isEmpty() && item.imagePosition != platform::ImagePosition::noImage;
            if (item.imagePosition != platform::ImagePosition::imageOnly) shown.title = item.title;
            shown.fontSize = item.font.size;
            out.statusItem(std::move(shown));
        }
    // Views of the applications' own strings: a conditional mixing them with a literal would
    // make a string that does not outlive the view.
    const auto nameOf = [](const SimApp& app, std::string_view none) {
        return app.name ? std::string_view(*app.name) : app.bundleID ? std::string_view(*app.bundleID) : none;
    };
    std::string_view menuTitle;
    if (!fullScreen && front) {
        if (const SimApp* app = desktop.appLocked(front)) menuTitle = nameOf(*app, {});
    }
    out.menuTitle(menuTitle);

    const DockPrefs dock = desktop.dock();
    // A Dock that is relaunching is not there to draw.
    std::optional<Rect> dockFrame;
    if (!fullScreen && primary && !dock.autohide && desktop.dockPID()) {
        const double t = dock.thickness;
        switch (dock.orientation) {
            case DockOrientation::bottom: dockFrame = Rect(0, local.height() - t, local.width(), t); break;
            case DockOrientation::left: dockFrame = Rect(0, 0, t, local.height()); break;
            case DockOrientation::right: dockFrame = Rect(local.width() - t, 0, t, local.height()); break;
        }
    }
    out.dock(dockFrame);
    if (dockFrame) {
        const int32_t program = desktop.programPID();
        for (const SimApp& app : desktop.appsLocked())
            if (!app.terminated && app.pid != program && app.policy == platform::ActivationPolicy::regular) {
                const std::string_view name = nameOf(app, "?");
                out.dockApp(name, app.bundlePath ? std::string_view(*app.bundlePath) : name);
            }
    }
    out.done();
    return true;
}

// Writes what readScene reads over a scene; its strings and lists keep their room.
struct SceneWriter {
    ScreenScene& scene;
    size_t windows = 0, dockApps = 0;

    void display(platform::DisplayID id, const std::string& name, const Rect& frame) {
        scene.display = id;
        scene.name = name;
        scene.frame = frame;
    }
    SceneWindow& nextWindow() {
        if (windows == scene.windows.size()) scene.windows.emplace_back();
        return scene.windows[windows++];
    }
    void window(const SimWindow& w, const Rect& frame, bool active) {
        SceneWindow& shown = nextWindow();
        shown.serial = w.serial;
        shown.pid = w.pid;
        shown.title = drawnTitle(w.title);
        shown.frame = frame;
        shown.active = active;
    }
    void window(const SceneWindow& w) { nextWindow() = w; }
    void menuBar(const std::optional<Rect>& bar) {
        scene.windows.resize(windows);
        scene.menuBar = bar;
        scene.statusItems.clear();
    }
    void statusItem(SceneStatusItem item) { scene.statusItems.push_back(std::move(item)); }
    void menuTitle(std::string_view title) { scene.menuTitle.assign(title); }
    void dock(const std::optional<Rect>& dock) { scene.dock = dock; }
    void dockApp(std::string_view name, std::string_view tileKey) {
        if (dockApps == scene.dockApps.size()) scene.dockApps.emplace_back();
        SceneDockApp& shown = scene.dockApps[dockApps++];
        shown.name.assign(name);
        shown.tileKey.assign(tileKey);
    }
    void done() { scene.dockApps.resize(dockApps); }
};

// Compares what readScene reads with the last scene, noting the windows that changed where
// they stand. From the first other difference on, it writes the whole scene over another one:
// what agreed so far is copied from the last scene.
struct SceneComparer {
    // Beyond this many windows changed in place, the scene is written whole.
    static constexpr size_t mostChanged = 64;
    SceneComparer(const ScreenScene& last, ScreenScene& next) : last(last), writer{next} {}

    const ScreenScene& last;
    SceneWriter writer;
    bool writing = false;
    std::vector<std::pair<size_t, SceneWindow>> changed;  // where, and the window now
    enum class Stage { windows, menuBar, menuTitle, dock } stage = Stage::windows;
    size_t windows = 0, statusItems = 0, dockApps = 0;

    void write() {
        writing = true;
        writer.display(last.display, last.name, last.frame);
        for (size_t i = 0; i < windows; ++i) writer.window(last.windows[i]);
        for (auto& [i, w] : changed) writer.scene.windows[i] = std::move(w);
        changed.clear();
        if (stage == Stage::windows) return;
        writer.menuBar(last.menuBar);
        for (size_t i = 0; i < statusItems; ++i) writer.statusItem(last.statusItems[i]);
        if (stage == Stage::menuBar) return;
        writer.menuTitle(last.menuTitle);
        if (stage == Stage::menuTitle) return;
        writer.dock(last.dock);
        for (size_t i = 0; i < dockApps; ++i) writer.dockApp(last.dockApps[i].name, last.dockApps[i].tileKey);
    }

    void display(platform::DisplayID id, const std::string& name, const Rect& frame) {
        if (id != last.display || name != last.name || frame != last.frame) write();
        if (writing) writer.display(id, name, frame);
    }
    void window(const SimWindow& w, const Rect& frame, bool active) {
        if (!writing && windows < last.windows.size() && last.windows[windows].serial == w.serial) {
            const SceneWindow& was = last.windows[windows];
            const std::string_view title = drawnTitle(w.title);
            if (was.pid == w.pid && was.title == title && was.frame == frame && was.active == active) {
                ++windows;
                return;
            }
            if (changed.size() < mostChanged) {
                changed.emplace_back(windows++, SceneWindow{w.serial, w.pid, std::string(title), frame, active});
                return;
            }
        }
        if (!writing) write();
        writer.window(w, frame, active);
    }
    void menuBar(const std::optional<Rect>& bar) {
        if (!writing && (windows != last.windows.size() || bar != last.menuBar)) write();
        if (writing) return writer.menuBar(bar);
        stage = Stage::menuBar;
    }
    void statusItem(SceneStatusItem item) {
        if (!writing && statusItems < last.statusItems.size() && last.statusItems[statusItems] == item) {
            ++statusItems;
            return;
        }
        if (!writing) write();
        writer.statusItem(std::move(item));
    }
    void menuTitle(std::string_view title) {
        if (!writing && (statusItems != last.statusItems.size() || title != last.menuTitle)) write();
        if (writing) return writer.menuTitle(title);
        stage = Stage::menuTitle;
    }
    void dock(const std::optional<Rect>& dock) {
        if (!writing && dock != last.dock) write();
        if (writing) return writer.dock(dock);
        stage = Stage::dock;
    }
    void dockApp(std::string_view name, std::string_view tileKey) {
        if (!writing && dockApps < last.dockApps.size() && last.dockApps[dockApps].name == name &&
            last.dockApps[dockApps].tileKey == tileKey) {
            ++dockApps;
            return;
        }
        if (!writing) write();
        writer.dockApp(name, tileKey);
    }
    void done() {
        if (!writing && dockApps != last.dockApps.size()) write();
        if (writing) writer.done();
    }
};

// Reads over `last`, the scene read at the desktop's `revision`, only the windows that alone
// changed since: when nothing else changed, the other windows and the bars are as they were.
// False, with `last` and `changes` as they were, when the desktop cannot tell those windows or
// one of them came onto the display or left it.
bool readChangedWindows(const SimDesktop& desktop, uint64_t revision, ScreenScene& last, SceneChanges& changes) {
    std::vector<uint64_t> serials;
    if (!desktop.windowsChangedSinceLocked(revision, serials)) return false;
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    const Edges shows(last.frame);
    const int32_t front = desktop.frontmostPID();
    std::vector<std::pair<size_t, SceneWindow>> changed;
    for (const uint64_t serial : serials) {
        const auto place = std::find_if(last.windows.begin(), last.windows.end(),
                                        [&](const SceneWindow& w) { return w.serial == serial; });
        const SimWindow* w = desktop.windowLocked(serial);
        const auto shown = w ? shownOn(desktop, *w, shows, front) : std::nullopt;
        if ((place == last.windows.end()) != !shown) return false;
        if (!shown) continue;
        const SceneWindow& was = *place;
        if (was.pid == w->pid && was.title == w->title && was.frame == shown->frame && was.active == shown->active)
            continue;
        changed.emplace_back(static_cast<size_t>(place - last.windows.begin()),
                             SceneWindow{serial, w->pid, w->title, shown->frame, shown->active});
    }
    // In the order of the scene, as sceneChanges gives them.
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [i, w] : changed) {
        addWindowChange(changes, last.windows[i], w, true);
        last.windows[i] = std::move(w);
    }
    return true;
}

}  // namespace

bool sceneOf(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& scene) {
    SceneWriter writer{scene};
    return readScene(desktop, display, writer);
}

SceneRead readSceneOver(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& last, ScreenScene& next,
                        SceneChanges& changes) {
    SceneComparer comparer(last, next);
    if (!readScene(desktop, display, comparer)) return SceneRead::gone;
    if (comparer.writing) return SceneRead::whole;
    for (auto& [i, w] : comparer.changed) {
        addWindowChange(changes, last.windows[i], w, true);
        last.windows[i] = std::move(w);
    }
    return SceneRead::inPlace;
}

SceneRead readSceneOver(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& last, ScreenScene& next,
                        SceneChanges& changes, std::optional<uint64_t>& revision) {
    auto guard = desktop.lock();
    const std::optional<uint64_t> was = std::exchange(revision, desktop.revisionLocked());
    if (was && readChangedWindows(desktop, *was, last, changes)) return SceneRead::inPlace;
    const SceneRead read = readSceneOver(desktop, display, last, next, changes);
    if (read == SceneRead::gone) revision.reset();
    return read;
}

std::optional<ScreenScene> sceneOf(const SimDesktop& desktop, platform::DisplayID display) {
    ScreenScene scene;
    if (!sceneOf(desktop, display, scene)) return std::nullopt;
    return scene;
}

}  // namespace tamsel::sim
