#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AppSearch.h"

namespace {

struct Entry {
    std::string name;
    std::string fileName;
    int64_t launches = 0;
};

// 2,000 applications as an installed catalogue looks: mostly Latin names of one to three words,
// some Korean names, each with its file name as the keyword.
std::vector<Entry> catalogue() {
    const char* latin[] = {"Safari", "Studio", "Code", "Photo", "Music", "Notes", "Mail", "Sales", "Pro",
                           "Editor", "Viewer", "Desk", "Cloud", "Sync", "Maps", "Terminal", "Preview",
                           "Capture", "Writer", "Sheets", "Slides", "Player", "Remote", "Backup"};
    const char* korean[] = {"카카오톡", "네이버", "한글", "지도", "사진", "메모", "은행", "증권", "쇼핑", "번역기"};
    std::vector<Entry> out;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 2000; ++i) {
        std::string name;
        if (i % 7 == 0) {
            name.append(korean[next() % 10]).append(" ").append(korean[next() % 10]);
        } else {
            const int words = 1 + static_cast<int>(next() % 3);
            for (int w = 0; w < words; ++w) name.append(latin[next() % 24]).append(" ");
        }
        name.append(std::to_string(i));
        out.push_back({name, name + ".app", static_cast<int64_t>(next() % 12)});
    }
    return out;
}

void rankQuery(benchmark::State& state, const char* query) {
    const auto entries = catalogue();
    size_t matches = 0;
    for (auto _ : state) {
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
