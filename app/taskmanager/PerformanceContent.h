#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/taskmanager/TaskManagerLook.h"
#include "core/Geometry.h"

namespace tamsel {

class TaskManagerModel;

// The resources of the Performance page, in their order.
enum class Resource { cpu, memory, disk, network };
inline constexpr std::array<Resource, 4> allResources{Resource::cpu, Resource::memory, Resource::disk,
                                                      Resource::network};

std::string title(Resource resource);

// A rate in bytes per second, truncated to whole bytes, as the byte-count formatter's file
// style writes it, followed by "/s".
std::string rateText(double bytesPerSecond);

// What the Performance page shows of each resource, computed without a screen.
namespace PerformanceContent {

inline constexpr int sparklineCapacity = 30;

std::string subtitle(Resource resource, const TaskManagerModel& model);
// The resource's history, oldest first.
std::vector<double> history(Resource resource, const TaskManagerModel& model);
// The largest value, but at least 1: the top of a graph of rates.
double peakOrOne(const std::vector<double>& values);
// The value that reaches the top of the graph.
double maximum(Resource resource, const TaskManagerModel& model);
std::string valueText(Resource resource, const TaskManagerModel& model);

// A sparkline's points in a w × h rectangle (y down): the newest on the right edge, each older
// one dx further left, values scaled by `maximum` and clamped to the rectangle.
std::vector<Point> sparklinePoints(const std::vector<double>& values, double maximum, int capacity, double width,
                                   double height);

struct SparklineGrid {
    std::vector<double> rows;     // y of the horizontal lines
    std::vector<double> columns;  // x of the vertical lines
};
// The grid lines, or none when the look has no grid colour or the graph asks for none.
SparklineGrid sparklineGrid(const TaskManagerLook& look, bool grid, double width, double height);
// The outline's colour: the grid's, else the border's.
TaskManagerColor sparklineOutline(const TaskManagerLook& look);

// The processor bars' heights in a column of 36 points; none while no processor is known.
std::vector<double> processorBarHeights(const std::vector<double>& perCore);

}  // namespace PerformanceContent

}  // namespace tamsel
