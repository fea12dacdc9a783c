#include <benchmark/benchmark.h>

#include <string>

#include "core/Json.h"

namespace {

// A scenario or collection file with a long list of small objects: more brackets than levels
// allowed, so the depth is gauged as well. The time must grow with the length, not its square.
void BM_readLongListOfObjects(benchmark::State& state) {
    std::string text = "{\"processes\": [";
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i) text += ", ";
        text += "{\"pid\": " + std::to_string(100 + i) + ", \"name\": \"helper " + std::to_string(i) +
                "\", \"load\": 0.01, \"memory\": 52428800}";
    }
    text += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(tamsel::JsonText::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_readLongListOfObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace
