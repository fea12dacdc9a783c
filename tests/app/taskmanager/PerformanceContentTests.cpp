/*
 * Checks the figures behind the performance page without drawing anything. The first tests call
 * pure functions for graph points, grid lines, rate texts and bar heights with hand-made input.
 * The fixture test then compares the page's texts and the status line with the model, before any
 * sample and after two. Where a value depends on the samples, the expectation is rebuilt from the
 * model's own accessors rather than written out.
 */
#include "tests/app/taskmanager/TaskManagerFixture.h"

#include <cmath>
#include <limits>

#include "app/taskmanager/PerformanceContent.h"
#include "app/taskmanager/ProcessListContent.h"
#include "app/taskmanager/TaskManagerViewContent.h"
#include "core/ByteCount.h"

using namespace tamsel;
using namespace tamsel::PerformanceContent;

namespace {

TaskManagerLook lookOf(TaskbarTheme theme, bool shown = true) {
    return TaskManagerLook(theme, shown, platform::ColorScheme::light);
}

}  // namespace

// The newest value is at the right edge and each older one lies a step further left. The step is
// the width divided by capacity − 1, so 290 points and a capacity of 30 give steps of 10. The
// divisor is at least 1, which keeps a capacity of 1 from dividing by zero. Heights are value ÷
// maximum, limited to 0…1 and measured from the top: 0.25 lands at 100 − 25 = 75.
TEST(Sparkline, PointsStepInFromTheRightEdge) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double maximum;
        int capacity;
        std::vector<Point> expected;  // in a 290 × 100 rectangle
    };
    const Case cases[] = {
        {"no values draw no points", {}, 1, 30, {}},
        {"one value stands on the right edge", {0.5}, 1, 30, {{290, 50}}},
        {"two values span the last 1/29", {0.25, 0.75}, 1, 30, {{280, 75}, {290, 25}}},
        {"over the maximum is at the top, negatives at the bottom", {1.2, -0.3}, 1, 30, {{280, 0}, {290, 100}}},
        {"a peak of rates reaches the top, the rest in proportion", {5e6, 10e6}, 10e6, 30, {{280, 50}, {290, 0}}},
        {"a capacity below 2 steps the whole width", {0, 1}, 1, 1, {{0, 100}, {290, 0}}},
        {"values beyond the capacity lie left of the frame", {0, 0, 0}, 1, 2, {{-290, 100}, {0, 100}, {290, 100}}},
    };
    for (const auto& c : cases) {
        const auto points = sparklinePoints(c.values, c.maximum, c.capacity, 290, 100);
        ASSERT_EQ(points.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << c.name << " #" << i;
        }
    }
    // A full history starts at the left edge.
    EXPECT_NEAR(sparklinePoints(std::vector<double>(30, 0), 1, 30, 290, 100).front().x, 0, 1e-9);
}

// Rows divide the height into fifths and columns divide the width into tenths. Only inner lines
// are returned, hence 4 and 9. A look without a grid colour gives no lines even when they are
// asked for, and its outline falls back to the border colour.
TEST(Sparkline, GridOnlyWhereTheLookHasOne) {
    const auto modern = sparklineGrid(lookOf(TaskbarTheme::windows11), true, 100, 50);
    EXPECT_EQ(modern.rows, (std::vector<double>{10, 20, 30, 40}));
    ASSERT_EQ(modern.columns.size(), 9u);
    EXPECT_EQ(modern.columns.front(), 10);
    EXPECT_TRUE(sparklineGrid(lookOf(TaskbarTheme::windows11), false, 100, 50).rows.empty());

    const auto mac = lookOf(TaskbarTheme::windows11, false);
    EXPECT_TRUE(sparklineGrid(mac, true, 100, 50).rows.empty());
    EXPECT_TRUE(sparklineGrid(mac, true, 100, 50).columns.empty());
    EXPECT_EQ(sparklineOutline(mac), mac.border);
    const auto modernLook = lookOf(TaskbarTheme::windows11);
    EXPECT_EQ(sparklineOutline(modernLook), *modernLook.graphGrid);
}

