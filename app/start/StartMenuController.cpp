/*
 * Opens and closes the Start menu around one kept panel. Both ways in, against a bar or by
 * toggling, first prepare the model and measure the content, then work out a frame and present it.
 * Closing goes through one hide, which records the time that a later toggle compares against.
 */
#include "app/start/StartMenuController.h"

#include "app/start/SearchModel.h"
#include "app/start/StartMenuPlacement.h"
#include "app/tracking/AppCatalog.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Screens.h"

namespace tamsel {

// The model is declared before the surface, so it is fully built when the maker receives it, and
// it is destroyed after the surface.
StartMenuController::StartMenuController(const platform::Platform& platform, SettingsStore& store, SearchModel& search,
                                         AppCatalog& catalog, std::function<void()> trimSoon,
                                         const SurfaceMaker& makeSurface)
    : platform_(platform), store_(store), catalog_(catalog), trimSoon_(std::move(trimSoon)), model_(search),
      surface_(makeSurface(model_)) {
    surface_->onResignKey = [this] { hide(); };
}

bool StartMenuController::isVisible() const { return surface_->isVisible(); }

// The order matters: the root view draws its content only while the model is active, and the lists
// must be fresh and the model reset before the size is measured, or the frame would fit the
// previous content.
Size StartMenuController::prepareForShow() {
    model_.isActive.set(true);
    catalog_.refresh(false);
    store_.refreshDockApps();
    model_.reset(true);
    return surface_->fittingSize();
}

void StartMenuController::present(const Rect& frame, TaskbarEdge edge, bool reduceMotion) {
    const bool systemReduces = platform_.appearance && platform_.appearance->reduceMotion();
    if (reduceMotion || systemReduces)
        surface_->showAt(frame);
    else
        surface_->slideIn(StartMenuPlacement::slideStart(frame, edge), frame, StartMenuPlacement::slideDuration);
}

void StartMenuController::show(TaskbarBarSeam& bar) {
    const Size size = prepareForShow();
    // The bar comes back with the menu.
    bar.revealFromAutoHide();
    const TaskbarSettings& settings = store_.settings();
    const Rect frame =
        StartMenuPlacement::barFrame(size, settings.edge, settings.alignment,
                                     bar.screenFrame(HitTarget::plain(HitTarget::Kind::start)), bar.panelFrame(),
                                     bar.display().screen.visibleFrame);
    present(frame, settings.edge, settings.reduceMotion);
}

void StartMenuController::toggle() {
    if (isVisible()) return hide();
    // The click or key that calls this may already have hidden the menu by taking key status from
    // it. After a hide at 10.0, a toggle at 10.2 is ignored (0.2 < 0.25) and one at 10.3 opens.
    // The call to hide has no effect here, as the panel is not visible.
    if (hiddenAt_ && platform_.clock->uptime() - *hiddenAt_ < StartMenuPlacement::reopenGuard) return hide();
    const Size size = prepareForShow();

    std::optional<Rect> visible;
    if (platform_.screens) {
        const Point pointer = platform_.events ? platform_.events->mouseLocation() : Point{};
        // The pointer is matched against the whole screen frame, so it also counts outside the
        // visible part, but the menu is placed within the visible frame.
        for (const platform::Screen& screen : platform_.screens->screens())
            if (screen.frame.contains(pointer)) {
                visible = screen.visibleFrame;
                break;
            }
        if (!visible)
            if (const auto main = platform_.screens->mainScreen()) visible = main->visibleFrame;
    }
    present(StartMenuPlacement::centredFrame(size, visible), TaskbarEdge::bottom, store_.settings().reduceMotion);
}

void StartMenuController::hide() {
    if (hiding_ || !surface_->isVisible()) return;
    // Ordering out can call back into this method through onResignKey. The flag stops the nested
    // call, so each hide records its time and asks for a trim once.
    hiding_ = true;
    hiddenAt_ = platform_.clock->uptime();
    surface_->orderOut();
    // Only after the panel is out, so the content does not vanish while it is still on screen.
    model_.isActive.set(false);
    if (trimSoon_) trimSoon_();
    hiding_ = false;
}

}  // namespace tamsel
