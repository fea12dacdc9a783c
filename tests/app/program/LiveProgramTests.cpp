#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/program/Program.h"
#include "app/taskbar/TaskbarBarFactory.h"
#include "platform/WorkGuard.h"
#include "tests/platform/host/QtTestApp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tamsel {
namespace {

// Runs Qt's event loop, which is the live program's main queue, and moves the simulated Mac's
// clock on, until `done` holds; false when ten seconds of this machine pass first.
bool runUntil(Program& run, const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10'000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        run.mac.advance(0.02);
    }
    return true;
}

std::optional<TaskbarItem> barItem(Program& run, const std::string& text) {
    // A button that found no room on its bar is still the bar's, in its overflow menu.
    for (const auto& [display, bar] : run.delegate.coordinator.bars().byDisplay())
        for (const auto* list : {&bar->items(), &bar->overflow()})
            for (const auto& item : *list)
                if (item.appName == text || item.title == text) return item;
    return std::nullopt;
}

bool barShows(Program& run, const std::string& text) { return barItem(run, text).has_value(); }

// The program as `tamsel` runs it: windows are read on a background thread and what was read
// reaches the bar through Qt's event loop.
TEST(LiveProgram, ReadsWindowsOnAThreadAndShowsThemFromTheMainQueue) {
    qtTestApp();
    Program run(ProgramMac::Presentation::offScreen, std::nullopt, *sim::Scenario::builtin().scenario,
                ProgramMac::Runtime::live);
    auto& mac = run.mac.mac();
    mac.appearance.motionReduced = true;
    EXPECT_TRUE(run.mac.platform().mainLoop->isMainThread());
    std::mutex mutex;
    std::set<std::thread::id> waited;  // the threads that called a hung application
    mac.accessibility.setWaiter([&](double) {
        std::lock_guard lock(mutex);
        waited.insert(std::this_thread::get_id());
    });
    auto& store = run.delegate.coordinator.store();
    TaskbarSettings settings = store.settings();
    settings.applyTheme(TaskbarTheme::windowsXP);  // a button per window
    store.setSettings(settings);
    run.launch();
    // A window's own button: its title was read through accessibility.
    ASSERT_TRUE(runUntil(run, [&] { return barShows(run, "Wikipedia"); }));

    // A hung application opens a window: the read its notification brings waits out the
    // time-out on a background thread, never on the main one.
    const int32_t messages = 733;
    mac.desktop.setHung(messages, true);
    sim::SimWindow window;
    window.title = "Chat";
    window.frame = Rect(200, 200, 500, 400);
    mac.desktop.openWindow(messages, window);
    const auto mainThread = std::this_thread::get_id();
    ASSERT_TRUE(runUntil(run, [&] {
        std::lock_guard lock(mutex);
        return std::any_of(waited.begin(), waited.end(), [&](auto id) { return id != mainThread; });
    }));
    EXPECT_FALSE(barShows(run, "Chat"));

    // Answering again, the read that moving its first window brings finds the new one too.
    mac.desktop.setHung(messages, false);
    mac.desktop.moveWindow(mac.desktop.windowTitled(messages, "Messages")->serial, Point(40, 60));
    EXPECT_TRUE(runUntil(run, [&] { return barShows(run, "Chat"); }));
    run.delegate.applicationWillTerminate();
}

// The program stops, as on Quit or a termination signal, while the Dock menu the pointer called
// is read on a thread: the read stops at the poll it is in, and the program's stop waits for
// it, instead of the read going on with its reader gone.
TEST(LiveProgram, StoppingWhileADockMenuReadPollsStopsTheReadThere) {
    qtTestApp();
    auto run = std::make_unique<Program>(ProgramMac::Presentation::offScreen, std::nullopt,
                                         *sim::Scenario::builtin().scenario, ProgramMac::Runtime::live);
    auto& mac = run->mac.mac();
    mac.appearance.motionReduced = true;
    // Safari's menu does not come: the read would poll for it a second long.
    const int32_t safari = 601;
    auto behaviour = mac.desktop.app(safari)->behaviour;
    behaviour.dockMenu = sim::DockMenuOpening::never;
    mac.desktop.setBehaviour(safari, behaviour);
    std::atomic<int> polls = 0;
    std::atomic<bool> stoppedThere = false;
    mac.sleeper.setWaiter([&](double) {
        if (++polls > 1) return;
        // The first poll lasts until the stop ends the read, or ten seconds of this machine.
        const QDeadlineTimer deadline(10'000);
        while (!platform::WorkGuard::blockCancelled() && !deadline.hasExpired()) std::this_thread::yield();
        stoppedThere = platform::WorkGuard::blockCancelled();
    });
    run->launch();
    ASSERT_TRUE(runUntil(*run, [&] { return barShows(*run, "Safari"); }));
    run->delegate.coordinator.dockMenus().scheduleDockMenuPrefetch(*barItem(*run, "Safari"));
    ASSERT_TRUE(runUntil(*run, [&] { return polls > 0; }));
    run->delegate.applicationWillTerminate();
    run.reset();
    EXPECT_TRUE(stoppedThere);
    EXPECT_EQ(polls, 1);
}

}  // namespace
}  // namespace tamsel
