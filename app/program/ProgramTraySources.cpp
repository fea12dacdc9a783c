/*
 * Passes the bars' reads on to the services that hold the values and turns each service's publish
 * signal into the one `changed` signal. Apart from the search flag, nothing is cached here: a
 * getter called after `changed` asks the service again. The meter and the status are there from
 * construction; extras, weather, badges and search join later through their follow calls, and
 * until then their getters answer with empty values or false.
 */
#include "app/program/ProgramTraySources.h"

#include "app/taskmanager/ResourceMeter.h"
#include "app/tray/DockBadges.h"
#include "app/tray/MenuBarExtras.h"
#include "app/tray/TaskbarWeather.h"
#include "app/tray/TrayStatus.h"

namespace tamsel {

ProgramTraySources::ProgramTraySources(ResourceMeter& meter, TrayStatus& status)
    : meter_(meter),
      status_(status),
      published_(meter.published.connect([this] { changed.emit(); })),
      statusPublished_(status.published.connect([this] { changed.emit(); })) {}

std::string ProgramTraySources::inputMark() const { return status_.inputMark(); }

std::string ProgramTraySources::inputName() const { return status_.inputName(); }

double ProgramTraySources::volume() const { return status_.volume(); }

bool ProgramTraySources::muted() const { return status_.muted(); }

bool ProgramTraySources::volumeSettable() const { return status_.volumeSettable(); }

void ProgramTraySources::setVolume(double volume) {
    // A volume the status can't take is dropped without a word, so callers need no check of their
    // own.
    if (status_.volumeSettable()) status_.setVolume(volume);
}

std::optional<TrayNetworkState> ProgramTraySources::network() const { return status_.network(); }

std::optional<TrayBattery> ProgramTraySources::battery() const { return status_.battery(); }

std::string ProgramTraySources::helpText() const { return status_.helpText(); }

std::optional<double> ProgramTraySources::cpu() const { return meter_.cpu(); }

std::optional<double> ProgramTraySources::memory() const { return meter_.memory(); }

void ProgramTraySources::followExtras(MenuBarExtras& extras) {
    // The pointer is set before the emit below, because a listener may call extras() from inside
    // the signal.
    extras_ = &extras;
    extrasPublished_ = extras.published.connect([this] { changed.emit(); });
    // Told once by hand: the connection reports only later publishes, and the reader may already
    // hold items.
    changed.emit();
}

std::vector<MenuBarExtra> ProgramTraySources::extras() const { return extras_ ? extras_->extras() : std::vector<MenuBarExtra>{}; }

void ProgramTraySources::followWeather(TaskbarWeather& weather) {
    weather_ = &weather;
    weatherPublished_ = weather.published.connect([this] { changed.emit(); });
    changed.emit();
}

std::optional<WeatherReport> ProgramTraySources::weather() const {
    // None both before a weather source is followed and while the followed one has no report.
    if (!weather_ || !weather_->report()) return std::nullopt;
    const auto& report = *weather_->report();
    return WeatherReport{report.celsius, report.condition, report.symbol};
}

void ProgramTraySources::followBadges(DockBadges& badges) {
    badges_ = &badges;
    badgesPublished_ = badges.published.connect([this] { changed.emit(); });
    changed.emit();
}

DockBadgeTexts ProgramTraySources::badges() const { return badges_ ? badges_->badges() : DockBadgeTexts{}; }

MenuBarExtraImage ProgramTraySources::image(const MenuBarExtra& extra) const {
    return extras_ ? extras_->image(extra) : MenuBarExtraImage{};
}

}  // namespace tamsel

namespace tamsel {

void ProgramTraySources::followSearch(Published<bool>& isActive) {
    // The current value is copied first, since the connection brings only later changes.
    // searchIsActive() reads this copy, so it still answers after the flag is gone.
    searchIsActive_ = isActive.get();
    searchFollowed_ = isActive.changed.connect([this](const bool& active) {
        searchIsActive_ = active;
        changed.emit();
    });
    changed.emit();
}

}  // namespace tamsel
