#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Text.h"

namespace {

// Sorting names the way the Finder does is on the path of every list the Start menu shows.
void BM_localizedStandardCompare(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("Application " + std::to_string(i * 7919 % 1000));
    for (auto _ : state) {
        int sum = 0;
        for (size_t i = 1; i < names.size(); ++i) sum += tamsel::Text::localizedStandardCompare(names[i - 1], names[i]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_localizedStandardCompare);

void BM_containsInsensitive(benchmark::State& state) {
    const std::string haystack = "Quarterly Résumé Draft (final) — 2026.pdf";
    for (auto _ : state) benchmark::DoNotOptimize(tamsel::Text::containsInsensitive(haystack, "resume"));
}
BENCHMARK(BM_containsInsensitive);

}  // namespace
