#include "platform/sim/view/ScreenScene.h"

namespace tamsel::sim {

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

std::optional<ScreenScene> sceneOf(const SimDesktop& desktop, platform::DisplayID display) {
    auto guard = desktop.lock();
    const auto displays = desktop.displays();
    const auto screens = desktop.screens();
    size_t index = 0;
    while (index < displays.size() && displays[index].id != display) ++index;
    if (index == displays.size() || index >= screens.size()) return std::nullopt;
    const SimDisplay& d = displays[index];
    const bool primary = index == 0;
    const double primaryHeight = displays.front().frame.height();

    ScreenScene scene;
    scene.display = d.id;
    scene.name = d.name;
    scene.frame = d.frame;
    const Rect local(0, 0, d.frame.width(), d.frame.height());

    const int32_t front = desktop.frontmostPID();
    bool fullScreen = false;
    const auto all = desktop.allWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const SimWindow& w = *it;
        if (!desktop.isOnScreen(w) || w.alpha <= 0 || !w.frame.intersects(d.frame)) continue;
        const auto app = desktop.app(w.pid);
        SceneWindow shown;
        shown.serial = w.serial;
        shown.pid = w.pid;
        shown.title = w.title;
        shown.frame = Rect(w.frame.minX() - d.frame.minX(), w.frame.minY() - d.frame.minY(), w.frame.width(),
                           w.frame.height());
        shown.active = app && w.pid == front && app->mainWindow == w.serial;
        fullScreen = fullScreen || w.fullScreen;
        scene.windows.push_back(std::move(shown));
    }
    if (fullScreen) return scene;

    // The menu bar is there while the visible frame leaves room for it.
    const Rect visible = screens[index].visibleFrame;
    const double visibleTop = primaryHeight - visible.maxY() - d.frame.minY();
    if (visibleTop > 0) scene.menuBar = Rect(0, 0, local.width(), d.menuBarHeight);
    if (front) {
        if (auto app = desktop.app(front)) scene.menuTitle = app->name.value_or(app->bundleID.value_or(""));
    }

    const DockPrefs dock = desktop.dock();
    if (primary && !dock.autohide) {
        const double t = dock.thickness;
        switch (dock.orientation) {
            case DockOrientation::bottom: scene.dock = Rect(0, local.height() - t, local.width(), t); break;
            case DockOrientation::left: scene.dock = Rect(0, 0, t, local.height()); break;
            case DockOrientation::right: scene.dock = Rect(local.width() - t, 0, t, local.height()); break;
        }
        for (const auto& app : desktop.apps())
            if (app.pid != desktop.programPID() && app.policy == platform::ActivationPolicy::regular) {
                std::string name = app.name.value_or(app.bundleID.value_or("?"));
                std::string key = app.bundlePath.value_or(name);
                scene.dockApps.push_back({std::move(name), std::move(key)});
            }
    }
    return scene;
}

}  // namespace tamsel::sim
