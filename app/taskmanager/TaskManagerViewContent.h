#pragma once

#include <string>

#include "app/taskmanager/TaskManagerLook.h"
#include "app/taskmanager/TaskManagerModel.h"

namespace tamsel {

// The Task Manager window's arrangement around its page, computed without a screen.
namespace TaskManagerViewContent {

inline constexpr const char* windowTitle = "Task Manager";
inline constexpr const char* searchPlaceholder = "Search by name or PID";
inline constexpr double searchWidth = 200;
inline constexpr double statusHeight = 22;
inline constexpr double minimumWidth = 560;
inline constexpr double minimumHeight = 360;

// The search field is gone on the Performance tab.
bool showsSearchField(TaskManagerTab tab);

// The margins of the tab row and of the page, by navigation.
struct Insets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};
Insets tabRowPadding(const TaskManagerLook& look);
Insets pagePadding(const TaskManagerLook& look);

struct StatusLine {
    std::string processes;
    std::string cpu;
    std::string memory;
};
StatusLine statusLine(const TaskManagerModel& model);

}  // namespace TaskManagerViewContent

}  // namespace tamsel
