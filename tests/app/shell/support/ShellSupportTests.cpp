/*
 * Exercises the small helpers of the shell against a simulated Mac: delayed work, memory trimming,
 * relaunching, the login item, icons, the support folder and menu items. Time moves only through
 * mac.loop.advance, so delays are checked to the millisecond without waiting. Effects are read
 * back from what the simulator recorded, such as launches, reliefs and icon requests, and from the
 * shared diagnostics log. Several cases put the helper in an inner scope to check what its
 * destruction cancels.
 */
#include <gtest/gtest.h>

#include "app/shell/support/AppSupportDirectory.h"
#include "app/shell/support/ClosureMenuItem.h"
#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/shell/support/LoginItem.h"
#include "app/shell/support/MemoryTrim.h"
#include "app/shell/support/Relaunch.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

struct ShellSupport : ::testing::Test {
    sim::SimMac mac;
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    // Must stand after mac, since members are initialised in the order of declaration and this one
    // reads the loop's clock.
    double start = mac.loop.uptime();

    double elapsed() const { return mac.loop.uptime() - start; }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries) result.push_back(entry.message);
        return result;
    }
};

}  // namespace

TEST_F(ShellSupport, DebouncerRunsOnlyTheLastClosureADelayAfterIt) {
    Debouncer debouncer(mac.loop, 0.05);
    std::vector<std::pair<int, double>> ran;
    for (int i = 1; i <= 3; ++i) {
        // i is captured by value because the closure runs after the loop has ended. The three
        // calls fall at 0, 0.01 and 0.02 s, and each one replaces the closure before it.
        debouncer.schedule([&, i] { ran.emplace_back(i, elapsed()); });
        if (i < 3) mac.loop.advance(0.01);
    }
    // The clock now stands at 0.02 + 0.049 = 0.069 s, just short of the 0.07 s at which the last
    // closure is due.
    mac.loop.advance(0.049);
    EXPECT_TRUE(ran.empty());
    mac.loop.advance(1);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].first, 3);
    EXPECT_NEAR(ran[0].second, 0.02 + 0.05, 1e-9);
    EXPECT_TRUE(debouncer.work);  // kept after it ran
}

TEST_F(ShellSupport, DebouncerCancelsWhatIsPendingWhenItGoes) {
    int runs = 0;
    {
        Debouncer debouncer(mac.loop, 2.0);
        debouncer.schedule([&] { ++runs; });
    }
    mac.loop.advance(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(ShellSupport, MemoryTrimDefersToTheLastRequestAndTicksEvery120Seconds) {
    MemoryTrim trim(mac.loop, mac.allocator);
    trim.trimMemorySoon();
    mac.loop.advance(1.0);
    // A second request at 1.0 s restarts the delay of 1.5 s, so the relief comes at 2.5 s and not
    // at 1.5 s. The two steps below stop one millisecond before it and then exactly on it.
    trim.trimMemorySoon();
    mac.loop.advance(1.499);
    EXPECT_EQ(mac.allocator.reliefs, 0);
    mac.loop.advance(0.001);
    EXPECT_EQ(mac.allocator.reliefs, 1);
    mac.loop.advance(10);
    EXPECT_EQ(mac.allocator.reliefs, 1);

    trim.startMemoryTrim();
    trim.startMemoryTrim();  // one timer only
    // Two ticks fit into 240 s, which takes the count from 1 to 3; a second timer would have made
    // it 5.
    mac.loop.advance(240);
    EXPECT_EQ(mac.allocator.reliefs, 3);
    trim.trimMemoryNow();
    EXPECT_EQ(mac.allocator.reliefs, 4);
}

TEST_F(ShellSupport, MemoryTrimStopsWithItsOwner) {
    {
        MemoryTrim trim(mac.loop, mac.allocator);
        trim.startMemoryTrim();
        trim.trimMemorySoon();
    }
    mac.loop.advance(500);
    EXPECT_EQ(mac.allocator.reliefs, 0);
    // An empty queue shows that both the repeating timer and the deferred trim were taken off the
    // loop, not merely left without effect.
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
}

TEST_F(ShellSupport, RelaunchStartsAShellThatWaitsForThisProcessThenQuits) {
    mac.processInfo.pid = 812;
    // The path holds quotes, a semicolon and spaces to show that the shell does not read it as
    // code. It travels as the argument after the script, which sh -c binds to $0, and the script
    // expands it inside double quotes.
    mac.processInfo.bundle.path = "/Applications/My \"Tamsel\"; rm -rf ~.app";
    relaunch(mac.platform(), diagnostics);
    ASSERT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.processes.launches[0].executable, "/bin/sh");
    // kill -0 sends no signal and only tells whether the process exists, so the shell polls every
    // 0.2 s until 812 has gone and opens the bundle then.
    EXPECT_EQ(mac.processes.launches[0].arguments,
              (std::vector<std::string>{"-c", "while kill -0 812 2>/dev/null; do sleep 0.2; done; /usr/bin/open \"$0\"",
                                        "/Applications/My \"Tamsel\"; rm -rf ~.app"}));
    EXPECT_EQ(mac.application.terminateRequests, 1);
    EXPECT_TRUE(diagnostics.log.entries.empty());
}

TEST_F(ShellSupport, AFailedRelaunchIsLoggedAndTheProgramKeepsRunning) {
    mac.processes.failing.insert("/bin/sh");
    relaunch(mac.platform(), diagnostics);
    EXPECT_EQ(mac.application.terminateRequests, 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{"relaunch failed"}));
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::error);
    EXPECT_EQ(mac.systemLog.lines, (std::vector<std::string>{"Tamsel: relaunch failed"}));
}

