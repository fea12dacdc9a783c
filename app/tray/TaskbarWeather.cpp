/*
 * Turns the weather settings into a published report through a chain of callbacks: `fetch` posts
 * `load`, which finds a place, asks the service and hands the answer to `answered`. `loading_`
 * keeps one fetch running at a time, and `generation_` tells whether its result still fits the
 * settings. Both ways out of the chain, no place and an answer, pass through `end` before a result
 * is published, since it clears `loading_` and starts the next fetch where one is due. `refresh`
 * checks the report's age first, `fetch` does not.
 */
#include "app/tray/TaskbarWeather.h"

#include <cmath>

#include "app/shell/SettingsStore.h"
#include "app/shell/Weakly.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "core/WeatherFormat.h"
#include "platform/Clock.h"
#include "platform/Location.h"
#include "platform/RunLoop.h"

namespace tamsel {

namespace {

const char* const chooseCityText = "Choose a city for the weather in Settings ▸ Taskbar.";
const char* const unavailableText =
    "Weather is not available. It needs a build signed with your team and WeatherKit enabled for the app (see "
    "Settings ▸ Taskbar ▸ Weather).";

// Only web addresses are opened or loaded from the attribution.
std::optional<std::string> webAddress(const std::optional<std::string>& address) {
    if (!address) return std::nullopt;
    const std::string lower = Text::lowercased(*address);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return address;
    return std::nullopt;
}

// Compares just the fields that decide what is fetched, so a change to another taskbar setting
// does not discard a running fetch.
bool sameWeather(const TaskbarSettings& a, const TaskbarSettings& b) {
    return a.weatherEnabled == b.weatherEnabled && a.weatherPlace == b.weatherPlace &&
           a.weatherUsesCurrentLocation == b.weatherUsesCurrentLocation;
}

}  // namespace

TaskbarWeather::TaskbarWeather(const platform::Platform& platform, SettingsStore& store, DiagnosticsCenter& diagnostics)
    : platform_(platform), store_(store), diagnostics_(diagnostics) {}

TaskbarWeather::~TaskbarWeather() {
    stop();
    // `stop` leaves a location request running, so its timeout is cancelled here.
    if (locationTimer_) locationTimer_->cancel();
}

void TaskbarWeather::start() {
    if (timer_) timer_->invalidate();
    timer_ = platform_.mainLoop->scheduleTimer(refreshInterval, true, weakly(alive_, [this] { refresh(); }));
    refresh();
}

void TaskbarWeather::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TaskbarWeather::refresh() {
    if (!store_.settings().weatherEnabled) return;
    const std::optional<Date> last = report_ ? std::optional<Date>(report_->date) : std::nullopt;
    if (WeatherFormat::isStale(last, platform_.clock->now(), WeatherFormat::staleAfter)) fetch();
}

void TaskbarWeather::fetch() {
    const TaskbarSettings settings = store_.settings();
    if (!settings.weatherEnabled) {
        // A fetch under way belongs to older settings from now on.
        ++generation_;
        // Tells observers only if there was something to clear. `loading_` is left alone: a
        // running fetch still ends through `end`, which finds its generation outdated.
        const bool changed = report_ || status_.kind != Status::Kind::off;
        report_.reset();
        status_ = {};
        if (changed) published.emit();
        return;
    }
    if (loading_) {
        // The fetch under way stays good only while the weather settings stay the same.
        if (!sameWeather(settings, fetching_)) ++generation_;
        return;
    }
    ++generation_;
    fetching_ = settings;
    loading_ = true;
    // An earlier report stays on view with its status while a newer one is fetched.
    if (!report_) setStatus({Status::Kind::loading, {}});
    platform_.mainLoop->post(weakly(alive_, [this, settings, generation = generation_] { load(settings, generation); }));
}

bool TaskbarWeather::end(uint64_t generation) {
    // Cleared before the `fetch` below, which would otherwise take this fetch for one still
    // running and start nothing.
    loading_ = false;
    if (generation == generation_) return true;
    fetch();
    return false;
}

void TaskbarWeather::load(const TaskbarSettings& settings, uint64_t generation) {
    // Without a place the service is not asked, yet `end` must still run, or `loading_` would stay
    // set and block later fetches.
    resolvePlace(settings, weakly(alive_, [this, generation](std::optional<platform::Coordinate> where, std::string name) {
        if (!where) {
            if (end(generation)) setStatus(Status::failed(tr(chooseCityText)));
            return;
        }
        platform_.weather->weather(*where, weakly(alive_, [this, generation, name](platform::WeatherAnswer answer) {
            answered(generation, name, std::move(answer));
        }));
    }));
}

// Builds the report from the answer or sets the failed status. A failure leaves the old report and
// its date in place, so it stays stale and the next timer tick tries again.
void TaskbarWeather::answered(uint64_t generation, std::string placeName, platform::WeatherAnswer answer) {
    if (!end(generation)) return;
    // A current temperature that is NaN or infinite is turned into an error, so it takes the same
    // path as a failed request.
    if (answer.forecast && !std::isfinite(answer.forecast->current.celsius)) {
        answer.error = {"badAnswer", "temperature is not a number"};
        answer.forecast.reset();
    }
    if (!answer.forecast) {
        diagnostics_.warning("weather unavailable: " + answer.error.kind);
        setStatus(Status::failed(tr(unavailableText)));
        return;
    }
    const auto& forecast = *answer.forecast;
    Report report;
    report.date = platform_.clock->now();
    // The first daily entry gives high and low; without one both stay unset.
    if (!forecast.daily.empty()) {
        report.high = forecast.daily.front().highCelsius;
        report.low = forecast.daily.front().lowCelsius;
    }
    // Keeps the first five usable hours that lie after now, in the order of the answer: at 14:20,
    // entries for 14:00, 15:00, 16:00 and so on give 15:00 to 19:00.
    for (const auto& hour : forecast.hourly) {
        if (report.hours.size() == maxHours) break;
        if (hour.date > report.date && std::isfinite(hour.celsius))
            report.hours.push_back({hour.date, hour.celsius, hour.symbolName});
    }
    report.celsius = forecast.current.celsius;
    report.symbol = forecast.current.symbolName;
    report.condition = forecast.current.condition;
    report.placeName = std::move(placeName);
    report_ = std::move(report);
    // Set directly and not through `setStatus`, so that report and status are announced together,
    // also when the status was ready before.
    status_ = {Status::Kind::ready, {}};
    published.emit();
    // Asked again after each successful report until a usable legal page is known.
    if (!legalPage_) askAttribution();
}

void TaskbarWeather::askAttribution() {
    platform_.weather->attribution(weakly(alive_, [this](std::optional<platform::WeatherAttribution> attribution) {
        if (!attribution || legalPage_) return;
        markLight_ = webAddress(attribution->markLight);
        markDark_ = webAddress(attribution->markDark);
        legalPage_ = webAddress(attribution->legalPage);
        published.emit();
    }));
}

// Calls `done` with the current location if that is wanted and found, otherwise with the city of
// the settings, otherwise with no place. The city is copied into `chosen`, as the location may be
// answered after `settings` is gone.
void TaskbarWeather::resolvePlace(const TaskbarSettings& settings, Located done) {
    const auto chosen = [done, place = settings.weatherPlace] {
        if (place) done(platform::Coordinate{place->latitude, place->longitude}, place->name);
        else done(std::nullopt, {});
    };
    if (!settings.weatherUsesCurrentLocation) return chosen();
    currentLocation([done, chosen](std::optional<platform::Coordinate> here) {
        if (here) done(*here, tr("Current location"));
        else chosen();
    });
}

void TaskbarWeather::currentLocation(std::function<void(std::optional<platform::Coordinate>)> done) {
    auto& location = *platform_.location;
    if (const auto fix = location.lastFix();
        fix && platform_.clock->now().timeIntervalSince(fix->timestamp) < freshFixAge)
        return done(fix->coordinate);
    // There is room for one waiter; a second request gets no location at once and does not replace
    // the first.
    if (locationWaiter_) return done(std::nullopt);
    locationWaiter_ = std::move(done);
    // The timeout is set up before the request, so an answer that comes at once finds it there to
    // cancel.
    locationTimer_ = platform_.mainLoop->postAfter(locationTimeout,
                                                   weakly(alive_, [this] { finishLocationRequest(std::nullopt); }));
    location.requestWhenInUseAuthorization();
    location.requestLocation(weakly(alive_, [this](platform::LocationAnswer answer) {
        std::optional<platform::Coordinate> here;
        if (!answer.error && !answer.fixes.empty()) here = answer.fixes.back().coordinate;
        finishLocationRequest(here);
    }));
}

// Reached from the answer and from the timeout; the first takes the waiter, and the other then
// finds none and returns.
void TaskbarWeather::finishLocationRequest(std::optional<platform::Coordinate> answer) {
    if (!locationWaiter_) return;
    // Taken out before it is called, so the waiter may start another location request. The
    // explicit null is needed because a moved-from `std::function` need not be empty.
    auto waiter = std::move(locationWaiter_);
    locationWaiter_ = nullptr;
    if (locationTimer_) locationTimer_->cancel();
    locationTimer_.reset();
    waiter(answer);
}

void TaskbarWeather::findPlace(const std::string& text, std::function<void(std::optional<WeatherPlace>)> completion) {
    const std::string trimmed = Text::trimmingSpaces(text);
    if (trimmed.empty()) {
        // Posted, so that an empty text too is answered after this call has returned.
        platform_.mainLoop->post([completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    platform_.location->geocode(trimmed, [trimmed, completion = std::move(completion)](platform::GeocodeAnswer answer) {
        if (answer.error || answer.placemarks.empty() || !answer.placemarks.front().location)
            return completion(std::nullopt);
        const auto& first = answer.placemarks.front();
        // The locality names the place, then the placemark's own name, then the text as typed.
        const std::string name = first.locality ? *first.locality : first.name ? *first.name : trimmed;
        completion(WeatherPlace{name, first.location->latitude, first.location->longitude});
    });
}

void TaskbarWeather::setStatus(Status status) {
    if (status == status_) return;
    status_ = std::move(status);
    published.emit();
}

}  // namespace tamsel
