/*
 * Times decoding the Dock-menu cache from its stored text. The text is made before the timed loop
 * by DockMenu's own encoder from sample records, so the decoder reads the format the program
 * writes. A decode that yields no cache, or one without exactly 200 records, is reported as an
 * error.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "core/DockMenu.h"

namespace {

// The stored Dock-menu cache as the coordinator reads it when it is made: 200 applications,
// each with 30 entries (a submenu of three and separators among them). Goal: under 5 ms.
std::string storedDockCache() {
    std::map<std::string, tamsel::DockCacheRecord> cache;
    for (int app = 0; app < 200; ++app) {
        tamsel::DockCacheRecord record;
        for (int i = 0; i < 30; ++i) {
            tamsel::DockMenuEntry entry;
            // Entries 9, 19 and 29 are separators, which leaves 27 commands for each application.
            if (i % 10 == 9) {
                entry = tamsel::DockMenuEntry::separator();
            } else {
                entry.title = "Command " + std::to_string(i) + " of application " + std::to_string(app);
                entry.checked = i % 7 == 0;
                if (i == 4)
                    for (int c = 0; c < 3; ++c) entry.children.push_back({"Profile " + std::to_string(c), true, false, false, {}});
            }
            record.entries.push_back(std::move(entry));
        }
        // Time, version and path all come from the application's number, so the records differ:
        // application 3 has version "12.3/4003".
        record.at = tamsel::Date{757000000.0 + app};
        record.version = "12." + std::to_string(app) + "/" + std::to_string(4000 + app);
        cache["/Applications/Application " + std::to_string(app) + ".app"] = std::move(record);
    }
    return tamsel::DockMenu::encodeCache(cache);
}

void BM_decodeDockCache(benchmark::State& state) {
    const std::string stored = storedDockCache();
    for (auto _ : state) {
        auto cache = tamsel::DockMenu::decodeCache(stored);
        if (!cache || cache->size() != 200) state.SkipWithError("the cache did not decode");
        benchmark::DoNotOptimize(cache);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_decodeDockCache)->Unit(benchmark::kMillisecond);

}  // namespace
