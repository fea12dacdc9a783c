/*
 * Runs one bar on one display: it places the panel and turns pointer, scroll, keyboard and timer
 * input into changes of the bar model and calls on a delegate. A press, its drags and its release
 * share the pressed part, `pressStart`, `isDragging` and `isMovingBar`, so `pointerDown` has to
 * come first. The bar's place is built in steps, from the settings' frame through the menu bar
 * push to the auto-hide state, and `applyFrame` hands the result to panel, model and views.
 * Keyboard focus has no state of its own for the focused part: it uses the model's hovered part.
 * The delegate is held weakly and locked for each use, so it may be gone at any call.
 */
#include "app/taskbar/TaskbarBarController.h"

#include "app/shell/SettingsStore.h"
#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TaskbarDropView.h"
#include "app/taskbar/TaskbarHostingView.h"
#include "app/taskbar/ViewMenus.h"
#include "core/ButtonDrag.h"
#include "core/Localization.h"
#include "core/ScreenGeometry.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsel {

namespace {

// The two sets differ only in the bit for joining all desktops, which `pinToDesktops` takes away.
constexpr unsigned everyDesktop =
    TamselPanel::canJoinAllSpaces | TamselPanel::stationary | TamselPanel::ignoresCycle;  // 0x51
constexpr unsigned ownDesktop = TamselPanel::stationary | TamselPanel::ignoresCycle;      // 0x50

}  // namespace

// The initialisers depend on the order in which the members are declared. `model` reads the id
// from the parameter, so it must come before the `display` member, which moves the parameter away;
// `panel_` is built from the member `platform_`, so it must come after that.
TaskbarBarController::TaskbarBarController(const platform::Platform& platform, DisplayInfo display, bool isMainBar,
                                           SettingsStore& store, BarSources sources)
    : model(display.area.id, isMainBar),
      display(std::move(display)),
      platform_(platform),
      store_(store),
      sources_(sources),
      panel_(std::make_unique<TamselPanel>(platform_)) {
    TamselPanel& p = *panel_;
    p.level = TamselPanel::floatingLevel;
    p.isFloatingPanel = true;
    p.hidesOnDeactivate = false;
    p.isOpaque = false;
    p.hasShadow = false;
    p.isMovable = false;
    p.isReleasedWhenClosed = false;
    // A starting value; the call below replaces it when the settings pin the bar to its desktop.
    p.setCollectionBehavior(everyDesktop);
    applyCollectionBehavior();
    p.setAccessibleName(QString::fromStdString(tr("Taskbar")));

    // The drop view is the panel's content and the hosting view fills it; the hosting view
    // takes no drags and never resizes the panel from its content.
    dropView_ = new TaskbarDropView(platform_, &p);
    dropView_->controller = self_;
    hostingView_ = new TaskbarHostingView(model, store_, platform_, sources_, sources_.tray ? *sources_.tray : noTray_,
                                          dropView_);
    hostingView_->controller = self_;

    // The closure must not keep the controller alive, so it holds `self_` weakly and does nothing
    // once that is gone. Activation by this way carries no modifier keys, hence the 0.
    std::weak_ptr<TaskbarBarController*> weak = self_;
    model.onActivate = [weak](const HitTarget& target) {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto delegate = (*self)->delegate.lock()) delegate->activate(**self, target, 0);
    };
}

// The observer and the timer are registered with the platform and would otherwise outlast the
// controller.
TaskbarBarController::~TaskbarBarController() {
    removeResignObserver();
    if (autoHideTimer) autoHideTimer->invalidate();
}

TaskbarMetrics TaskbarBarController::metrics() const { return BarPlacement::metrics(store_.settings()); }

double TaskbarBarController::primaryHeight() const {
    return BarPlacement::primaryHeight(platform_.screens->screens());
}

Rect TaskbarBarController::barFrame() const {
    return BarPlacement::barFrame(store_.settings(), display.area, primaryHeight());
}

// The frame while the bar is not hidden. `hiddenFrame` is worked out from this one, so the menu
// bar push counts there too.
Rect TaskbarBarController::shownFrame() const {
    return BarPlacement::pushedFrame(barFrame(), store_.settings().edge, menuBarPush);
}

