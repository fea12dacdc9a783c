#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/WindowServer.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// What the program's background queues read of the simulated Mac, once over: accessibility of
// every running application, the window list, the kernel's processes and counters, and the
// installed bundles. Answers how many reads went wrong in a way no interleaving explains.
int readLikeABackgroundQueue(sim::SimMac& mac) {
    int faults = 0;
    for (const auto& app : mac.desktop.apps()) {
        const auto element = mac.accessibility.createApplication(app.pid);
        mac.accessibility.setMessagingTimeout(element, 0.4);
        const auto windows = mac.accessibility.copyAttributeValue(element, "AXWindows");
        // The application may have quit meanwhile; nothing else may fail.
        if (!windows.ok() && windows.error != platform::AXError::invalidUIElement) ++faults;
        if (const auto* list = windows.ok() ? windows.value.arrayValue() : nullptr)
            for (const auto& value : *list)
                if (const auto* window = value.elementValue()) {
                    mac.accessibility.copyAttributeValue(*window, "AXPosition");
                    mac.accessibility.copyAttributeValue(*window, "AXTitle");
                }
    }
    if (!platform::onScreenWindowList(mac.windowServer)) ++faults;
    std::array<int32_t, 512> pids{};
    const int listed = mac.kernel.listAllPIDs(pids);
    for (int i = 0; i < listed && i < static_cast<int>(pids.size()); ++i) mac.kernel.rusage(pids[static_cast<size_t>(i)]);
    if (!mac.kernel.processorLoad()) ++faults;
    if (!mac.kernel.vmStatistics64()) ++faults;
    if (const auto folder = mac.files.contents("/Applications"))
        for (const auto& entry : *folder) mac.files.bundleInfo(entry.path);
    return faults;
}

// The desktop changes on the main thread while two threads read it as the program's queues do.
// Run under ThreadSanitizer, this is where a read without the desktop's lock shows.
TEST(SimulatedMacAcrossThreads, ReadsFromOtherThreadsWhileTheDesktopChanges) {
    sim::SimMac mac(*sim::Scenario::builtin().scenario);
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::atomic<int> rounds{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i)
        readers.emplace_back([&] {
            while (!done.load()) {
                faults += readLikeABackgroundQueue(mac);
                ++rounds;
            }
        });

    const auto notes = mac.desktop.apps().back().pid;
    sim::SimWindow draft;
    draft.title = "Draft";
    draft.frame = Rect(100, 100, 400, 300);
    for (int step = 0; step < 60; ++step) {
        const uint64_t window = mac.desktop.openWindow(notes, draft);
        mac.desktop.moveWindow(window, Point(120 + step, 140));
        mac.desktop.setTitle(window, "Draft " + std::to_string(step));
        mac.desktop.activate(step % 2 ? notes : mac.desktop.apps().front().pid);
        mac.loop.advance(0.05);
        mac.desktop.closeWindow(window);
        mac.files.makeUnreadable("/Users/tester/Documents/Draft " + std::to_string(step));
        mac.loop.advance(0.05);
    }
    const int32_t launched = mac.desktop.launch(mac.desktop.installed().front().bundleID);
    mac.loop.advance(2);
    mac.desktop.quit(launched);
    mac.loop.advance(1);
    // Each reader finishes at least one round with the desktop as it ends.
    const int before = rounds.load();
    while (rounds.load() < before + 2) std::this_thread::yield();
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(faults.load(), 0);
}

}  // namespace
