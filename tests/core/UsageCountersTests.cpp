/*
 * Checks the arithmetic that turns raw system counters into CPU shares, per-process percentages,
 * memory use and history. Most functions take an earlier and a later reading and work on the
 * difference, so the tests concentrate on differences that mislead: counters that fell, wrapped,
 * were never read or cover no time. CPU figures treat a fall as no work, whereas a process reading
 * that is missing yields no value at all, and callers can tell the two apart. Everything is
 * computed from literals, without asking the system.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CPUUsage.h"
#include "core/CounterDelta.h"
#include "core/MemoryPressure.h"
#include "core/MemoryUsage.h"
#include "core/RingBuffer.h"
#include "core/SystemCPU.h"

using namespace tamsel;

TEST(UsageCounters, SystemCPUBusyShares) {
    struct Case {
        const char* label;
        std::vector<CPUTicks> previous, current;
        double total;
        std::vector<double> perCore;
    };
    // The third tick is idle and the other three are busy. In the first row the first core moves
    // by 30, 10, 50 and 10, so 50 of 100 ticks are busy. In the weighted row the total is 10 busy
    // ticks of 40, or 0.25; averaging the cores would give 0.5. If the core counts differ, cores
    // cannot be paired, so the list is empty.
    const Case cases[] = {
        {"nice counts as busy",
         {{100, 100, 100, 100}, {0, 0, 0, 0}},
         {{130, 110, 150, 110}, {50, 0, 50, 0}},
         0.5,
         {0.5, 0.5}},
        {"an idle-less processor that did not move adds nothing to the total",
         {{10, 0, 10, 0}, {5, 5, 5, 5}},
         {{40, 0, 20, 0}, {5, 5, 5, 5}},
         0.75,
         {0.75, 0.0}},
        {"the total is weighted by ticks, not averaged",
         {{0, 0, 0, 0}, {0, 0, 0, 0}},
         {{10, 0, 0, 0}, {0, 0, 30, 0}},
         0.25,
         {1.0, 0.0}},
        {"counters that went backwards count as no work",
         {{100, 0, 0, 0}},
         {{40, 0, 100, 0}},
         0.0,
         {0.0}},
        {"processor count changed", std::vector<CPUTicks>(8), std::vector<CPUTicks>(10), 0.0, {}},
        {"nothing read", {}, {}, 0.0, {}},
    };
    for (const auto& c : cases) {
        const auto [total, perCore] = SystemCPU::usage(c.previous, c.current);
        EXPECT_DOUBLE_EQ(total, c.total) << c.label;
        // Exact comparison of doubles works here because each expected share is a multiple of a
        // quarter, which binary holds exactly.
        EXPECT_EQ(perCore, c.perCore) << c.label;
    }
}

TEST(UsageCounters, ProcessCPUPercent) {
    struct Case {
        std::optional<uint64_t> previous, current;
        uint64_t elapsed;
        int cores;
        bool perCore;
        std::optional<double> expected;
    };
    // Two seconds of CPU time in one second is 200% of one core, or 50% of four. Results are
    // capped at 100 per core or 100 overall, so ten seconds give 400 and 100. A fall gives 0,
    // while a missing reading or zero elapsed time gives no value.
    const Case cases[] = {
        {0, 2'000'000'000, 1'000'000'000, 4, false, 50.0},
        {0, 2'000'000'000, 1'000'000'000, 4, true, 200.0},
        {0, 10'000'000'000, 1'000'000'000, 4, false, 100.0},
        {0, 10'000'000'000, 1'000'000'000, 4, true, 400.0},
        {0, 500'000'000, 1'000'000'000, 0, false, 50.0},   // no processors counts as one
        {0, 2'000'000'000, 1'000'000'000, 0, true, 100.0},
        {5'000, 4'000, 1'000'000'000, 4, false, 0.0},       // pid reused
        {std::nullopt, 10, 1'000'000'000, 4, false, std::nullopt},
        {10, std::nullopt, 1'000'000'000, 4, false, std::nullopt},
        {0, 10, 0, 4, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPUUsage::percent(c.previous, c.current, c.elapsed, c.cores, c.perCore), c.expected)
            << c.previous.value_or(0) << " -> " << c.current.value_or(0) << " over " << c.elapsed << " on "
            << c.cores << (c.perCore ? " per core" : "");
    }
}

TEST(UsageCounters, PerProcessMap) {
    const auto sample = [](int32_t pid, std::optional<uint64_t> cpuTimeNs) {
        ProcessSample s;
        s.pid = pid;
        s.cpuTimeNs = cpuTimeNs;
        return s;
    };
    const std::vector<ProcessSample> samples = {
        sample(10, 2'000'000'000),
        sample(11, 1'000),          // first seen now
        sample(12, std::nullopt),   // usage unreadable
        sample(13, 100),            // fell since last time
        sample(14, 4'000'000'000),
        sample(14, 1'000'000'000),  // the later sample of a pid wins
    };
    // Process 11 is left out on purpose: without an earlier reading it must be absent from the
    // result, not listed as 0. Process 14 ends at 25 because its last sample counts; the first
    // would have given 100.
    const std::unordered_map<int32_t, uint64_t> previous = {{10, 0}, {12, 0}, {13, 200}, {14, 0}};
    const std::unordered_map<int32_t, double> expected = {{10, 50.0}, {13, 0.0}, {14, 25.0}};
    EXPECT_EQ(CPUUsage::perProcess(samples, previous, 1'000'000'000, 4, false), expected);
    EXPECT_TRUE(CPUUsage::perProcess(samples, {}, 1'000'000'000, 4, false).empty());
    EXPECT_TRUE(CPUUsage::perProcess(samples, previous, 0, 4, false).empty());
}

TEST(UsageCounters, MemoryInUseAndPressure) {
    EXPECT_EQ(MemoryUsage::usedBytes(4096, 100, 30, 20, 10), (70u + 20u + 10u) * 4096u);
    // The second count is larger than the first here, so their difference stops at zero instead of
    // wrapping to a huge unsigned number. Only 20 + 10 pages remain.
    EXPECT_EQ(MemoryUsage::usedBytes(16384, 30, 100, 20, 10), (20u + 10u) * 16384u);

    struct Case { int level; std::optional<MemoryPressure> expected; };
    // Only 1, 2 and 4 are levels; 3 is not read as a mix of 1 and 2.
    const Case cases[] = {
        {1, MemoryPressure::normal}, {2, MemoryPressure::warning}, {4, MemoryPressure::critical},
        {0, std::nullopt},           {3, std::nullopt},            {-1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(memoryPressure(c.level), c.expected) << c.level;
}

TEST(UsageCounters, CounterDeltas) {
    struct Case { uint64_t from, to, wrapping, clamped; };
    // For the first row, 296 steps lead up to 2^32 and 200 follow, which makes 496. A plain fall
    // looks the same to wrapping32, so 5000 to 4000 becomes 2^32 - 1000, where clamped gives 0.
    const Case cases[] = {
        {4'294'967'000, 200, 496, 0},
        {4'294'967'295, 0, 1, 0},
        {100, 300, 200, 200},
        {7, 7, 0, 0},
        {5'000, 4'000, 4'294'966'296, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CounterDelta::wrapping32(c.from, c.to), c.wrapping) << c.from << " -> " << c.to;
        EXPECT_EQ(CounterDelta::clamped(c.from, c.to), c.clamped) << c.from << " -> " << c.to;
    }
    // clamped works on all 64 bits, so large counters keep their small differences.
    EXPECT_EQ(CounterDelta::clamped(uint64_t{1} << 40, (uint64_t{1} << 40) + 5), 5u);
}

TEST(UsageCounters, RingBufferKeepsTheLastValues) {
    // A capacity below 1 is raised to 1, so an append always has a slot.
    RingBuffer<double> tiny(0);
    EXPECT_EQ(tiny.capacity(), 1);
    tiny.append(1);
    tiny.append(2);
    // Braces make this a vector holding the value 2, not one with two elements.
    EXPECT_EQ(tiny.values(), std::vector<double>{2});
    EXPECT_EQ(RingBuffer<double>(-3).capacity(), 1);

    RingBuffer<double> history(30);
    for (int i = 1; i <= 30; ++i) history.append(i);
    EXPECT_EQ(history.values().front(), 1);
    history.append(31);
    // ASSERT stops the test on a wrong size, before front and back are read below.
    ASSERT_EQ(history.values().size(), 30u);
    EXPECT_EQ(history.values().front(), 2);
    EXPECT_EQ(history.values().back(), 31);

    RingBuffer<double> a(2), b(2), c(3);
    a.append(1);
    b.append(1);
    c.append(1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);  // same values, other capacity
}
