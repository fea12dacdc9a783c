/*
 * Keeps a map from display id to bar in step with the settings, the displays and the full-screen
 * state. A rebuild settles which displays have a bar and then applies the full-screen state; the
 * delayed checks after a Space change end in that same step. The queries further down read each
 * bar's state afresh, so they follow whatever the last of these steps left.
 */
#include "app/shell/BarSet.h"

#include <algorithm>

#include "core/TaskbarClearance.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

BarSet::BarSet(platform::RunLoop& loop, SettingsStore& store, DisplayCoordinator& displays, BarFactory& factory,
               FullScreenWatcherSeam& fullScreen, TaskbarBarOwner& owner)
    : store_(store), displays_(displays), factory_(factory), fullScreen_(fullScreen), owner_(owner), pending_(loop) {}

void BarSet::rebuildBars() {
    const TaskbarSettings settings = store_.settings();
    std::vector<DisplayInfo> targets;
    // Suspended or switched off, the target list stays empty and the loop below removes every bar.
    if (!suspended_ && settings.showTaskbar) {
        if (settings.displayMode == DisplayMode::allDisplays) {
            targets = displays_.displays;
        } else if (auto main = displays_.mainDisplay()) {
            targets.push_back(*main);
        }
    }
    for (auto it = bars_.begin(); it != bars_.end();) {
        const bool targeted =
            std::any_of(targets.begin(), targets.end(), [&](const DisplayInfo& d) { return d.area.id == it->first; });
        if (targeted) {
            ++it;
            continue;
        }
        // The poll is stopped and the panel taken off screen before ownership passes on, because
        // `letGo` expects a bar already ordered out and may keep it alive for a while.
        it->second->stopAutoHide();
        it->second->orderOut();
        factory_.letGo(std::move(it->second));
        it = bars_.erase(it);
    }
    for (const DisplayInfo& display : targets) {
        // A lone bar counts as the main one even on a display that is not main; with several, only
        // the main display's does.
        const bool isMainBar = targets.size() == 1 || display.area.isMain;
        if (auto found = bars_.find(display.area.id); found != bars_.end()) {
            found->second->update(display, isMainBar);
            continue;
        }
        auto made = factory_.makeBar(display, isMainBar, store_, owner_);
        // The display goes without a bar and without a map entry, so the next rebuild tries again.
        if (!made) continue;
        TaskbarBarSeam& bar = *bars_.emplace(display.area.id, std::move(made)).first->second;
        // The frame is set before the panel is shown, so it does not first appear somewhere else.
        bar.applyFrame(false);
        if (!bar.isHiddenForFullScreen()) bar.orderFront();
        bar.startAutoHide();
    }
    if (refreshButtons) refreshButtons();
    applyFullScreenState();
    // Comes last because `taskbarZones` leaves out hidden bars: asked earlier, it could still
    // count one about to give way.
    if (refitWindows) refitWindows();
}

// Acts only on bars whose covered state changed, so repeated calls do not order panels in and out
// again. The popups are closed once after the loop, however many bars were hidden.
void BarSet::applyFullScreenState() {
    const std::set<std::string> covered = fullScreen_.coveredDisplayIDs();
    bool becameHidden = false;
    for (auto& [id, bar] : bars_) {
        const bool isCovered = covered.contains(bar->display().area.id);
        if (isCovered && !bar->isHiddenForFullScreen()) {
            bar->setHiddenForFullScreen(true);
            bar->orderOut();
            becameHidden = true;
        } else if (!isCovered && bar->isHiddenForFullScreen()) {
            bar->setHiddenForFullScreen(false);
            bar->applyFrame(false);
            bar->orderFront();
        }
    }
    if (becameHidden && closePopupsForFullScreen) closePopupsForFullScreen();
}

void BarSet::activeSpaceDidChange() { recheckAfterSpaceChange(); }

void BarSet::recheckAfterSpaceChange() {
    for (double delay : spaceRecheckDelays) pending_.after(delay, [this] { updateBarsForActiveSpace(); });
}

void BarSet::updateBarsForActiveSpace() {
    // The watcher is brought up to date first, since the next step reads its covered displays.
    fullScreen_.evaluate();
    applyFullScreenState();
    if (!store_.settings().pinToDesktops) return;
    // A bar kept to one desktop is brought onto the new one.
    for (auto& [id, bar] : bars_) {
        // A bar hidden for full screen must stay out; ordering it front here would show it while
        // its flag still says hidden.
        if (bar->isHiddenForFullScreen() || bar->isOnActiveSpace()) continue;
        bar->orderOut();
        bar->applyFrame(false);
        bar->orderFront();
    }
}

std::vector<TaskbarZone> BarSet::taskbarZones() const {
    const TaskbarSettings& s = store_.settings();
    // Theme, size and edge are shared by all bars, so one thickness serves every zone.
    const TaskbarMetrics metrics(s.theme, s.size);
    std::vector<TaskbarZone> zones;
    for (const auto& [id, bar] : bars_)
        if (!bar->isHiddenForFullScreen() && !bar->autoHides())
            zones.push_back({bar->display().area, s.edge, metrics.thickness(s.edge)});
    return zones;
}

Rect BarSet::workArea(const DisplayArea& area) const {
    const TaskbarBarSeam* shown = bar(area.id);
    // Without a bar, or with one that hides itself, no band is taken off and the whole visible
    // frame is usable.
    if (!shown || shown->autoHides()) return area.visibleFrame;
    const TaskbarSettings& s = store_.settings();
    const TaskbarMetrics metrics(s.theme, s.size);
    return TaskbarClearance::availableFrame(area.visibleFrame, area.frame, s.edge, metrics.thickness(s.edge));
}

// One self-hiding bar is enough; without bars the answer is false.
bool BarSet::barsAutoHide() const {
    return std::any_of(bars_.begin(), bars_.end(), [](const auto& entry) { return entry.second->autoHides(); });
}

// The set keeps ownership: the pointer must not be held across a rebuild, which may let the bar
// go.
TaskbarBarSeam* BarSet::bar(const std::string& displayID) const {
    const auto it = bars_.find(displayID);
    return it == bars_.end() ? nullptr : it->second.get();
}

TaskbarBarSeam* BarSet::primaryBar() const {
    // Both tests are needed, as a lone bar is flagged main on any display. Failing a match, the
    // bar with the lowest display id is taken.
    for (const auto& [id, bar] : bars_)
        if (bar->isMainBar() && bar->display().area.isMain) return bar.get();
    return bars_.empty() ? nullptr : bars_.begin()->second.get();
}

// Borrowed pointers, good only until a rebuild removes a bar.
std::vector<TaskbarBarSeam*> BarSet::barControllers() const {
    std::vector<TaskbarBarSeam*> result;
    for (const auto& [id, bar] : bars_) result.push_back(bar.get());
    return result;
}

}  // namespace tamsel