TEST_F(ShellSupport, LoginItemReportsAndLogsTheSystemsError) {
    EXPECT_EQ(setLaunchAtLogin(mac.loginItems, diagnostics, false), "Operation not permitted");
    EXPECT_EQ(messages(), (std::vector<std::string>{"login item: Operation not permitted"}));
    EXPECT_EQ(setLaunchAtLogin(mac.loginItems, diagnostics, true), std::nullopt);
    EXPECT_EQ(mac.loginItems.status(), platform::LoginItemStatus::enabled);
    // Still the one entry of the failed call: a success returns no text and logs nothing.
    EXPECT_EQ(diagnostics.log.entries.size(), 1u);
}

TEST_F(ShellSupport, IconCacheAsksTheWorkspaceOncePerPath) {
    IconCache cache(mac.icons);
    for (const std::optional<std::string>& blank : {std::optional<std::string>{}, std::optional<std::string>{""}})
        EXPECT_EQ(cache.icon(blank), (platform::Image{platform::Image::Kind::symbol, "app.dashed"}));
    // Blank paths are answered with the placeholder symbol and take no place in the cache.
    EXPECT_EQ(cache.count(), 0u);

    const auto first = cache.icon("/Applications/Safari.app");
    EXPECT_EQ(cache.icon("/Applications/Safari.app"), first);
    EXPECT_EQ(mac.icons.fileIconRequests, (std::vector<std::string>{"/Applications/Safari.app"}));

    mac.icons.missingSymbols.insert("app.dashed");
    // When the placeholder symbol is missing too, the caller gets an empty image, so it must be
    // ready for one.
    EXPECT_TRUE(cache.icon("").isEmpty());
}

TEST_F(ShellSupport, AppSupportDirectoryIsCreatedOnEveryCall) {
    const std::string folder = appSupportDirectory(mac.files);
    EXPECT_EQ(folder, "/Users/tester/Library/Application Support/Tamsel");
    EXPECT_TRUE(mac.files.isDirectory(folder));
    // Removing the folder between two calls shows that the second one looks at the disk again
    // instead of relying on the first.
    ASSERT_TRUE(mac.files.removeItem(folder));
    appSupportDirectory(mac.files);
    EXPECT_TRUE(mac.files.isDirectory(folder));

    // A refused folder is ignored; with no Application Support folder named, the home one stands in.
    mac.files.refuseWrites("/Users/tester/Library");
    mac.files.setApplicationSupportDirectory(std::nullopt);
    EXPECT_EQ(appSupportDirectory(mac.files), folder);
}

TEST_F(ShellSupport, ClosureMenuItemRunsItsClosureWhenChosen) {
    int runs = 0;
    ClosureMenuItem item("Show desktop", "", [&] { ++runs; });
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(item.state, platform::MenuItemState::off);
    // One direct run and one choice from the menu below make the two runs; the closure travels
    // with the item put into the menu.
    item.run();
    platform::Menu menu;
    menu.items.push_back(item);
    mac.menus.choose({"Show desktop"});
    mac.menus.popUp(menu, {});
    EXPECT_EQ(runs, 2);
}
