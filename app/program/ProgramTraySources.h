#pragma once

#include "app/taskbar/TraySources.h"
#include "core/Signal.h"

namespace tamsel {

class DockBadges;
class MenuBarExtras;
class ResourceMeter;
class TaskbarWeather;
class TrayStatus;

// What the program's bars show of the services that publish into the tray: the tray status's
// input source, volume, network and battery and the resource meter's two values, told to the
// bars after each refresh or sample and when the meter goes off, the other applications'
// menu-bar items with their pictures, told when the reader publishes, the weather's report and
// the Dock's badges, told when they change, and whether the shared search is open, told when it
// opens or closes. Main thread.
class ProgramTraySources final : public TraySources {
public:
    // The meter and the status outlive the sources.
    ProgramTraySources(ResourceMeter& meter, TrayStatus& status);

    std::string inputMark() const override;
    std::string inputName() const override;
    double volume() const override;
    bool muted() const override;
    bool volumeSettable() const override;
    void setVolume(double volume) override;
    std::optional<TrayNetworkState> network() const override;
    std::optional<TrayBattery> battery() const override;
    std::string helpText() const override;

    std::optional<double> cpu() const override;
    std::optional<double> memory() const override;

    // Shows the reader's items from now on; the reader outlives the sources.
    void followExtras(MenuBarExtras& extras);
    std::vector<MenuBarExtra> extras() const override;
    MenuBarExtraImage image(const MenuBarExtra& extra) const override;

    // Shows the weather's report from now on, told when it publishes; the weather outlives the
    // sources.
    void followWeather(TaskbarWeather& weather);
    std::optional<WeatherReport> weather() const override;

    // Shows the Dock's badges on the buttons from now on, told when they change; the reader
    // outlives the sources.
    void followBadges(DockBadges& badges);
    DockBadgeTexts badges() const override;

    // Follows the search model's open state from now on; the flag may go before the sources.
    void followSearch(Published<bool>& isActive);
    bool searchIsActive() const override { return searchIsActive_; }

private:
    ResourceMeter& meter_;
    TrayStatus& status_;
    Signal<>::ScopedConnection published_;
    Signal<>::ScopedConnection statusPublished_;
    MenuBarExtras* extras_ = nullptr;
    Signal<>::ScopedConnection extrasPublished_;
    TaskbarWeather* weather_ = nullptr;
    Signal<>::ScopedConnection weatherPublished_;
    DockBadges* badges_ = nullptr;
    Signal<>::ScopedConnection badgesPublished_;
    bool searchIsActive_ = false;
    Signal<const bool&>::ScopedConnection searchFollowed_;
};

}  // namespace tamsel
