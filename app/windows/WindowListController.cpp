/*
 * Shows one popup for the taskbar item under the pointer or clicked, and decides when it opens,
 * where it sits and when it closes. A hover opens it after a delay, or moves it at once if a hover
 * popup is already up; showing fills the shared model, places the surface, and places it again on
 * a later main loop turn. Hover popups close through a polling timer, clicked ones through a
 * global click monitor. One work slot holds either the delayed opening or the second placement, so
 * cancelling it stops whichever is pending.
 */
#include "app/windows/WindowListController.h"

#include <algorithm>

#include "app/shell/Weakly.h"
#include "core/ScreenGeometry.h"
#include "platform/Clock.h"

namespace tamsel {

WindowListController::WindowListController(const platform::Platform& platform, SettingsStore& store,
                                           const SurfaceMaker& makeSurface)
    : platform_(platform), store_(store), surface_(makeSurface(model_)) {
    // The pointer's row or card is what a middle click closes and a right click offers.
    surface_->onMiddleClick = weakly(alive_, [this] {
        // Does nothing while the pointer is over no row or card.
        if (model_.onClose && model_.hoveredWindowID) model_.onClose(*model_.hoveredWindowID);
    });
    surface_->menuForRightClick = weaklyOr(alive_, std::optional<platform::Menu>(), [this] {
        if (!model_.windowMenu || !model_.hoveredWindowID) return std::optional<platform::Menu>();
        return model_.windowMenu(*model_.hoveredWindowID);
    });
    surface_->onMenuClosed = weakly(alive_, [this] { hide(); });
}

WindowListController::~WindowListController() {
    // The main loop and the event system know of these independently of this object, so each is
    // withdrawn by hand.
    if (showWork_) showWork_->cancel();
    if (pollTimer_) pollTimer_->invalidate();
    if (clickMonitor_) platform_.events->removeMonitor(clickMonitor_);
}

std::optional<std::string> WindowListController::visibleItemID() const {
    if (!surface_->isVisible() || !model_.item) return std::nullopt;
    return model_.item->id;
}

// Compares addresses only, so a pointer to a bar that is gone is never followed. Without a source
// of live bars, no bar counts as live.
bool WindowListController::isLive(const TaskbarBarSeam* bar) const {
    if (!bar || !liveBars) return false;
    const auto bars = liveBars();
    return std::find(bars.begin(), bars.end(), bar) != bars.end();
}

TaskbarBarSeam* WindowListController::bar() const { return isLive(bar_) ? bar_ : nullptr; }

void WindowListController::cancelPendingShow() {
    if (showWork_) showWork_->cancel();
    showWork_.reset();
}

void WindowListController::hover(const TaskbarItem& item, TaskbarBarSeam& bar, const Rect& anchor) {
    cancelPendingShow();
    // A popup opened by a click is not replaced at once: it takes the delayed path, so merely
    // brushing another button leaves it alone.
    if (surface_->isVisible() && !isClickMode_) {
        show(item, bar, false, anchor);
        return;
    }
    // A pointer that passes over buttons quickly opens nothing: each hover replaces this.
    showWork_ = platform_.mainLoop->postAfter(hoverDelay, weakly(alive_, [this, item, target = &bar, anchor] {
        // Cleared first because this work is already running, and show begins by cancelling
        // whatever the slot holds. The bar may have vanished during the delay, hence the check
        // before it is used.
        showWork_.reset();
        if (isLive(target)) show(item, *target, false, anchor);
    }));
}

void WindowListController::show(const TaskbarItem& item, TaskbarBarSeam& bar, bool clickMode, const Rect& anchor) {
    cancelPendingShow();
    const bool wasVisible = surface_->isVisible();
    // Taken before the prepare callback, which may switch the model's mode; the comparison below
    // needs the earlier value.
    const WindowListModel::Mode oldMode = model_.mode;
    bar_ = &bar;
    anchor_ = anchor;
    isClickMode_ = clickMode;
    model_.item = item;
    if (prepare) prepare(item);
    startTracking();

    // Placed again once the views took up the new content, so the final size counts.
    showWork_ = std::make_shared<platform::WorkItem>(weakly(alive_, [this] {
        showWork_.reset();
        place();
        surface_->orderFrontRegardless();
    }));
    // A popup that changes its mode reappears only at its new size.
    if (wasVisible && model_.mode != oldMode) {
        surface_->orderOut();
    } else {
        place();
        surface_->orderFrontRegardless();
    }
    platform_.mainLoop->submit(showWork_);
}

void WindowListController::startTracking() {
    if (pollTimer_) pollTimer_->invalidate();
    pollTimer_.reset();
    // Each show starts the time outside afresh, so time spent away from the previous item does not
    // count against this one.
    outsideSince_.reset();
    if (!isClickMode_) {
        pollTimer_ = platform_.mainLoop->scheduleTimer(pollInterval, true, weakly(alive_, [this] { poll(); }));
        return;
    }
    // A global monitor sees only clicks aimed at other applications: the shell's own panels do
    // not close the popup. It stays until `hide`, also through a later hover-mode show.
    if (!clickMonitor_)
        clickMonitor_ = platform_.events->addGlobalMonitor(clickMask, weakly(alive_, [this](const platform::Event&) {
                                                               hide();
                                                           }));
}

// Three zones count as inside: the panel grown by 6, the anchor grown a little, and the area
// spanning both, which lets the pointer cross the gap between them. With a panel at x 100 to 300,
// y 60 to 260 and an anchor at x 180 to 220, y 0 to 40, the point (150, 50) misses the first two
// but lies in the third. The side limits cancel that zone's horizontal growth.
bool WindowListController::isInside(Point p, const Rect& panel, const Rect& anchor) {
    if (panel.insetBy(-6, -6).contains(p)) return true;
    if (anchor.insetBy(-2, -8).contains(p)) return true;
    const double left = std::min(panel.minX(), anchor.minX());
    const double right = std::max(panel.maxX(), anchor.maxX());
    return panel.united(anchor).insetBy(-4, -4).contains(p) && p.x >= left && p.x <= right;
}

void WindowListController::poll() {
    if (isInside(platform_.events->mouseLocation(), surface_->frame(), anchor_)) {
        outsideSince_.reset();
        return;
    }
    const double now = platform_.clock->uptime();
    // The first poll outside only notes the time; a later one closes the popup once the limit is
    // exceeded, and any poll inside in between starts the count over.
    if (!outsideSince_)
        outsideSince_ = now;
    else if (now - *outsideSince_ > outsideLimit)
        hide();
}

void WindowListController::hide() {
    // A delayed show left pending would reopen the popup after it was closed.
    cancelPendingShow();
    if (pollTimer_) pollTimer_->invalidate();
    pollTimer_.reset();
    if (clickMonitor_) platform_.events->removeMonitor(clickMonitor_);
    // Zero stands for no monitor, which lets the next click-mode show install one.
    clickMonitor_ = 0;
    outsideSince_.reset();
    surface_->orderOut();
    model_.thumbnails.clear();
}

void WindowListController::refresh(const std::optional<TaskbarItem>& item) {
    if (!surface_->isVisible() || !model_.item) return;
    // The item has left the taskbar, or the update is for a different one than the popup shows.
    if (!item || item->id != model_.item->id) return hide();
    // An unchanged item skips the new placement.
    if (*item == *model_.item) return;
    model_.item = item;
    // The last window gone: a list has nothing left to show, a tooltip still has its title.
    if (!item->windows.empty() || model_.mode == WindowListModel::Mode::tooltip)
        place();
    else
        hide();
}

// The largest size a popup can take beside the bar, with y growing upward. For a bottom bar ending
// at y 48, a gap of 6, a margin of 8 and a screen top at 900, the height is 900 - 8 - 54 = 838.
// The side facing the bar is held at zero when nothing is left.
Size WindowListController::room(TaskbarEdge edge, const Rect& bar, const Rect& screen) {
    const double width = screen.width() - 2 * margin;
    switch (edge) {
        case TaskbarEdge::bottom: return {width, std::max(0.0, screen.maxY() - margin - (bar.maxY() + gap))};
        case TaskbarEdge::top: return {width, std::max(0.0, bar.minY() - gap - (screen.minY() + margin))};
        case TaskbarEdge::left: return {std::max(0.0, screen.maxX() - margin - (bar.maxX() + gap)), screen.height() - 2 * margin};
        case TaskbarEdge::right: return {std::max(0.0, bar.minX() - gap - (screen.minX() + margin)), screen.height() - 2 * margin};
    }
    return {width, screen.height() - 2 * margin};
}

void WindowListController::place() {
    // The bar may have gone since the popup was shown; its frame then stays as it was.
    TaskbarBarSeam* shownOn = bar();
    if (!shownOn) return;
    const TaskbarEdge edge = store_.settings().edge;
    const Rect bar = shownOn->panelFrame(), screen = shownOn->display().screen.visibleFrame;
    // The size is limited to the free room first, because the position is computed from the final
    // size.
    const Size size = surface_->fittingSize(room(edge, bar, screen));
    const Rect frame = ScreenGeometry::popupFrame(size, anchor_, PopupAlignment::center(), edge, bar, screen, gap, margin);
    surface_->setFrame(frame);
}

}  // namespace tamsel
