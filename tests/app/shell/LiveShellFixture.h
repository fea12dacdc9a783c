#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tracking/AXHelpers.h"
#include "tests/app/shell/CoordinatorFixture.h"
#include "tests/app/tracking/RegistrySettle.h"

namespace tamsel::test {

// Two displays. Mail (501) is in front with "Inbox" focused and "Sent"; Notes (502) has
// "Shopping".
inline const char* const liveDesk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Sent", "frame": {"x": 200, "y": 100, "width": 700, "height": 500}}]},
    {"pid": 502, "bundleID": "com.example.Notes", "windows": [
      {"title": "Shopping", "frame": {"x": 300, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

inline sim::Scenario liveScenario() { return scenario(liveDesk); }

// The recording stand-ins with the real permission and window registry, so that the
// coordinator reads the simulated windows.
struct LiveFactory : RecordingFactory {
    using RecordingFactory::RecordingFactory;
    std::unique_ptr<AccessibilityPermissionSeam> makePermission() override { return ServiceFactory::makePermission(); }
    std::unique_ptr<WindowRegistrySeam> makeWindowRegistry() override { return ServiceFactory::makeWindowRegistry(); }
    // The built window actions, which move the simulated windows, in place of the recording ones.
    bool builtActions = false;
    std::unique_ptr<WindowActionsSeam> makeWindowActions(std::function<void(const std::string&)> recordLaunch) override {
        return builtActions ? ServiceFactory::makeWindowActions(std::move(recordLaunch))
                            : RecordingFactory::makeWindowActions(std::move(recordLaunch));
    }
    // The built edge snapping (without a preview) in place of the counting stand-in.
    bool builtEdgeSnap = false;
    std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher() override {
        return builtEdgeSnap ? ServiceFactory::makeEdgeSnapWatcher() : RecordingFactory::makeEdgeSnapWatcher();
    }
};

// A coordinator over the live registry, launched with the settings a test gives (windows never
// grouped unless it says so).
class LiveShell : public ::testing::Test {
public:
    sim::SimMac mac{liveScenario()};
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    LiveFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;

    void launch(const std::function<void(TaskbarSettings&)>& edit = {}) {
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
        TaskbarSettings s = coordinator->store().settings();
        s.grouping = GroupingMode::neverGroup;
        if (edit) edit(s);
        coordinator->store().setSettings(s);
        coordinator->start();
        settle();
        factory.calls.clear();
    }
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = coordinator->store().settings();
        edit(s);
        coordinator->store().setSettings(s);
    }
    // Lets a pending registry read run and apply, then the button refresh after it.
    void settle() {
        test::settleRegistry(mac);
        mac.loop.advance(ButtonRefresh::rebuildDelay);
    }
    FakeBar& bar(const std::string& id = "U1") { return dynamic_cast<FakeBar&>(*coordinator->bars().bar(id)); }
    std::string windowID(int32_t pid, const std::string& title) const {
        return windowKey(pid, mac.accessibility.windowElement(mac.desktop.windowTitled(pid, title)->serial));
    }
    std::string windowButton(int32_t pid, const std::string& title) const {
        return TaskbarItem::windowItemID(windowID(pid, title));
    }
    void activate(const HitTarget& target, uint64_t flags = 0) { coordinator->clicks().activate(bar(), target, flags); }
    std::vector<std::string> calls() { return std::exchange(factory.calls.log, {}); }
    // The calls since the last look that start with one of the prefixes.
    std::vector<std::string> calls(std::initializer_list<std::string_view> prefixes) {
        std::vector<std::string> kept;
        for (std::string& line : calls())
            for (std::string_view prefix : prefixes)
                if (line.starts_with(prefix)) {
                    kept.push_back(std::move(line));
                    break;
                }
        return kept;
    }
};

}  // namespace tamsel::test