Rect TaskbarBarController::hiddenFrame() const { return BarPlacement::hiddenFrame(shownFrame(), store_.settings().edge); }

Rect TaskbarBarController::currentFrame() const { return isHiddenByAutoHide ? hiddenFrame() : shownFrame(); }

// Brings everything in line with the current settings and hidden state. The model's width and
// direction are set before `layoutNow`, so that the layout works with the new values.
void TaskbarBarController::applyFrame(bool animated) {
    const TaskbarSettings& settings = store_.settings();
    const Rect frame = currentFrame();
    model.width.set(frame.width());
    model.isVertical = isVertical(settings.edge);
    // Either the program's own setting or the system's is enough to drop the animation. A platform
    // without appearance information counts as not asking for it.
    const bool reduceMotion =
        settings.reduceMotion || (platform_.appearance && platform_.appearance->reduceMotion());
    panel_->setFrame(frame, primaryHeight(), animated && !reduceMotion ? frameAnimationDuration : 0);
    // The views get their final size at once, even while an animated panel is still on its way
    // there.
    const QRect content(0, 0, static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
    dropView_->setGeometry(content);
    hostingView_->setGeometry(content);
    hostingView_->layoutNow();
}

// Moves the bar out of the menu bar's way, without animation. The new push is stored even while
// the bar is hidden, so the next `applyFrame` takes it into account; only the move itself is
// skipped then. No value from `nextPush` means there is nothing to change.
void TaskbarBarController::applyMenuBarOffset(double push) {
    const TaskbarEdge edge = store_.settings().edge;
    const auto next = BarPlacement::nextPush(edge, push, menuBarPush);
    if (!next) return;
    menuBarPush = *next;
    if (isHiddenForFullScreen || isHiddenByAutoHide) return;
    panel_->setFrame(BarPlacement::pushedFrame(barFrame(), edge, menuBarPush), primaryHeight());
}

// Turns a part's frame within the bar into screen coordinates. The panel reports the frame it was
// last given, so during an animation the answer is already the one at the destination. A part that
// has no frame in the model gives nothing.
std::optional<Rect> TaskbarBarController::screenFrame(const HitTarget& target) const {
    const auto it = model.frames.find(target);
    if (it == model.frames.end()) return std::nullopt;
    return BarPlacement::screenFrame(it->second, panel_->frame());
}

void TaskbarBarController::applyCollectionBehavior() {
    const unsigned wanted = store_.settings().pinToDesktops ? ownDesktop : everyDesktop;
    if (panel_->collectionBehavior() != wanted) panel_->setCollectionBehavior(wanted);
}

void TaskbarBarController::pointerMoved(Point point) {
    const std::optional<HitTarget> target = model.hitTest(point);
    // Moves within one part stop here, so the delegate hears only of changes from one part to
    // another.
    if (target == model.hovered.get()) return;
    model.hovered.set(target);
    if (const auto d = delegate.lock()) d->hoverChanged(*this, target);
}

void TaskbarBarController::pointerExited() {
    model.hovered.set(std::nullopt);
    if (const auto d = delegate.lock()) d->hoverChanged(*this, std::nullopt);
}

// Starts a gesture and clears what an earlier one left. A press on an empty stretch closes the
// popups at once; a press on a part leaves them to whatever its release brings.
void TaskbarBarController::pointerDown(Point point) {
    model.pressed.set(model.hitTest(point));
    if (!model.pressed.get())
        if (const auto d = delegate.lock()) d->closePopups();
    pressStart = point;
    isDragging = false;
    isMovingBar = false;
    // A press ends hovering for the coordinator; the hovered look stays.
    if (const auto d = delegate.lock()) d->hoverChanged(*this, std::nullopt);
}

double TaskbarBarController::axis(Point point) const {
    return isVertical(store_.settings().edge) ? point.y : point.x;
}

// The middle of a part along the bar, in the same coordinates as `axis`, so the two can be
// compared. Empty for a part without a frame.
std::optional<double> TaskbarBarController::mid(const HitTarget& target) const {
    const auto it = model.frames.find(target);
    if (it == model.frames.end()) return std::nullopt;
    return isVertical(store_.settings().edge) ? it->second.midY() : it->second.midX();
}

// Picks what a drag moves: the bar when the press hit no part, otherwise the pressed button. A
// locked bar allows neither, and a drag with no press before it is ignored.
void TaskbarBarController::pointerDragged(Point point) {
    if (store_.settings().locked || !pressStart) return;
    const std::optional<HitTarget> pressed = model.pressed.get();
    if (!pressed) {
        moveBar(*pressStart, point);
        return;
    }
    // Only buttons are dragged; Start, the clock and the tray stay where they are.
    if (pressed->kind != HitTarget::Kind::item) return;
    // Until the pointer has gone far enough the gesture may still end as a click. From then on
    // `dragOrder` is a working copy of the buttons that the rest of the drag rearranges.
    if (!isDragging) {
        if (!ButtonDrag::isDrag(*pressStart, point)) return;
        isDragging = true;
        dragOrder = model.items.get();
        model.draggingID.set(pressed->id);
    }
    dragButton(point);
}

// Moves the dragged button to the place under the pointer. There must be a pressed part, which
// `pointerDragged` checks before it calls this. A button that was not in the list when the drag
// began is left alone.
void TaskbarBarController::dragButton(Point point) {
    const std::string& id = model.pressed.get()->id;
    const auto found = std::find_if(dragOrder.begin(), dragOrder.end(), [&](const TaskbarItem& b) { return b.id == id; });
    if (found == dragOrder.end()) return;
    const int from = static_cast<int>(found - dragOrder.begin());
    const bool launcher = found->kind == TaskbarItem::Kind::launcher;

    // With a separate quick launch on the main bar, launchers trade places only with launchers and
    // the other buttons only among themselves. For two launchers at 0 and 1 and two windows at 2
    // and 3, dragging a window leaves 2 and 3 as candidates.
    bool grouped = false;
    if (store_.settings().separateQuickLaunch && model.isMainBar.get()) {
        grouped = true;
        if (!launcher) {
            const std::optional<int> index = dropIndex(point);
            // An empty index is stored as well: once the pointer leaves the strip the marker goes
            // away, and a release there reorders the buttons instead of pinning.
            if (index != model.quickLaunchDropIndex.get()) model.quickLaunchDropIndex.set(index);
            // Over the strip the buttons keep their order and the marker shows the pin's place.
            if (index) return;
        }
    }
    // The two lists run in parallel: `mids[k]` is the middle of the button at `candidates[k]`, or
    // empty when that button has no frame.
    std::vector<int> candidates;
    std::vector<std::optional<double>> mids;
    for (size_t i = 0; i < dragOrder.size(); ++i) {
        if (grouped && (dragOrder[i].kind == TaskbarItem::Kind::launcher) != launcher) continue;
        candidates.push_back(static_cast<int>(i));
        mids.push_back(mid(HitTarget::item(dragOrder[i].id)));
    }
    if (candidates.empty()) return;
    // `target` is a position in `dragOrder`, like `from`, and not a position among the candidates.
    const int target = ButtonDrag::targetIndex(from, candidates, mids, axis(point));
    if (target == from) return;
    dragOrder = ButtonDrag::moved(std::move(dragOrder), from, target);
    // The model shows the new order during the drag; the delegate is told of it only on release.
    model.items.set(dragOrder);
}

// Once past the threshold `isMovingBar` stays set until the release, even if the pointer comes
// back to where it started, so that release never counts as a click.
void TaskbarBarController::moveBar(Point from, Point to) {
    if (!isMovingBar) {
        if (!ButtonDrag::isDrag(from, to)) return;
        isMovingBar = true;
    }
    if (!platform_.events) return;
    // `to` is relative to the bar, so the nearest edge is judged from the pointer's place on the
    // screen. The delegate hears of a new edge during the drag, and again with each drag event
    // until the settings hold that edge.
    const TaskbarEdge edge = ScreenGeometry::nearestEdge(platform_.events->mouseLocation(), display.screen.frame);
    if (edge == store_.settings().edge) return;
    if (const auto d = delegate.lock()) d->taskbarDraggedToEdge(edge);
}

// The place a dragged button would take among the launchers, or nothing when the pointer is
// outside the strip. The strip runs from the end of the search part, or of Start without one, to
// the beginning of the first button that is not a launcher. With search ending at 100 and that
// button starting at 260, it spans 100 to 260.
std::optional<int> TaskbarBarController::dropIndex(Point point) const {
    const bool vertical = isVertical(store_.settings().edge);
    auto frameOf = [&](const HitTarget& target) -> std::optional<Rect> {
        const auto it = model.frames.find(target);
        if (it == model.frames.end()) return std::nullopt;
        return it->second;
    };
    double start = 0;
    if (const auto f = frameOf(HitTarget::plain(HitTarget::Kind::search))) start = vertical ? f->maxY() : f->maxX();
    else if (const auto g = frameOf(HitTarget::plain(HitTarget::Kind::start))) start = vertical ? g->maxY() : g->maxX();

    // Without such a button, or without a frame for it, the strip has no far end.
    double end = std::numeric_limits<double>::max();
    const std::optional<std::string> dragged = model.draggingID.get();
    const auto& items = model.items.get();
    // The dragged button is passed over, as it must not mark the end of the strip it is being
    // dropped into.
    const auto firstRunning = std::find_if(items.begin(), items.end(), [&](const TaskbarItem& b) {
        return b.kind != TaskbarItem::Kind::launcher && b.id != dragged;
    });
    if (firstRunning != items.end())
        if (const auto f = frameOf(HitTarget::item(firstRunning->id))) end = vertical ? f->minY() : f->minX();

    std::vector<std::optional<double>> launcherMids;
    for (const auto& button : dragOrder)
        if (button.kind == TaskbarItem::Kind::launcher) launcherMids.push_back(mid(HitTarget::item(button.id)));
    return ButtonDrag::quickLaunchIndex(axis(point), start, end, launcherMids);
}

// Ends the gesture in one of three ways: a moved bar needs nothing more, a dragged button is
// pinned or its order committed, and anything else may be a click. The press is cleared first, so
// the delegate never sees a part still pressed.
void TaskbarBarController::pointerUp(Point point, uint64_t modifierFlags) {
    const std::optional<HitTarget> pressed = model.pressed.get();
    model.pressed.set(std::nullopt);
    pressStart.reset();
    if (isMovingBar) {
        isMovingBar = false;
        return;
    }
    if (isDragging && model.draggingID.get()) {
        isDragging = false;
        const std::string id = *model.draggingID.get();
        model.draggingID.set(std::nullopt);
        // An index is left only when the last drag event was over the quick launch strip; then the
        // button is pinned there and the rearranged order is not committed.
        const std::optional<int> index = model.quickLaunchDropIndex.get();
        const auto d = delegate.lock();
        if (!index) {
            if (d) d->commitButtonDrag(id, dragOrder);
        } else {
            model.quickLaunchDropIndex.set(std::nullopt);
            if (d) d->pinDraggedButton(*this, id, *index);
        }
        return;
    }
    isDragging = false;
    if (!pressed) return;
    // Moving off the pressed part before releasing cancels the click.
    const std::optional<HitTarget> target = model.hitTest(point);
    // `pressed` is known to hold a part here, so equality also means that `target` does.
    if (target != pressed) return;
    if (const auto d = delegate.lock()) d->activate(*this, *target, modifierFlags);
}

// Asks the delegate for the menu of the part at `point`, or of the bar itself where there is none.
// Hovering ends and popups close before the menu is built. No delegate or no menu gives nothing.
std::optional<platform::Menu> TaskbarBarController::contextMenu(Point point) {
    const auto d = delegate.lock();
    if (!d) return std::nullopt;
    d->hoverChanged(*this, std::nullopt);
    d->closePopups();
    std::optional<platform::Menu> menu = d->contextMenu(*this, model.hitTest(point));
    if (!menu) return std::nullopt;
    menu->appearance = d->menuAppearance();
    return menu;
}

// Opens a button's menu beside the button. A button without a known frame falls through to opening
// at the pointer.
void TaskbarBarController::showContextMenu(Point point) {
    const std::optional<platform::Menu> menu = contextMenu(point);
    if (!menu || !platform_.menus) return;
    const std::optional<HitTarget> target = model.hitTest(point);
    if (target && target->kind == HitTarget::Kind::item) {
        if (const auto anchor = screenFrame(*target)) {
            popUpBeside(*menu, *anchor);
            return;
        }
    }
    // Elsewhere the menu opens at the pointer.
    const QPointF global = hostingView_->mapToGlobal(QPointF(point.x, point.y));
    platform_.menus->popUp(*menu, ViewMenus::screenPoint(global, platform_.screens));
}

// Needs `platform_.menus`, which both callers check. The anchor is in screen coordinates.
void TaskbarBarController::popUpBeside(const platform::Menu& menu, const Rect& anchor) {
    const TaskbarEdge edge = store_.settings().edge;
    const PopupAlignment alignment = isVertical(edge) ? PopupAlignment::start(0) : PopupAlignment::center();
    const Rect frame = ScreenGeometry::popupFrame(platform_.menus->size(menu), anchor, alignment, edge, panel_->frame(),
                                                  display.screen.visibleFrame, menuGap, menuMargin);
    // Screen coordinates grow upwards, so the menu's top-left corner is (minX, maxY): a frame at
    // (300, 60) that is 200 high opens at (300, 260).
    platform_.menus->popUp(menu, {frame.minX(), frame.maxY()});
}

void TaskbarBarController::middleClick(Point point) {
    const std::optional<HitTarget> target = model.hitTest(point);
    if (!target || target->kind != HitTarget::Kind::item) return;
    const auto d = delegate.lock();
    if (!d) return;
    // The part under the pointer may belong to a button the model no longer has.
    const std::optional<TaskbarItem> item = model.item(target->id);
    if (!item) return;
    d->hideWindowList();
    d->openNewWindow(*item);
}

// Changes the volume when the pointer is over the quick settings part and a delegate exists.
// Values that are not finite are turned away first, since a NaN would pass through the clamp.
void TaskbarBarController::scrollVolume(double dy, bool precise, Point point) {
    if (dy == 0 || !std::isfinite(dy) || !delegate.lock()) return;
    const std::optional<HitTarget> target = model.hitTest(point);
    if (!target || target->kind != HitTarget::Kind::quickSettings) return;
    TraySources& tray = sources_.tray ? *sources_.tray : noTray_;
    if (!tray.volumeSettable()) return;
    // A precise device moves the volume in proportion to `dy`; a wheel moves it one fixed step
    // whatever the size of `dy`. From 0.98, a step of 0.05 ends at 1.0.
    const double step = precise ? dy * preciseVolumeStep : (dy > 0 ? notchVolumeStep : -notchVolumeStep);
    tray.setVolume(std::clamp(tray.volume() + step, 0.0, 1.0));
}

// Brings the timer in line with the setting, so it can be called after any change: a timer already
// running is kept, and switching auto-hide off stops it and brings a hidden bar back.
void TaskbarBarController::startAutoHide() {
    if (store_.settings().autoHide) {
        if (autoHideTimer || !platform_.mainLoop) return;
        std::weak_ptr<TaskbarBarController*> weak = self_;
        autoHideTimer = platform_.mainLoop->scheduleTimer(autoHideInterval, true, [weak] {
            if (const auto self = weak.lock()) (*self)->autoHideTick();
        });
        return;
    }
    if (autoHideTimer) autoHideTimer->invalidate();
    autoHideTimer.reset();
    if (isHiddenByAutoHide) {
        isHiddenByAutoHide = false;
        applyFrame(true);
    }
}

// One check of the pointer. A hidden bar only looks for a reason to appear. A shown bar notes in
// `leftAt` when the pointer was first seen away, and hides once that is longer ago than the delay;
// any tick with a reason to stay starts the wait over.
void TaskbarBarController::autoHideTick() {
    if (!platform_.events) return;
    const TaskbarEdge edge = store_.settings().edge;
    const Rect shown = shownFrame();
    const Point pointer = platform_.events->mouseLocation();
    if (isHiddenByAutoHide) {
        if (BarPlacement::revealsHiddenBar(edge, shown, display.screen.frame, pointer)) revealFromAutoHide();
        return;
    }
    const auto d = delegate.lock();
    const bool keepShown = BarPlacement::keepsShownBar(edge, shown, pointer) || isMovingBar ||
                           (d && d->isAnyPopupVisible()) || model.pressed.get().has_value();
    if (keepShown) {
        leftAt.reset();
        return;
    }
    // Without a clock the time stays 0, so no time ever passes and the bar does not hide.
    const double now = platform_.clock ? platform_.clock->uptime() : 0;
    if (!leftAt) {
        leftAt = now;
        return;
    }
    // With a delay of 0.5, a pointer first seen away at 10.0 hides the bar at the first tick after
    // 10.5.
    if (now - *leftAt > autoHideDelay) {
        leftAt.reset();
        isHiddenByAutoHide = true;
        applyFrame(true);
    }
}

void TaskbarBarController::revealFromAutoHide() {
    if (!isHiddenByAutoHide) return;
    isHiddenByAutoHide = false;
    // The next hiding has to wait the full delay again.
    leftAt.reset();
    applyFrame(true);
}

// The parts that have a frame, in the order they stand along the bar, since the order of
// `model.frames` need not be that one. Middles at 40, 300 and 120 come out as 40, 120, 300.
std::vector<HitTarget> TaskbarBarController::focusOrder() const {
    std::vector<std::pair<double, HitTarget>> parts;
    parts.reserve(model.frames.size());
    const bool vertical = isVertical(store_.settings().edge);
    for (const auto& [target, frame] : model.frames) parts.emplace_back(vertical ? frame.midY() : frame.midX(), target);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HitTarget> order;
    order.reserve(parts.size());
    for (auto& part : parts) order.push_back(std::move(part.second));
    return order;
}

// Gives the bar the keyboard. A bar hidden by auto-hide is brought back first; one hidden for a
// full-screen window, or with no parts, takes no focus.
void TaskbarBarController::focusForKeyboard() {
    const std::vector<HitTarget> order = focusOrder();
    if (order.empty() || isHiddenForFullScreen) return;
    revealFromAutoHide();
    isKeyboardFocused = true;
    // Must come before the next call, which otherwise only shows the panel without making it key.
    panel_->setAllowsKey(true);
    panel_->makeKeyAndOrderFront();
    hostingView_->setFocusPolicy(Qt::StrongFocus);
    hostingView_->setFocus(Qt::OtherFocusReason);

    const auto button = std::find_if(order.begin(), order.end(),
                                     [](const HitTarget& t) { return t.kind == HitTarget::Kind::item; });
    // Focus starts on the first button, or on the first part when there are no buttons.
    setFocus(button != order.end() ? *button : order.front());

    // Focusing twice in a row must not leave two observers.
    removeResignObserver();
    if (!platform_.notifications) return;
    std::weak_ptr<TaskbarBarController*> weak = self_;
    const std::string panelNumber = panel_->windowNumber();
    resignObserver = platform_.notifications->addObserver(
        platform::NotificationName::windowDidResignKey, [weak, panelNumber](const platform::Notification& note) {
            // Every panel posts this notification; the number picks out this bar's own.
            if (note.object != panelNumber) return;
            if (const auto self = weak.lock()) (*self)->keyFocusResigned();
        });
}

void TaskbarBarController::removeResignObserver() {
    if (resignObserver && platform_.notifications) platform_.notifications->removeObserver(*resignObserver);
    resignObserver.reset();
}

// Ends keyboard use from the bar's side. The flag and the observer go first, because
// `setAllowsKey(false)` makes a key panel post its resign notification at once, which would
// otherwise lead back into `keyFocusResigned`.
void TaskbarBarController::endKeyboardFocus(bool giveUpKey) {
    if (!isKeyboardFocused) return;
    isKeyboardFocused = false;
    removeResignObserver();
    setFocus(std::nullopt);
    // Read before `setAllowsKey(false)`, after which the panel never counts as key.
    const bool wasKey = panel_->isKeyWindow();
    panel_->setAllowsKey(false);
    hostingView_->setFocusPolicy(Qt::NoFocus);
    if (giveUpKey && wasKey) {
        // Hiding the panel makes the window system let go of its focus; it is then shown again
        // without being activated.
        panel_->orderOut();
        if (!isHiddenForFullScreen) panel_->orderFrontRegardless();
    }
}

// The other way out: the panel has already lost key status, so it need not be hidden and shown
// again.
void TaskbarBarController::keyFocusResigned() {
    if (!isKeyboardFocused) return;
    isKeyboardFocused = false;
    removeResignObserver();
    setFocus(std::nullopt);
    panel_->setAllowsKey(false);
    hostingView_->setFocusPolicy(Qt::NoFocus);
}

// Marks the part as hovered and tells the delegate, just as a pointer resting on it would.
void TaskbarBarController::setFocus(const std::optional<HitTarget>& target) {
    model.hovered.set(target);
    if (const auto d = delegate.lock()) d->hoverChanged(*this, target);
}

void TaskbarBarController::moveFocus(int step) {
    const std::vector<HitTarget> order = focusOrder();
    if (order.empty()) return;
    const auto n = static_cast<int>(order.size());
    const std::optional<HitTarget> hovered = model.hovered.get();
    const auto at = hovered ? std::find(order.begin(), order.end(), *hovered) : order.end();
    const int current = at == order.end() ? 0 : static_cast<int>(at - order.begin());
    // Wraps at both ends. The remainder of a negative number is negative, so `n` is added before
    // the second one: with five parts, -1 from position 0 gives 4. A focused part that is no
    // longer in the order counts as position 0.
    setFocus(order[static_cast<size_t>(((current + step) % n + n) % n)]);
}

// The keyboard's counterpart of `showContextMenu`. It has no pointer to fall back on, so a part
// without a frame opens no menu.
void TaskbarBarController::showFocusedMenu(const HitTarget& target) {
    const auto d = delegate.lock();
    if (!d) return;
    d->hoverChanged(*this, std::nullopt);
    d->closePopups();
    std::optional<platform::Menu> menu = d->contextMenu(*this, target);
    if (!menu) return;
    menu->appearance = d->menuAppearance();
    const std::optional<Rect> anchor = screenFrame(target);
    if (!anchor || !platform_.menus) return;
    popUpBeside(*menu, *anchor);
}

// Says whether the key was taken. While the bar has keyboard focus every key is, known or not;
// without it none is. If there are no parts left, the first key ends the focus.
bool TaskbarBarController::handleKey(uint16_t keyCode, uint64_t modifierFlags) {
    if (!isKeyboardFocused) return false;
    const std::vector<HitTarget> order = focusOrder();
    if (order.empty()) {
        endKeyboardFocus(true);
        return true;
    }
    const bool shift = (modifierFlags & platform::EventFlag::shift) != 0;
    const std::optional<HitTarget> focused = model.hovered.get();
    switch (keyCode) {
        case BarKey::right:
        case BarKey::down: moveFocus(1); break;
        case BarKey::left:
        case BarKey::up: moveFocus(-1); break;
        case BarKey::tab: moveFocus(shift ? -1 : 1); break;
        case BarKey::home: setFocus(order.front()); break;
        case BarKey::end: setFocus(order.back()); break;
        case BarKey::escape: endKeyboardFocus(true); break;
        case BarKey::f10:
            if (shift && focused) showFocusedMenu(*focused);
            break;
        case BarKey::returnKey:
        case BarKey::enter:
        case BarKey::space:
            if (!focused) break;
            // Focus ends before the activation, so the bar has given up key status when the
            // delegate acts. `focused` is a copy and outlives the clearing of the hovered part.
            endKeyboardFocus(true);
            // Of the modifiers only shift is passed on.
            if (const auto d = delegate.lock()) d->activate(*this, *focused, modifierFlags & platform::EventFlag::shift);
            break;
        default: break;  // taken without a sound
    }
    return true;
}

}  // namespace tamsel
