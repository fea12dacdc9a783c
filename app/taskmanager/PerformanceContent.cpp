/*
 * Turns a TaskManagerModel's readings into the texts, graph points and bar heights that stand for
 * a resource, keeping no state between calls. A graph takes three steps: `history` gives the
 * values, `maximum` the value that is to touch the top, and `sparklinePoints` makes coordinates of
 * both. CPU and memory are measured against a fixed 1, disk and network against the peak of their
 * own history, so the scale of a rate graph moves with its data. Byte counts are brought into the
 * range of int64_t before they go to the formatter.
 */
#include "app/taskmanager/PerformanceContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/taskmanager/ProcessListContent.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/ByteCount.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr double processorColumnHeight = 36;
// A processor at rest keeps a stub of this height, so its column does not look missing. Loads
// below 2 / 36, about 5.6 %, all draw this same bar.
constexpr double processorBarMinimum = 2;

// A non-finite or out-of-range double must not reach the integer conversion.
int64_t truncatedBytes(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    constexpr double limit = 9223372036854775807.0;  // 2^63, the first double past int64's range
    // Equality belongs here, as 2^63 itself no longer fits; on the negative side -2^63 is exactly
    // the smallest int64_t.
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(value));
}

}  // namespace

std::string title(Resource resource) {
    switch (resource) {
    case Resource::cpu: return tr("CPU");
    case Resource::memory: return tr("Memory");
    case Resource::disk: return tr("Disk");
    case Resource::network: return tr("Network");
    }
    // Reached only by a value outside the enumerators. Without a default label a compiler can warn
    // when a new resource has no case.
    return {};
}

std::string rateText(double bytesPerSecond) {
    return ByteCount::string(truncatedBytes(bytesPerSecond), ByteCount::Style::file) + tr("/s");
}

namespace PerformanceContent {

// Starting at 1 keeps the result positive, so it can be divided by: an empty or all-zero history
// gives 1, {300, 1200} gives 1200. NaN fails the comparison and is passed over.
double peakOrOne(const std::vector<double>& values) {
    double largest = 1;
    for (double v : values)
        if (v > largest) largest = v;
    return largest;
}

std::string subtitle(Resource resource, const TaskManagerModel& model) {
    switch (resource) {
    case Resource::cpu: return trf("%ld cores", {static_cast<long>(model.cpuPerCore().size())});
    case Resource::memory:
        switch (model.pressure()) {
        case MemoryPressure::normal: return tr("Memory pressure: normal");
        case MemoryPressure::warning: return tr("Memory pressure: high");
        case MemoryPressure::critical: return tr("Memory pressure: critical");
        }
        return {};
    case Resource::disk: return tr("All disks");
    case Resource::network: return tr("Ethernet and Wi-Fi");
    }
    return {};
}

std::vector<double> history(Resource resource, const TaskManagerModel& model) {
    switch (resource) {
    case Resource::cpu: return model.cpuHistory().values();
    case Resource::memory: return model.memoryHistory().values();
    case Resource::disk: return model.diskHistory().values();
    case Resource::network: return model.networkHistory().values();
    }
    return {};
}

double maximum(Resource resource, const TaskManagerModel& model) {
    switch (resource) {
    case Resource::cpu:
    case Resource::memory: return 1;
    case Resource::disk: return peakOrOne(model.diskHistory().values());
    case Resource::network: return peakOrOne(model.networkHistory().values());
    }
    return 1;
}

std::string valueText(Resource resource, const TaskManagerModel& model) {
    switch (resource) {
    case Resource::cpu: return ProcessListContent::cpuTotalText(model.cpuTotal());
    case Resource::memory: {
        const auto bytes = [](uint64_t n) {
            // Capped while still unsigned, since a count above INT64_MAX would turn negative in
            // the cast.
            return ByteCount::string(static_cast<int64_t>(std::min<uint64_t>(n, INT64_MAX)), ByteCount::Style::memory);
        };
        return bytes(model.memoryUsed()) + " / " + bytes(model.memoryTotal());
    }
    case Resource::disk:
        return tr("Read") + " " + rateText(model.diskReadPerSecond()) + "  " + tr("Write") + " " +
               rateText(model.diskWrittenPerSecond());
    case Resource::network:
        return "↓ " + rateText(model.receivedPerSecond()) + "  ↑ " + rateText(model.sentPerSecond());
    }
    return {};
}

// With capacity 30 and width 290 the step is 10, so three values sit at x 270, 280 and 290. At
// height 40 and maximum 1, a value of 0.25 gets y 30. Only heights are clamped: x stays within the
// width while there are at most `capacity` values.
std::vector<Point> sparklinePoints(const std::vector<double>& values, double maximum, int capacity, double width,
                                   double height) {
    // A row of n points has n - 1 gaps; the floor of 1 keeps the division below valid for a
    // capacity of 0 or 1.
    const int steps = capacity - 1 < 2 ? 1 : capacity - 1;
    const double dx = width / steps;
    // The size is unsigned, so subtracting 1 from an empty list would wrap around.
    const double last = values.empty() ? 0 : static_cast<double>(values.size() - 1);
    std::vector<Point> points;
    points.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        double v = values[i] / maximum;
        // NaN (a zero maximum over zero) lands at the bottom with the negatives.
        if (!(v > 0)) v = 0;
        else if (v > 1) v = 1;
        points.push_back({width - dx * last + dx * static_cast<double>(i), height - height * v});
    }
    return points;
}

SparklineGrid sparklineGrid(const TaskManagerLook& look, bool grid, double width, double height) {
    SparklineGrid lines;
    if (!grid || !look.graphGrid) return lines;
    // The edges get no line, as the outline runs there: a height of 50 has rows at 10, 20, 30 and
    // 40.
    for (int k = 1; k <= 4; ++k) lines.rows.push_back(height * k / 5);
    for (int k = 1; k <= 9; ++k) lines.columns.push_back(width * k / 10);
    return lines;
}

TaskManagerColor sparklineOutline(const TaskManagerLook& look) { return look.graphGrid.value_or(look.border); }

// A load of 0.5 gives 18 points, 0.01 is raised from 0.36 to 2, and 1.2 is cut to 36.
std::vector<double> processorBarHeights(const std::vector<double>& perCore) {
    std::vector<double> heights;
    heights.reserve(perCore.size());
    // Over 100 % stays inside its column.
    for (double value : perCore) heights.push_back(std::clamp(value * processorColumnHeight, processorBarMinimum, processorColumnHeight));
    return heights;
}

}  // namespace PerformanceContent

}  // namespace tamsel
