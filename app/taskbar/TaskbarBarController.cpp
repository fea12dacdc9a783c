#include "app/taskbar/TaskbarBarController.h"

#include "app/shell/SettingsStore.h"
#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TaskbarHostingView.h"
#include "core/Localization.h"
#include "core/ScreenGeometry.h"
#include "platform/Appearance.h"
#include "platform/MenuPresenter.h"
#include "platform/Screens.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace {

constexpr unsigned everyDesktop =
    TamselPanel::canJoinAllSpaces | TamselPanel::stationary | TamselPanel::ignoresCycle;  // 0x51
constexpr unsigned ownDesktop = TamselPanel::stationary | TamselPanel::ignoresCycle;      // 0x50

}  // namespace

TaskbarBarController::TaskbarBarController(const platform::Platform& platform, DisplayInfo display, bool isMainBar,
                                           SettingsStore& store, BarSources sources)
    : model(display.area.id, isMainBar),
      display(std::move(display)),
      platform_(platform),
      store_(store),
      sources_(sources),
      panel_(std::make_unique<TamselPanel>()) {
    TamselPanel& p = *panel_;
    p.level = TamselPanel::floatingLevel;
    p.isFloatingPanel = true;
    p.hidesOnDeactivate = false;
    p.isOpaque = false;
    p.hasShadow = false;
    p.isMovable = false;
    p.isReleasedWhenClosed = false;
    p.setCollectionBehavior(everyDesktop);
    applyCollectionBehavior();
    p.setAccessibleName(QString::fromStdString(tr("Taskbar")));

    // The hosting view fills the panel; it never resizes the panel from its content.
    hostingView_ = new TaskbarHostingView(model, store_, platform_, sources_, sources_.tray ? *sources_.tray : noTray_, &p);
    hostingView_->controller = self_;

    std::weak_ptr<TaskbarBarController*> weak = self_;
    model.onActivate = [weak](const HitTarget& target) {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto delegate = (*self)->delegate.lock()) delegate->activate(**self, target, 0);
    };
}

TaskbarBarController::~TaskbarBarController() = default;

TaskbarMetrics TaskbarBarController::metrics() const { return BarPlacement::metrics(store_.settings()); }

double TaskbarBarController::primaryHeight() const {
    return BarPlacement::primaryHeight(platform_.screens->screens());
}

Rect TaskbarBarController::barFrame() const {
    return BarPlacement::barFrame(store_.settings(), display.area, primaryHeight());
}

Rect TaskbarBarController::hiddenFrame() const {
    const TaskbarEdge edge = store_.settings().edge;
    return BarPlacement::hiddenFrame(BarPlacement::pushedFrame(barFrame(), edge, menuBarPush), edge);
}

Rect TaskbarBarController::currentFrame() const {
    if (isHiddenByAutoHide) return hiddenFrame();
    return BarPlacement::pushedFrame(barFrame(), store_.settings().edge, menuBarPush);
}

void TaskbarBarController::applyFrame(bool animated) {
    const TaskbarSettings& settings = store_.settings();
    const Rect frame = currentFrame();
    model.width.set(frame.width());
    model.isVertical = isVertical(settings.edge);
    const bool reduceMotion =
        settings.reduceMotion || (platform_.appearance && platform_.appearance->reduceMotion());
    panel_->setFrame(frame, primaryHeight(), animated && !reduceMotion ? frameAnimationDuration : 0);
    hostingView_->setGeometry(0, 0, static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
    hostingView_->layoutNow();
}

void TaskbarBarController::applyMenuBarOffset(double push) {
    const TaskbarEdge edge = store_.settings().edge;
    const auto next = BarPlacement::nextPush(edge, push, menuBarPush);
    if (!next) return;
    menuBarPush = *next;
    if (isHiddenForFullScreen || isHiddenByAutoHide) return;
    panel_->setFrame(BarPlacement::pushedFrame(barFrame(), edge, menuBarPush), primaryHeight());
}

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
    if (target == model.hovered.get()) return;
    model.hovered.set(target);
    if (const auto d = delegate.lock()) d->hoverChanged(*this, target);
}

void TaskbarBarController::pointerExited() {
    model.hovered.set(std::nullopt);
    if (const auto d = delegate.lock()) d->hoverChanged(*this, std::nullopt);
}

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

void TaskbarBarController::pointerDragged(Point) {}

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
        return;
    }
    isDragging = false;
    if (!pressed) return;
    // Moving off the pressed part before releasing cancels the click.
    const std::optional<HitTarget> target = model.hitTest(point);
    if (target != pressed) return;
    if (const auto d = delegate.lock()) d->activate(*this, *target, modifierFlags);
}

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

void TaskbarBarController::showContextMenu(Point point) {
    const std::optional<platform::Menu> menu = contextMenu(point);
    if (!menu || !platform_.menus) return;
    const Rect bar = panel_->frame();
    const std::optional<HitTarget> target = model.hitTest(point);
    if (target && target->kind == HitTarget::Kind::item) {
        if (const auto anchor = screenFrame(*target)) {
            const TaskbarEdge edge = store_.settings().edge;
            const PopupAlignment alignment = isVertical(edge) ? PopupAlignment::start(0) : PopupAlignment::center();
            const Rect frame = ScreenGeometry::popupFrame(platform_.menus->size(*menu), *anchor, alignment, edge, bar,
                                                          display.screen.visibleFrame, menuGap, menuMargin);
            platform_.menus->popUp(*menu, {frame.minX(), frame.maxY()});
            return;
        }
    }
    // Elsewhere the menu opens at the pointer.
    platform_.menus->popUp(*menu, {bar.minX() + point.x, bar.maxY() - point.y});
}

void TaskbarBarController::middleClick(Point point) {
    const std::optional<HitTarget> target = model.hitTest(point);
    if (!target || target->kind != HitTarget::Kind::item) return;
    const auto d = delegate.lock();
    if (!d) return;
    const std::optional<TaskbarItem> item = model.item(target->id);
    if (!item) return;
    d->hideWindowList();
    d->openNewWindow(*item);
}

void TaskbarBarController::scrollVolume(double dy, bool precise, Point point) {
    if (dy == 0 || !std::isfinite(dy) || !delegate.lock()) return;
    const std::optional<HitTarget> target = model.hitTest(point);
    if (!target || target->kind != HitTarget::Kind::quickSettings) return;
    TraySources& tray = sources_.tray ? *sources_.tray : noTray_;
    if (!tray.volumeSettable()) return;
    const double step = precise ? dy * preciseVolumeStep : (dy > 0 ? notchVolumeStep : -notchVolumeStep);
    tray.setVolume(std::clamp(tray.volume() + step, 0.0, 1.0));
}

}  // namespace tamsel
