#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

enum class TaskbarTheme { windows11, windows10, windows7, windowsXP };
enum class TaskbarEdge { bottom, top, left, right };
enum class TaskbarAlignment { center, leading };
enum class TaskbarSize { small, medium, large };
enum class GroupingMode { groupByApp, neverGroup, groupWhenFull };
enum class SearchStyle { hidden, icon, iconAndLabel, box };
enum class StartKey { none, rightCommand, rightOption };
enum class DisplayMode { mainOnly, allDisplays };
enum class MultiDisplayWindows { thatDisplay, allWindows };

std::string_view toString(TaskbarTheme value);
std::string_view toString(TaskbarEdge value);
std::string_view toString(TaskbarAlignment value);
std::string_view toString(TaskbarSize value);
std::string_view toString(GroupingMode value);
std::string_view toString(SearchStyle value);
std::string_view toString(StartKey value);
std::string_view toString(DisplayMode value);
std::string_view toString(MultiDisplayWindows value);

template <> std::span<const TaskbarTheme> allCases<TaskbarTheme>();
template <> std::span<const TaskbarEdge> allCases<TaskbarEdge>();
template <> std::span<const TaskbarAlignment> allCases<TaskbarAlignment>();
template <> std::span<const TaskbarSize> allCases<TaskbarSize>();
template <> std::span<const GroupingMode> allCases<GroupingMode>();
template <> std::span<const SearchStyle> allCases<SearchStyle>();
template <> std::span<const StartKey> allCases<StartKey>();
template <> std::span<const DisplayMode> allCases<DisplayMode>();
template <> std::span<const MultiDisplayWindows> allCases<MultiDisplayWindows>();

// The themes offered for choice; the other two stay valid stored values.
std::span<const TaskbarTheme> offeredThemes();

// Localized display titles.
std::string title(TaskbarTheme value);
std::string title(TaskbarEdge value);
std::string title(TaskbarSize value);
std::string title(GroupingMode value);

// Left and right bars are vertical.
bool isVertical(TaskbarEdge edge);

// The search style a theme implies.
SearchStyle defaultStyle(TaskbarTheme theme);

// What a bar of the given length (points along the bar) shows: a search box does not fit
// on a bar shorter than 900 points and becomes an icon.
SearchStyle effective(SearchStyle style, double barLength);

}  // namespace tamsel
