#include "app/tray/WeatherPopup.h"

#include "app/shell/SettingsStore.h"
#include "app/tray/TaskbarWeather.h"
#include "core/ScreenGeometry.h"
#include "platform/Workspace.h"

namespace tamsel {

WeatherPopup::WeatherPopup(const platform::Platform& platform, SettingsStore& store, TaskbarWeather& weather,
                           const MakeSurface& makeSurface)
    : platform_(platform), store_(store), weather_(weather) {
    surface_ = makeSurface(*this);
}

WeatherPopup::~WeatherPopup() {
    if (monitor_) platform_.events->removeMonitor(*monitor_);
}

bool WeatherPopup::isVisible() const { return surface_->isVisible(); }

void WeatherPopup::show(TaskbarBarSeam& bar) {
    if (surface_->isVisible()) {
        close();
        return;
    }
    weather_.refresh();
    const Size size = surface_->freshContent();
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::weather)).value_or(bar.panelFrame());
    surface_->setFrame(ScreenGeometry::popupFrame(size, anchor, PopupAlignment::start(0), store_.settings().edge,
                                                  bar.panelFrame(), bar.display().screen.visibleFrame, gap, margin));
    surface_->orderFrontRegardless();
    const platform::EventMask downs = platform::eventMaskBit(platform::EventType::leftMouseDown) |
                                      platform::eventMaskBit(platform::EventType::rightMouseDown);
    // Clicks in the program's own windows do not reach a global monitor.
    const auto token = platform_.events->addGlobalMonitor(downs, [this, alive = std::weak_ptr<int>(alive_)](
                                                                     const platform::Event&) {
        if (alive.lock()) close();
    });
    if (token) monitor_ = token;
}

void WeatherPopup::close() {
    if (monitor_) platform_.events->removeMonitor(*monitor_);
    monitor_.reset();
    surface_->orderOut();
}

void WeatherPopup::openSettings() {
    close();
    if (onSettings) onSettings();
}

void WeatherPopup::openLegalPage() {
    if (const auto& page = weather_.legalPage()) platform_.workspace->openURL(*page);
}

}  // namespace tamsel
