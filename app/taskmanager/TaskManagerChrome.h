#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/taskmanager/TaskManagerLook.h"
#include "app/shell/TaskManagerServicesSeam.h"
#include "core/Color.h"
#include "core/Geometry.h"

namespace tamsel {

// The custom window frame of the Task Manager, computed without a screen: the title bar's
// metrics, the caption buttons' faces and the tab controls' metrics of each look.
namespace TaskManagerChrome {

inline constexpr const char* titleSymbol = "rectangle.bottomthird.inset.filled";

struct TitleBarMetrics {
    double height = 0;
    double captionHeight = 0;
    double captionSpacing = 0;
    double trailingInset = 0;
};
TitleBarMetrics titleBarMetrics(TaskManagerLook::Kind kind);

enum class CaptionKind { minimize, maximize, close };
enum class CaptionStyle { flat, glass, classic };
CaptionStyle captionStyle(TaskManagerLook::Kind kind);
std::string captionSymbol(CaptionKind kind);
std::string captionLabel(CaptionKind kind);

// A vertical gradient, top to bottom.
struct Gradient {
    Color top;
    Color bottom;
};

// One caption button as drawn.
struct CaptionFace {
    Size size;
    double glyphSize = 10;
    bool glyphBold = false;  // bold (glass) or heavy (classic) rather than light
    TaskManagerColor glyph;
    // The flat face: a rectangle, when hovered.
    std::optional<TaskManagerColor> fill;
    // The glass and classic faces: a rounded rectangle of radius 3 with an outline.
    std::optional<Gradient> gradient;
    double brighten = 0;
    std::optional<Color> outline;
};
CaptionFace captionFace(CaptionKind kind, const TaskManagerLook& look, double height, bool hovered);

// The title bar's background: the window's for the flat looks, a gradient of stops for the
// others.
struct GradientStop {
    double location = 0;
    Color color;
};
std::vector<GradientStop> titleBarGradient(TaskManagerLook::Kind kind);

// Classic tabs: the selected one stands 3 points higher; all meet the pane at their bottoms.
inline constexpr double classicTabSelectedHeight = 24;
inline constexpr double classicTabHeight = 21;
inline constexpr double classicTabPadding = 12;
double classicTabHeightFor(bool selected);
// The accent bar on the selected tab's top edge, in the glass look only.
bool classicTabShowsAccentBar(const TaskManagerLook& look, bool selected);

// The outline of a classic tab, an open path with no bottom edge.
struct TopBorderSegment {
    enum class Kind { move, line, quad };
    Kind kind = Kind::line;
    Point to;
    Point control;  // quad only
};
std::vector<TopBorderSegment> unevenTopBorder(const Rect& rect, double radius);

// Where the navigation's entries stand, in the navigation's own coordinates (y down).
struct TabFrame {
    TaskManagerTab tab = TaskManagerTab::apps;
    Rect frame;
};
inline constexpr double segmentedWidth = 330;
inline constexpr double sidebarWidth = 180;
inline constexpr double sidebarInset = 8;
inline constexpr double sidebarEntryHeight = 34;
inline constexpr double sidebarEntrySpacing = 2;
inline constexpr double underlineSpacing = 18;
inline constexpr double underlineGap = 5;
inline constexpr double underlineBarHeight = 2;
inline constexpr double tabTextHeight = 16;
// `textWidth` measures a tab title in the navigation's font.
std::vector<TabFrame> tabFrames(TaskManagerLook::Navigation navigation, TaskManagerTab selected, double height,
                                const std::function<double(const std::string&)>& textWidth);

}  // namespace TaskManagerChrome

}  // namespace tamsel
