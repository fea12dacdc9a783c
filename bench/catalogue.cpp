/*
 * Times work on a catalogue of installed applications: ranking it for a query, finding entries by
 * bundle identifier, and scanning and sorting afresh. One simulated Mac, with its bundles and
 * launch counts, is made on first use and shared by the benchmarks. The ranking and the lookups
 * also share one catalogue filled from it, while the rescan builds a list of its own from the same
 * files.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/tracking/AppCatalog.h"
#include "bench/AppNames.h"
#include "core/AppSearch.h"
#include "platform/sim/SimMac.h"

namespace {

using tamsel::AppCatalog;
using tamsel::AppEntry;

// 2,000 installed applications: mostly in "/Applications" (a fifth of them in sub-folders),
// some in the system and user folders, names of one to three words, some Korean; about half
// launched a few times.
struct Installed {
    tamsel::sim::SimMac mac;
    std::map<std::string, int64_t> launchCounts;
    std::vector<std::string> bundleIDs;

    Installed() {
        const std::string folders[] = {"/Applications", "/Applications/Games", "/Applications/Office",
                                       "/System/Applications", mac.files.homeDirectory() + "/Applications"};
        tamsel::bench::AppNames names;
        for (int i = 0; i < 2000; ++i) {
            const std::string name = names.name(i);
            // Six in ten go straight into "/Applications" and a tenth into each of the other four
            // folders: 6 lands in "/System/Applications", 7 in the user's folder, 8 in Games and 9
            // in Office.
            const std::string& folder = i % 10 < 6 ? folders[0] : folders[1 + i % 4];
            tamsel::platform::BundleInfo bundle;
            bundle.path = folder + "/" + name + ".app";
            const std::string bundleID = "com.example.app" + std::to_string(i);
            bundle.info["CFBundleIdentifier"] = bundleID;
            mac.files.addBundle(bundle);
            bundleIDs.push_back(bundleID);
            // The count is drawn only after an odd number, and may be 0, so an application can
            // have an entry without a launch.
            if (names.next() % 2) launchCounts[bundleID] = names.next() % 15;
        }
    }
};

Installed& installed() {
    static Installed shared;
    return shared;
}

// A catalogue that has published its scan.
AppCatalog& catalogue() {
    // Made once and never deleted, so no destructor of it runs at exit, when the shared Mac it was
    // built on is destroyed.
    static AppCatalog* catalog = [] {
        auto* c = new AppCatalog(installed().mac.platform());
        c->refresh(true);
        // Nothing else drives the simulated Mac here, so its queues and then its loop are run dry
        // before the catalogue is handed out. In this order, whatever the queues post to the loop
        // is still run.
        installed().mac.queues.runAll();
        installed().mac.loop.runUntilIdle();
        return c;
    }();
    return *catalog;
}

void rankQuery(benchmark::State& state, const char* query) {
    const auto& apps = catalogue().apps();
    const auto& counts = installed().launchCounts;
    size_t matches = 0;
    for (auto _ : state) {
        const auto result = tamsel::AppSearch::rank(
            apps, query, 6,
            [](const AppEntry& e) {
                // The pair is a local of this call, so its parts can be moved out without touching
                // the entry.
                auto [name, keywords] = e.searchTexts();
                return tamsel::AppSearch::Texts{std::move(name), std::move(keywords)};
            },
            [&](const AppEntry& e) { return e.launchBoost(counts); });
        matches = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["apps"] = static_cast<double>(apps.size());
    state.counters["results"] = static_cast<double>(matches);
}

void BM_rankCatalogueTwoLetters(benchmark::State& state) { rankQuery(state, "sa"); }
BENCHMARK(BM_rankCatalogueTwoLetters)->Unit(benchmark::kMillisecond);

void BM_rankCatalogueWord(benchmark::State& state) { rankQuery(state, "terminal"); }
BENCHMARK(BM_rankCatalogueWord)->Unit(benchmark::kMillisecond);

// The Start menu's recent applications: a dozen lookups by bundle id.
void BM_entryForBundleID(benchmark::State& state) {
    auto& catalog = catalogue();
    const auto& ids = installed().bundleIDs;
    for (auto _ : state) {
        // The stride spreads the dozen over the list: 0, 167, 334 and so on to 1837, all different
        // among the 2,000 identifiers. The time reported is for all twelve.
        for (size_t i = 0; i < 12; ++i) benchmark::DoNotOptimize(catalog.entry(ids[(i * 167) % ids.size()]));
    }
}
BENCHMARK(BM_entryForBundleID)->Unit(benchmark::kMicrosecond);

// A whole rescan: listing the folders, reading each bundle, then the Finder-order sort.
void BM_scanAndSort(benchmark::State& state) {
    auto& mac = installed().mac;
    for (auto _ : state) {
        // Scanned anew in each pass, so the sort gets the scan's own order and not a list it has
        // already sorted.
        auto entries = AppCatalog::scan(mac.files);
        AppCatalog::sortByName(entries);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_scanAndSort)->Unit(benchmark::kMillisecond);

}  // namespace