// Converting a double that does not fit into int64_t is undefined behaviour in C++, so the range
// has to be checked before the cast. NaN becomes 0, and infinity or 1e300 becomes the largest
// int64_t. Ordinary rates lose their fraction instead of being rounded: 999.9 counts as 999.
TEST(PerformanceText, RatesTruncateThroughAGuardedConversion) {
    const auto file = [](int64_t n) { return ByteCount::string(n, ByteCount::Style::file) + "/s"; };
    EXPECT_EQ(rateText(999.9), file(999));
    EXPECT_EQ(rateText(1500), file(1500));
    EXPECT_EQ(rateText(0), file(0));
    EXPECT_EQ(rateText(std::nan("")), file(0));
    EXPECT_EQ(rateText(std::numeric_limits<double>::infinity()), file(std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(rateText(1e300), file(std::numeric_limits<int64_t>::max()));
}

TEST(PerformanceText, MaximaAndProcessorBars) {
    // The result serves as the maximum a graph is scaled by, so it must never be 0. With no
    // history or only tiny rates it stays at 1.
    EXPECT_EQ(peakOrOne({}), 1);
    EXPECT_EQ(peakOrOne({0.5, 0.2}), 1);
    EXPECT_EQ(peakOrOne({0.5, 10e6, 3}), 10e6);
    EXPECT_TRUE(processorBarHeights({}).empty());
    // A full bar is 36 points. Loads above 1 stop there, and an idle processor still shows a stub
    // of 2 points.
    EXPECT_EQ(processorBarHeights({0, 0.5, 1, 1.4}), (std::vector<double>{2, 18, 36, 36}));
}

class PerformanceContentTest : public test::TaskManagerFixture {};

TEST_F(PerformanceContentTest, FiguresOfEachResource) {
    // Before any sample: no processors, no history, nothing known.
    EXPECT_EQ(subtitle(Resource::cpu, model), "0 cores");
    EXPECT_EQ(maximum(Resource::network, model), 1);
    EXPECT_TRUE(history(Resource::disk, model).empty());
    const auto empty = TaskManagerViewContent::statusLine(model);
    EXPECT_EQ(empty.processes, "Processes: 0");
    EXPECT_EQ(empty.cpu, "CPU usage: 0%");
    EXPECT_EQ(empty.memory, "Memory: —");

    sampleTwice();
    EXPECT_EQ(subtitle(Resource::cpu, model), "4 cores");
    EXPECT_EQ(subtitle(Resource::memory, model), "Memory pressure: normal");
    EXPECT_EQ(subtitle(Resource::disk, model), "All disks");
    EXPECT_EQ(subtitle(Resource::network, model), "Ethernet and Wi-Fi");
    // Processor load is a share, so its scale is fixed at 1. Disk rates have no natural limit and
    // are scaled by their own peak.
    EXPECT_EQ(maximum(Resource::cpu, model), 1);
    EXPECT_EQ(maximum(Resource::disk, model), peakOrOne(model.diskHistory().values()));
    EXPECT_EQ(history(Resource::memory, model), model.memoryHistory().values());
    EXPECT_EQ(valueText(Resource::disk, model),
              "Read " + rateText(model.diskReadPerSecond()) + "  Write " + rateText(model.diskWrittenPerSecond()));
    EXPECT_EQ(valueText(Resource::network, model),
              "↓ " + rateText(model.receivedPerSecond()) + "  ↑ " + rateText(model.sentPerSecond()));
    // Only the separator between the two amounts is checked, not the amounts themselves.
    EXPECT_NE(valueText(Resource::memory, model).find(" / "), std::string::npos);

    const auto status = TaskManagerViewContent::statusLine(model);
    EXPECT_EQ(status.processes, "Processes: " + std::to_string(model.processCount()));
    EXPECT_EQ(status.cpu, "CPU usage: " + ProcessListContent::cpuTotalText(model.cpuTotal()));
    EXPECT_NE(status.memory, "Memory: —");
}
