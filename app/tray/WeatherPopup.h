#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/tray/ClickAwayMonitor.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/tray/PopupSurface.h"
#include "app/tray/RemoteImage.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

class SettingsStore;
class TaskbarWeather;

// The weather popup, opened from the weather button of a centred bar: the report of the shared
// weather or its status line, the attribution and a "Settings…" link. Opening refreshes the
// weather (which fetches only when the report is missing or stale). It never becomes key and
// closes when a mouse button goes down in another application. Main thread.
class WeatherPopup final : public TrayPopupSeam {
public:
    static constexpr double gap = 8;
    static constexpr double margin = 6;

    using MakeSurface = std::function<std::unique_ptr<PopupSurface>(WeatherPopup&)>;
    // The store and the weather outlive the popup; the surface is made once, here.
    WeatherPopup(const platform::Platform& platform, SettingsStore& store, TaskbarWeather& weather,
                 const MakeSurface& makeSurface);
    ~WeatherPopup() override;
    WeatherPopup(const WeatherPopup&) = delete;
    WeatherPopup& operator=(const WeatherPopup&) = delete;

    bool isVisible() const override;
    // Opens next to the bar's weather button, or closes when open.
    void show(TaskbarBarSeam& bar) override;
    void toggle(TaskbarBarSeam& bar) override { show(bar); }
    void close() override;
    // The "Settings…" link: closes, then runs `onSettings` when set.
    void openSettings();
    // The attribution link: opens the legal page; the popup stays.
    void openLegalPage();

    TaskbarWeather& weather() { return weather_; }
    // The attribution mark's picture, kept from one opening to the next.
    RemoteImage& mark() { return mark_; }
    PopupSurface& surface() { return *surface_; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    TaskbarWeather& weather_;
    RemoteImage mark_{platform_.http};
    std::unique_ptr<PopupSurface> surface_;
    ClickAwayMonitor clickAway_{*platform_.events};
};

}  // namespace tamsel
