#include "app/taskbar/TaskbarBarController.h"

#include "app/shell/SettingsStore.h"
#include "app/taskbar/BarPlacement.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

constexpr unsigned everyDesktop =
    TamselPanel::canJoinAllSpaces | TamselPanel::stationary | TamselPanel::ignoresCycle;  // 0x51
constexpr unsigned ownDesktop = TamselPanel::stationary | TamselPanel::ignoresCycle;      // 0x50

}  // namespace

TaskbarBarController::TaskbarBarController(const platform::Platform& platform, DisplayInfo display, bool isMainBar,
                                           SettingsStore& store)
    : model(display.area.id, isMainBar),
      display(std::move(display)),
      platform_(platform),
      store_(store),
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

}  // namespace tamsel
