/*
 * Runs the quick-settings panel through one cycle: toggle() decides between hiding and opening,
 * open() refreshes the status, builds new content and places it, and hide() records the time that
 * the next toggle() checks. Losing key status leads to the same hide() as the button and the
 * links.
 */
#include "app/tray/QuickSettingsPopup.h"

#include "app/tracking/LaunchHelpers.h"
#include "app/tray/TrayStatus.h"
#include "core/PopupAlignment.h"
#include "core/ScreenGeometry.h"
#include "core/SettingsPane.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

namespace tamsel {

QuickSettingsPopup::QuickSettingsPopup(const platform::Platform& platform, SettingsStore& store, TrayStatus& status,
                                       const SurfaceMaker& makeSurface)
    : platform_(platform), store_(store), status_(status), surface_(makeSurface()) {
    surface_->onResignKey = [this] { hide(); };
}

// The surface is destroyed after this body, so a resign during its teardown must no longer reach
// the popup.
QuickSettingsPopup::~QuickSettingsPopup() { surface_->onResignKey = nullptr; }

bool QuickSettingsPopup::isVisible() const { return surface_->isVisible(); }

void QuickSettingsPopup::show(TaskbarBarSeam& bar) {
    if (!isVisible()) toggle(bar);
}

void QuickSettingsPopup::toggle(TaskbarBarSeam& bar) {
    if (isVisible()) {
        hide();
        return;
    }
    // If it hid at uptime 100.0, a toggle at 100.1 is dropped and one at 100.5 opens it.
    if (hiddenAt_ && platform_.clock->uptime() - *hiddenAt_ < reopenGuard) return;
    open(bar);
}

void QuickSettingsPopup::open(TaskbarBarSeam& bar) {
    status_.refreshVolume();
    status_.refreshNetwork();
    status_.refreshBattery();

    QuickSettingsContent content;
    content.tamselKitInstalled = isApplicationInstalled(platform_, companionAudioUtilityID);
    const std::weak_ptr<int> alive = alive_;
    // A pane opens even when the popup has gone meanwhile.
    content.onOpen = [this, alive, workspace = platform_.workspace](const std::string& pane) {
        // Only hide() needs the popup; `workspace` is the closure's own copy, so the next line
        // works without it.
        if (alive.lock()) hide();
        if (const auto url = settingsPaneURL(pane); url && workspace) workspace->openURL(*url);
    };
    content.onAudio = [this, alive] {
        if (!alive.lock()) return;
        hide();
        if (onAudio) onAudio();
    };
    // The content comes first because its size decides the frame, and the frame is set before the
    // panel shows.
    const Size size = surface_->setContent(content);

    surface_->setFrame(frame(size, bar.screenFrame(HitTarget::plain(HitTarget::Kind::quickSettings)), bar.panelFrame(),
                             bar.display().screen.visibleFrame, store_.settings().edge));
    surface_->makeKeyAndOrderFront();
}

void QuickSettingsPopup::hide() {
    // Leaving early also keeps the recorded time, so closing a hidden popup does not restart the
    // reopen guard. `hiding_` stops the nested call that orderOut() can cause through onResignKey.
    if (hiding_ || !surface_->isVisible()) return;
    hiding_ = true;
    hiddenAt_ = platform_.clock->uptime();
    surface_->orderOut();
    hiding_ = false;
}

Rect QuickSettingsPopup::frame(Size size, const std::optional<Rect>& button, const Rect& panel, const Rect& visible,
                               TaskbarEdge edge) {
    return ScreenGeometry::popupFrame(size, button.value_or(panel), PopupAlignment::end(), edge, panel, visible, gap,
                                      margin);
}

}  // namespace tamsel
