/*
 * Times AppSearch::rank over 2,000 made-up applications, once for a two-letter Latin query and
 * once for two Korean initial consonants. Both benchmarks go through rankQuery, which builds the
 * list before its timed loop, so the ranking alone is measured.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/AppNames.h"
#include "core/AppSearch.h"

namespace {

struct Entry {
    std::string name;
    std::string fileName;
    int64_t launches = 0;
};

// 2,000 applications, each with its file name as the keyword.
std::vector<Entry> catalogue() {
    tamsel::bench::AppNames names;
    std::vector<Entry> out;
    for (int i = 0; i < 2000; ++i) {
        const std::string name = names.name(i);
        out.push_back({name, name + ".app", static_cast<int64_t>(names.next() % 12)});
    }
    return out;
}

void rankQuery(benchmark::State& state, const char* query) {
    const auto entries = catalogue();
    size_t matches = 0;
    for (auto _ : state) {
        // The last function is the boost, three points a launch with a ceiling of 30: 4 launches
        // give 12, while 10 and 11 both give 30.
        const auto result = tamsel::AppSearch::rank(
            entries, query, 6,
            [](const Entry& e) { return tamsel::AppSearch::Texts{e.name, {e.fileName}}; },
            [](const Entry& e) { return std::min<int64_t>(e.launches * 3, 30); });
        matches = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["results"] = static_cast<double>(matches);
}

void BM_rankTwoLetters(benchmark::State& state) { rankQuery(state, "sa"); }
BENCHMARK(BM_rankTwoLetters)->Unit(benchmark::kMillisecond);

void BM_rankInitialConsonants(benchmark::State& state) { rankQuery(state, "ㅋㅋ"); }
BENCHMARK(BM_rankInitialConsonants)->Unit(benchmark::kMillisecond);

}  // namespace
