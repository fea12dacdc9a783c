#pragma once

// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "app/program/Program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/onboarding/WhatsNewController.h"
#include "app/program/ScreenShot.h"
#include "platform/sim/view/SimScreenView.h"

#include <QApplication>

#include "bench/AppNames.h"
#include "bench/OffscreenQt.h"

namespace tamsel::bench {

// The built-in scenario with its running applications replaced by `apps` applications of
// `windowsEach` windows each, spread over the primary display; the first is in front.
inline sim::Scenario crowdedScenario(int apps, int windowsEach) {
    sim::Scenario scenario = *sim::Scenario::builtin().scenario;
    std::vector<sim::Scenario::Running> kept;
    for (auto& running : scenario.running)
        if (running.windows.empty()) kept.push_back(std::move(running));
    scenario.running = std::move(kept);
    AppNames names;
    const Rect area = scenario.displays.front().frame;
    for (int a = 0; a < apps; ++a) {
        sim::Scenario::Running running;
        running.app.pid = 5000 + a;
        running.app.name = names.name(a);
        running.app.bundleID = "com.example.bench" + std::to_string(a);
        running.app.bundlePath = "/Applications/" + *running.app.name + ".app";
        for (int w = 0; w < windowsEach; ++w) {
            sim::SimWindow window;
            window.title = *running.app.name + " — document " + std::to_string(w);
            const double x = 40 + (a * 37 + w * 11) % static_cast<int>(area.width() / 2);
            const double y = 60 + (a * 23 + w * 17) % static_cast<int>(area.height() / 2);
            window.frame = Rect(x, y, 640, 420);
            running.windows.push_back(std::move(window));
        }
        scenario.running.push_back(std::move(running));
    }
    scenario.frontmost = 5000;
    return scenario;
}

// The program as `tamsel` assembles it, off screen: the shell on the simulated Mac with one
// screen view per display beneath its panels.
struct ProgramRun {
    explicit ProgramRun(const sim::Scenario& scenario)
        : program(ProgramMac::Presentation::offScreen, std::nullopt, scenario) {
        auto& mac = program.mac.mac();
        program.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
        // What's New was seen for this version: no window comes forward during a run.
        program.mac.platform().defaults->standard().set(WhatsNewController::lastSeenVersionKey, appShortVersion(mac.processInfo));
        for (const auto& display : mac.desktop.displays()) {
            auto view = std::make_unique<sim::SimScreenView>(mac.desktop, mac.events, display.id);
            view->show();
            view->lower();
            screens.push_back(std::move(view));
        }
    }
    ~ProgramRun() { program.delegate.applicationWillTerminate(); }

    // Runs every timer and queue due within `seconds`, then lets Qt lay out and paint (the
    // screens follow the desktop by themselves).
    void run(double seconds) {
        program.mac.advance(seconds);
        QApplication::processEvents();
    }

    // Runs in steps of 50 ms, for at most `seconds`, until the main bar shows the button of an
    // application with `windows` windows read; that button's item, or none.
    std::optional<TaskbarItem> runUntilButtonOf(size_t windows, double seconds) {
        const auto button = [&]() -> std::optional<TaskbarItem> {
            const auto* bar = program.delegate.coordinator.bars().primaryBar();
            if (bar)
                for (const TaskbarItem& item : bar->items())
                    if (item.kind != TaskbarItem::Kind::launcher && item.windows.size() == windows) return item;
            return std::nullopt;
        };
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (auto item = button()) return item;
            run(0.05);
        }
        return button();
    }

    Program program;
    std::vector<std::unique_ptr<sim::SimScreenView>> screens;
};

// Brings the windows to the front in turn, each with its application, as a click on it does:
// each change takes the next application and, on each pass over them, its next window. The
// windows are taken once: the desktop lists them in stacking order, which every raise changes.
class FocusCycle {
public:
    explicit FocusCycle(sim::SimDesktop& desktop) : desktop_(desktop) {
        for (const auto& app : desktop.apps()) {
            AppWindows entry{app.pid, {}};
            for (const auto& window : desktop.windows(app.pid)) entry.serials.push_back(window.serial);
            if (!entry.serials.empty()) apps_.push_back(std::move(entry));
        }
    }

    void change() {
        const auto& app = apps_[next_ % apps_.size()];
        desktop_.raise(app.serials[(next_ / apps_.size()) % app.serials.size()]);
        desktop_.activate(app.pid);
        ++next_;
    }
    size_t applications() const { return apps_.size(); }
    size_t mostWindows() const {
        size_t most = 0;
        for (const auto& app : apps_) most = std::max(most, app.serials.size());
        return most;
    }

private:
    struct AppWindows {
        int32_t pid;
        std::vector<uint64_t> serials;
    };
    sim::SimDesktop& desktop_;
    std::vector<AppWindows> apps_;
    size_t next_ = 0;
};

// This process's resident memory in bytes.
inline int64_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<int64_t>(resident) * 4096;
}

}  // namespace tamsel::bench
