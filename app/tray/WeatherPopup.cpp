/*
 * Shows the weather surface beside its bar button and hides it again, with the click-away monitor
 * running just while it is open.
 */
#include "app/tray/WeatherPopup.h"

#include "app/shell/SettingsStore.h"
#include "app/tray/TaskbarWeather.h"
#include "core/ScreenGeometry.h"
#include "platform/Workspace.h"

namespace tamsel {

WeatherPopup::WeatherPopup(const platform::Platform& platform, SettingsStore& store, TaskbarWeather& weather,
                           const MakeSurface& makeSurface)
    : platform_(platform), store_(store), weather_(weather) {
    // Made in the body, when the members are all constructed, because the surface is handed this
    // popup and may use its weather and mark.
    surface_ = makeSurface(*this);
}

WeatherPopup::~WeatherPopup() = default;

bool WeatherPopup::isVisible() const { return surface_->isVisible(); }

void WeatherPopup::show(TaskbarBarSeam& bar) {
    if (surface_->isVisible()) {
        close();
        return;
    }
    weather_.refresh();
    // A mark that failed to load is tried again with each opening, not with each redraw.
    mark_.forgetFailure();
    // The content is renewed before placing, since the frame is computed from its size.
    const Size size = surface_->freshContent();
    // A bar without a weather button frame is anchored by its whole panel instead.
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::weather)).value_or(bar.panelFrame());
    surface_->setFrame(ScreenGeometry::popupFrame(size, anchor, PopupAlignment::start(0), store_.settings().edge,
                                                  bar.panelFrame(), bar.display().screen.visibleFrame, gap, margin));
    surface_->orderFrontRegardless();
    clickAway_.start([this] { close(); });
}

void WeatherPopup::close() {
    clickAway_.stop();
    surface_->orderOut();
}

void WeatherPopup::openSettings() {
    // Closed first, so the popup is gone before the callback runs.
    close();
    if (onSettings) onSettings();
}

void WeatherPopup::openLegalPage() {
    if (const auto& page = weather_.legalPage()) platform_.workspace->openURL(*page);
}

}  // namespace tamsel
