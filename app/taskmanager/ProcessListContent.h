#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/ProcessKind.h"
#include "core/ProcessRow.h"
#include "core/ProcessSort.h"
#include "platform/Menu.h"

namespace tamsel {

namespace platform {
class Kernel;
}

// The Task Manager's one percent text: "—" without a value, "0%" below 0.05, one decimal below
// 10, none above.
std::string usagePercentText(std::optional<double> percent);
std::string kindLabel(ProcessKind kind);

// What the process list draws, computed without a screen: columns, header, each row's texts
// and colours, the context menu and the action bar.
namespace ProcessListContent {

inline constexpr double rowHeight = 26;
inline constexpr double cellInset = 4;
inline constexpr double sideInset = 8;
inline constexpr double nameSpacing = 6;
inline constexpr double iconSize = 16;

enum class Column { name, pid, user, kind, cpu, memory };

struct ColumnFrame {
    Column column;
    double x = 0;  // from the left edge of the row, after its side inset
    double width = 0;
    std::string title;
    std::optional<ProcessSortKey> sortKey;
    bool trailing = false;
};

// The columns of a tab over a row of `width` points (side insets included).
std::vector<ColumnFrame> columns(TaskManagerTab tab, double width);
double headerHeight(const TaskManagerLook& look);
// The header's semibold weight belongs to every look but the modern and flat ones.
bool headerIsSemibold(const TaskManagerLook& look);
std::string cpuTotalText(double cpuTotal);
std::string memoryTotalText(uint64_t used, uint64_t total);
// The heat colour at an intensity, clamped to 0...1.
Color heatColor(double intensity);

struct Icon {
    std::string symbol;            // a symbol tinted with the secondary colour, or empty
    std::optional<std::string> path;  // a file's icon
};

// One row as drawn.
struct RowContent {
    bool selected = false;
    std::optional<TaskManagerColor> background;
    TaskManagerColor text;       // names, numbers
    TaskManagerColor countText;  // the process count after the name
    Icon icon;
    std::string name;
    std::string count;  // "(3)", or empty
    bool notResponding = false;
    bool offersForceQuit = false;
    std::string pid;
    std::string user;
    std::string kind;
    std::string cpu;
    std::string memory;
    std::optional<Color> cpuHeat;
    std::optional<Color> memoryHeat;
};

RowContent row(const ProcessRow& row, const TaskManagerModel& model, const TaskManagerLook& look,
               std::optional<int32_t> hovered, platform::Kernel& kernel);

// The user database's login name of a user id, else the id in decimal.
std::string userName(uint32_t uid, platform::Kernel& kernel);

// The row's context menu; `showInFinder` and `copyPID` are the list's own actions.
platform::Menu contextMenu(const ProcessRow& row, TaskManagerModel& model, std::function<void()> showInFinder,
                           std::function<void()> copyPID);

struct ActionBar {
    std::optional<std::string> note;  // on the Processes tab only
    bool showsSwitchTo = false;
    bool canEnd = false;  // both "Force Quit…" and "End Task"
};
ActionBar actionBar(const TaskManagerModel& model);

}  // namespace ProcessListContent

}  // namespace tamsel
