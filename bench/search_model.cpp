/*
 * Times how SearchModel answers a changed query and an empty one over 1,000 simulated
 * applications. Fixture does the untimed work in a fixed order: it installs the applications,
 * seeds the launch counts, builds the store and the catalogue over them, lets pending work finish,
 * and only then makes the model. The keystroke benchmarks send their own list of growing prefixes
 * through one shared loop, while the empty-state benchmark first fills the history and then asks
 * for the rows repeatedly.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/tracking/AppCatalog.h"
#include "bench/AppNames.h"
#include "core/SettingsPane.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

// A Mac with 1,000 installed applications, most of them launched a few times, and the search
// model over them.
struct Fixture {
    // The order of these members matters: the platform comes from `mac`, and diagnostics and icons
    // are built from them in turn. Destruction runs backwards, so the model goes first and the
    // simulated Mac last.
    sim::SimMac mac;
    platform::Platform platform = mac.platform();
    DiagnosticsCenter diagnostics{platform};
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppCatalog> catalog;
    IconCache icons{mac.icons};
    std::unique_ptr<SearchModel> model;

    Fixture() {
        bench::AppNames names;
        platform::PropertyValue::Dictionary counts;
        for (int i = 0; i < 1000; ++i) {
            const std::string id = "com.example.app" + std::to_string(i);
            const std::string path = "/Applications/" + names.name(i) + ".app";
            mac.files.addBundle({path, {{"CFBundleIdentifier", id}}});
            sim::InstalledApp app;
            app.bundleID = id;
            app.path = path;
            mac.desktop.install(app);
            // A remainder of 0 adds no entry, so such an application has no launch count at all
            // rather than a stored zero.
            if (const auto launches = names.next() % 12) counts.emplace(id, static_cast<int64_t>(launches));
        }
        // Written before the store is constructed, so the counts are already in the defaults
        // whenever the store reads them.
        mac.defaults.standard().set(SettingsStore::launchCountsKey, counts);
        store = std::make_unique<SettingsStore>(platform, diagnostics);
        catalog = std::make_unique<AppCatalog>(platform);
        catalog->refresh(true);
        // The queues run before the loop, so results that queued work hands to the main loop
        // arrive before the model is built.
        mac.queues.runAll();
        mac.loop.runUntilIdle();
        model = std::make_unique<SearchModel>(platform, *store, *catalog, icons);
    }
};

// One keystroke after another of a word typed again and again; each rebuilds the rows at once.
void typing(benchmark::State& state, const std::vector<std::string>& keystrokes) {
    Fixture f;
    size_t next = 0;
    int64_t typed = 0;
    for (auto _ : state) {
        f.model->setQuery(keystrokes[next]);
        // Wraps to the first string, so "safari" is followed by "s" and the query shrinks once per
        // round. The list must not be empty, or the remainder would divide by zero.
        next = (next + 1) % keystrokes.size();
        benchmark::DoNotOptimize(f.model->results().data());
        // Let the debounced document queries of the typing run now and then, outside the timing.
        if (++typed % 1000 == 0) {
            state.PauseTiming();
            f.mac.loop.advance(1);
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = static_cast<double>(f.model->results().size());
}

void BM_keystrokeLatin(benchmark::State& state) { typing(state, {"s", "sa", "saf", "safa", "safar", "safari"}); }
BENCHMARK(BM_keystrokeLatin)->Unit(benchmark::kMillisecond);

void BM_keystrokeInitialConsonants(benchmark::State& state) { typing(state, {"ㅋ", "ㅋㅋ", "ㅋㅋㅇ", "ㅋㅋㅇㅌ"}); }
BENCHMARK(BM_keystrokeInitialConsonants)->Unit(benchmark::kMillisecond);

// The rows for an empty text from a full history of applications, panes, documents and searches.
void BM_emptyStateRows(benchmark::State& state) {
    Fixture f;
    const std::string home = f.mac.files.homeDirectory();
    const auto& panes = settingsPaneCatalogue();
    for (int i = 0; i < 20; ++i) {
        const Date at = f.mac.loop.now();
        // The 20 entries fall into five of each kind: 0, 4, 8, 12 and 16 are applications, 1, 5,
        // 9, 13 and 17 are panes, and so on.
        switch (i % 4) {
            case 0: f.model->addHistory({SearchHistoryEntry::Kind::app, "com.example.app" + std::to_string(i), "App", at}); break;
            // The highest index used here is 17, so the catalogue must hold at least 18 panes.
            case 1: f.model->addHistory({SearchHistoryEntry::Kind::setting, panes[static_cast<size_t>(i)].id, "Pane", at}); break;
            case 2: {
                const std::string path = home + "/Document " + std::to_string(i) + ".txt";
                // The file is made before the history names it, so the entry points at a document
                // that exists.
                f.mac.files.writeAtomically(path, "x");
                f.model->addHistory({SearchHistoryEntry::Kind::file, path, "Document", at});
                break;
            }
            default: f.model->addHistory({SearchHistoryEntry::Kind::web, "text " + std::to_string(i), "text", at}); break;
        }
    }
    size_t rows = 0;
    for (auto _ : state) {
        const auto shown = f.model->emptyStateRows();
        rows = shown.size();
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_emptyStateRows)->Unit(benchmark::kMicrosecond);

}  // namespace
