/*
 * Turns the taskbar's enum values into text and lists of cases, and holds a few small rules on
 * themes, edges and bar length. Tables pair the cases of an enum with their plain names;
 * `toString` indexes the names and `allCases` exposes the cases, both as views of constants that
 * last as long as the program. `title` goes through `tr` instead and returns a string of its own.
 */
#include "core/TaskbarEnums.h"

#include "core/Localization.h"

namespace tamsel {

namespace {

// The arrays run in parallel and must follow the enum's declaration order, since the numeric value
// picks the name. Too few entries still compile: the rest become the zero case and an empty name,
// so the count and both lists have to change together with the enum.
template <class E, size_t N>
struct Names {
    E cases[N];
    std::string_view names[N];

    // There is no range check, so the value must be a declared case. `TaskbarEdge::left` is 2 and
    // gives `names[2]`, "left".
    std::string_view name(E value) const { return names[static_cast<size_t>(value)]; }
};

constexpr Names<TaskbarTheme, 4> themes{
    {TaskbarTheme::windows11, TaskbarTheme::windows10, TaskbarTheme::windows7, TaskbarTheme::windowsXP},
    {"windows11", "windows10", "windows7", "windowsXP"}};
constexpr Names<TaskbarEdge, 4> edges{
    {TaskbarEdge::bottom, TaskbarEdge::top, TaskbarEdge::left, TaskbarEdge::right},
    {"bottom", "top", "left", "right"}};
constexpr Names<TaskbarAlignment, 2> alignments{
    {TaskbarAlignment::center, TaskbarAlignment::leading}, {"center", "leading"}};
constexpr Names<TaskbarSize, 3> sizes{
    {TaskbarSize::small, TaskbarSize::medium, TaskbarSize::large}, {"small", "medium", "large"}};
constexpr Names<GroupingMode, 3> groupings{
    {GroupingMode::groupByApp, GroupingMode::neverGroup, GroupingMode::groupWhenFull},
    {"groupByApp", "neverGroup", "groupWhenFull"}};
constexpr Names<SearchStyle, 4> searchStyles{
    {SearchStyle::hidden, SearchStyle::icon, SearchStyle::iconAndLabel, SearchStyle::box},
    {"hidden", "icon", "iconAndLabel", "box"}};
constexpr Names<StartKey, 3> startKeys{
    {StartKey::none, StartKey::rightCommand, StartKey::rightOption}, {"none", "rightCommand", "rightOption"}};
constexpr Names<DisplayMode, 2> displayModes{
    {DisplayMode::mainOnly, DisplayMode::allDisplays}, {"mainOnly", "allDisplays"}};
constexpr Names<MultiDisplayWindows, 2> multiDisplayWindows{
    {MultiDisplayWindows::thatDisplay, MultiDisplayWindows::allWindows}, {"thatDisplay", "allWindows"}};

// Separate from `themes`, so a theme left out here keeps its name, its title and its place in
// `allCases`.
constexpr TaskbarTheme offered[] = {TaskbarTheme::windows11, TaskbarTheme::windows10};

}  // namespace

std::string_view toString(TaskbarTheme value) { return themes.name(value); }
std::string_view toString(TaskbarEdge value) { return edges.name(value); }
std::string_view toString(TaskbarAlignment value) { return alignments.name(value); }
std::string_view toString(TaskbarSize value) { return sizes.name(value); }
std::string_view toString(GroupingMode value) { return groupings.name(value); }
std::string_view toString(SearchStyle value) { return searchStyles.name(value); }
std::string_view toString(StartKey value) { return startKeys.name(value); }
std::string_view toString(DisplayMode value) { return displayModes.name(value); }
std::string_view toString(MultiDisplayWindows value) { return multiDisplayWindows.name(value); }

// The spans view the tables themselves, in table order; nothing is copied, and a caller may keep
// one.
template <> std::span<const TaskbarTheme> allCases<TaskbarTheme>() { return themes.cases; }
template <> std::span<const TaskbarEdge> allCases<TaskbarEdge>() { return edges.cases; }
template <> std::span<const TaskbarAlignment> allCases<TaskbarAlignment>() { return alignments.cases; }
template <> std::span<const TaskbarSize> allCases<TaskbarSize>() { return sizes.cases; }
template <> std::span<const GroupingMode> allCases<GroupingMode>() { return groupings.cases; }
template <> std::span<const SearchStyle> allCases<SearchStyle>() { return searchStyles.cases; }
template <> std::span<const StartKey> allCases<StartKey>() { return startKeys.cases; }
template <> std::span<const DisplayMode> allCases<DisplayMode>() { return displayModes.cases; }
template <> std::span<const MultiDisplayWindows> allCases<MultiDisplayWindows>() { return multiDisplayWindows.cases; }

std::span<const TaskbarTheme> offeredThemes() { return offered; }

// Titles are for display and differ from the plain names: `windows11` is "Modern" here but
// "windows11" from `toString`. They must not serve as keys.
std::string title(TaskbarTheme value) {
    switch (value) {
        case TaskbarTheme::windows11: return tr("Modern");
        case TaskbarTheme::windows10: return tr("Flat");
        case TaskbarTheme::windows7: return tr("Glass");
        case TaskbarTheme::windowsXP: return tr("Classic");
    }
    // Reached only by a value outside the declared cases. Leaving out a default case lets the
    // compiler warn when a new theme has no title.
    return {};
}

std::string title(TaskbarEdge value) {
    switch (value) {
        case TaskbarEdge::bottom: return tr("Bottom");
        case TaskbarEdge::top: return tr("Top");
        case TaskbarEdge::left: return tr("Left");
        case TaskbarEdge::right: return tr("Right");
    }
    return {};
}

std::string title(TaskbarSize value) {
    switch (value) {
        case TaskbarSize::small: return tr("Small");
        case TaskbarSize::medium: return tr("Medium");
        case TaskbarSize::large: return tr("Large");
    }
    return {};
}

std::string title(GroupingMode value) {
    switch (value) {
        case GroupingMode::groupByApp: return tr("One button per app");
        case GroupingMode::neverGroup: return tr("One button per window");
        case GroupingMode::groupWhenFull: return tr("Per window, per app when full");
    }
    return {};
}

bool isVertical(TaskbarEdge edge) { return edge == TaskbarEdge::left || edge == TaskbarEdge::right; }

// Any theme not named here gets no search, including one added to the enum later.
SearchStyle defaultStyle(TaskbarTheme theme) {
    return theme == TaskbarTheme::windows11 || theme == TaskbarTheme::windows10 ? SearchStyle::box
                                                                                : SearchStyle::hidden;
}

SearchStyle effective(SearchStyle style, double barLength) {
    // Only a box is ever replaced: at 899 points it becomes an icon, at 900 it stays. A length of
    // zero or less leaves the style as it is.
    if (style == SearchStyle::box && barLength > 0 && barLength < 900) return SearchStyle::icon;
    return style;
}

}  // namespace tamsel
