#include <gtest/gtest.h>

#include "app/arrangement/DisplayRestoreService.h"
#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/arrangement/WindowRuleService.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/tracking/AXHelpers.h"
#include "platform/sim/SimMac.h"
#include "tests/app/tracking/RegistrySettle.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Mail (501) with "Inbox" on a 1440 × 900 display, Notes (502) in front.
const char* const desk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"}],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}}]},
    {"pid": 502, "bundleID": "com.example.Notes", "windows": [
      {"title": "Shopping", "frame": {"x": 300, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 502
})";

struct Factory : ::testing::Test {
    sim::SimMac mac{test::scenario(desk)};
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};

    std::string windowID(int32_t pid, const std::string& title) const {
        return windowKey(pid, mac.accessibility.windowElement(mac.desktop.windowTitled(pid, title)->serial));
    }
};

// The window actions act on the windows the coordinator's registry read: both stand on one
// registry, which reads through the one permission.
TEST_F(Factory, ActionsAndTheRegistryShareOneSetOfTrackingServices) {
    auto permission = factory.makePermission();
    auto registry = factory.makeWindowRegistry();
    std::vector<std::string> launched;
    auto actions = factory.makeWindowActions([&](const std::string& id) { launched.push_back(id); });

    factory.appRegistry().start();
    registry->start(factory.appRegistry().order());
    test::settleRegistry(mac);
    ASSERT_TRUE(registry->window(windowID(501, "Inbox")));

    EXPECT_TRUE(actions->activate(windowID(501, "Inbox")));
    EXPECT_EQ(mac.desktop.frontmostPID(), 501);
    actions->launchApp("com.example.Mail", std::nullopt, false);
    EXPECT_EQ(launched, (std::vector<std::string>{"com.example.Mail"}));

    // The permission lent out is the one the registry and the bars read.
    permission->startPolling();
    mac.accessibility.setTrusted(false);
    mac.loop.advance(AccessibilityPermission::pollInterval);
    EXPECT_FALSE(permission->isTrusted());
    EXPECT_FALSE(factory.tracking().permission().isTrusted.get());
}

// A coordinator that is gone hears nothing more from the shared services, and the next one
// does.
TEST_F(Factory, ReportsReachOnlyTheAdapterThatLives) {
    int first = 0, second = 0;
    auto permission = factory.makePermission();
    permission->onChange = [&](bool) { ++first; };
    permission.reset();
    auto again = factory.makePermission();
    again->onChange = [&](bool) { ++second; };
    again->startPolling();
    mac.accessibility.setTrusted(false);
    mac.loop.advance(AccessibilityPermission::pollInterval);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int changes = 0;
    std::vector<std::string> launched;
    {
        auto registry = factory.makeWindowRegistry();
        registry->onChange = [&] { ++changes; };
        auto actions = factory.makeWindowActions([&](const std::string& id) { launched.push_back(id); });
    }
    auto actions = factory.makeWindowActions({});
    actions->launchApp("com.example.Mail", std::nullopt, false);
    factory.tracking().windows().start({501});
    test::settleRegistry(mac);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(launched.empty());
}

// The fitter, the jump lists and the catalogue are the built ones, not stand-ins.
TEST_F(Factory, BuildsTheFitterTheJumpListsAndTheCatalogue) {
    auto fitter = factory.makeWindowFitter();
    factory.displayCoordinator().start();
    const DisplayArea display = factory.displayCoordinator().areas().at(0);
    fitter->zones = [&] { return std::vector<TaskbarZone>{{display, TaskbarEdge::bottom, 48}}; };
    const uint64_t inbox = mac.desktop.windowTitled(501, "Inbox")->serial;
    mac.desktop.zoom(inbox);
    fitter->setEnabled(true);
    fitter->schedule(windowID(501, "Inbox"), mac.accessibility.windowElement(inbox), 0.2);
    mac.loop.advance(0.2);
    EXPECT_EQ(mac.desktop.window(inbox)->frame.maxY(), display.visibleFrame.maxY() - 48);

    auto jumpLists = factory.makeJumpListService();
    jumpLists->save();
    auto catalog = factory.makeAppCatalog();
    catalog->refresh(false);
    for (const auto& e : diagnostics.log.entries) EXPECT_FALSE(e.message.ends_with(" not available")) << e.message;
}

// Edge snapping, the window rules and the display memory are the built ones; without a
// screen the snapping shows no preview.
TEST_F(Factory, BuildsTheArrangementServices) {
    EXPECT_TRUE(dynamic_cast<EdgeSnapWatcher*>(factory.makeEdgeSnapWatcher().get()));
    EXPECT_TRUE(dynamic_cast<WindowRuleService*>(factory.makeWindowRuleService().get()));
    EXPECT_TRUE(dynamic_cast<DisplayRestoreService*>(factory.makeDisplayRestoreService().get()));
}

}  // namespace
}  // namespace tamsel
