#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/TrayServicesSeam.h"
#include "core/Date.h"
#include "core/Signal.h"
#include "core/TaskbarSettings.h"
#include "platform/Platform.h"
#include "platform/Weather.h"

namespace tamsel {

class DiagnosticsCenter;
class SettingsStore;

namespace platform {
class Timer;
class WorkItem;
}  // namespace platform

// The weather of the taskbar: finds the place (the city of the settings or the current
// location), asks the weather service for the current, daily and hourly weather in one request
// and publishes the report with a status and the service's attribution. A timer refreshes every
// 300 s, which fetches only once the report is 1800 s old; a change of the weather settings
// fetches at once. A fetch asked for while one runs is not lost: the running one then publishes
// nothing and the next starts when it ends. One is made for the program and kept for its life.
// Main thread.
class TaskbarWeather final : public TaskbarWeatherSeam {
public:
    using Status = TaskbarWeatherStatus;
    struct Hour {
        Date date;
        double celsius = 0;
        std::string symbol;
        friend bool operator==(const Hour&, const Hour&) = default;
    };
    struct Report {
        std::string placeName;
        double celsius = 0;
        std::string symbol;
        std::string condition;
        std::optional<double> high;
        std::optional<double> low;
        std::vector<Hour> hours;  // at most 5, after `date`
        Date date;                // when it was built
        friend bool operator==(const Report&, const Report&) = default;
    };

    static constexpr double refreshInterval = 300;
    static constexpr size_t maxHours = 5;
    // A fix younger than this is used without asking again.
    static constexpr double freshFixAge = 3600;
    // A location request that has not been answered by then counts as no location.
    static constexpr double locationTimeout = 15;

    TaskbarWeather(const platform::Platform& platform, SettingsStore& store, DiagnosticsCenter& diagnostics);
    ~TaskbarWeather() override;
    TaskbarWeather(const TaskbarWeather&) = delete;
    TaskbarWeather& operator=(const TaskbarWeather&) = delete;

    const std::optional<Report>& report() const { return report_; }
    Status status() const override { return status_; }
    const std::optional<std::string>& markLight() const { return markLight_; }
    const std::optional<std::string>& markDark() const { return markDark_; }
    const std::optional<std::string>& legalPage() const { return legalPage_; }
    bool isLoading() const { return loading_; }
    // Told after a published value changed.
    Signal<> published;

    void start() override;
    // Ends the timer; a fetch under way still ends.
    void stop() override;
    // Fetches when the weather is on and the report is missing or stale.
    void refresh();
    void fetch() override;
    void findPlace(const std::string& text, std::function<void(std::optional<WeatherPlace>)> completion) override;
    Signal<>::ScopedConnection observeStatus(std::function<void()> observer) override {
        return published.connect(std::move(observer));
    }

private:
    using Located = std::function<void(std::optional<platform::Coordinate>, std::string)>;
    void load(const TaskbarSettings& settings, uint64_t generation);
    void resolvePlace(const TaskbarSettings& settings, Located done);
    void currentLocation(std::function<void(std::optional<platform::Coordinate>)> done);
    void finishLocationRequest(std::optional<platform::Coordinate> answer);
    // Ends the fetch of `generation`; false (and a new fetch) when the settings changed meanwhile.
    bool end(uint64_t generation);
    void answered(uint64_t generation, std::string placeName, platform::WeatherAnswer answer);
    void askAttribution();
    void setStatus(Status status);

    platform::Platform platform_;
    SettingsStore& store_;
    DiagnosticsCenter& diagnostics_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::optional<Report> report_;
    Status status_;
    std::optional<std::string> markLight_, markDark_, legalPage_;
    std::shared_ptr<platform::Timer> timer_;
    bool loading_ = false;
    uint64_t generation_ = 0;
    TaskbarSettings fetching_;  // what the fetch under way works on
    std::function<void(std::optional<platform::Coordinate>)> locationWaiter_;
    std::shared_ptr<platform::WorkItem> locationTimer_;
};

}  // namespace tamsel
