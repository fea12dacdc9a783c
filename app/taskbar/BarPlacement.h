#pragma once

#include <optional>
#include <vector>

#include "core/DisplayArea.h"
#include "core/Geometry.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarSettings.h"
#include "platform/Screens.h"

namespace tamsel {

// Where a bar stands. Display areas are in top-left-origin coordinates; every frame these
// rules return is in AppKit's bottom-left-origin screen coordinates, like the panel's.
namespace BarPlacement {

// A push that changes by this much or less is not taken.
inline constexpr double pushHysteresis = 0.5;
// How much of an auto-hidden bar stays on the screen, and how close to the band's outer side
// the pointer brings it back.
inline constexpr double hiddenStrip = 2.0;
inline constexpr double revealDistance = 2.0;
// A shown auto-hiding bar stays while the pointer is this close outside either long side.
inline constexpr double keepShownMargin = 4.0;

// The height that flips between the two origins: the first screen's, 0 without screens.
double primaryHeight(const std::vector<platform::Screen>& screens);

// The bar's metrics for the settings' theme and size.
TaskbarMetrics metrics(const TaskbarSettings& settings);

// The shown band along the settings' edge of the display, without the menu-bar push.
Rect barFrame(const TaskbarSettings& settings, const DisplayArea& area, double primaryHeight);

// The band moved down by the push when it stands at the top.
Rect pushedFrame(const Rect& band, TaskbarEdge edge, double push);

// The frame of an auto-hidden bar: moved off its edge so that a 2 pt strip stays.
Rect hiddenFrame(const Rect& shown, TaskbarEdge edge);

// Whether the pointer brings a hidden bar back: within 2 pt of the shown band's outer side,
// anywhere along the screen for a bottom or top bar, within the band's height for a side bar.
bool revealsHiddenBar(TaskbarEdge edge, const Rect& shown, const Rect& screen, Point pointer);

// Whether the pointer keeps a shown bar: inside the band grown by 4 pt across its thickness.
bool keepsShownBar(TaskbarEdge edge, const Rect& shown, Point pointer);

// The push to store when the menu-bar follower reports `given` while `current` is stored: only
// a top bar is pushed, and only by a positive amount; none when it differs from `current` by
// 0.5 pt or less.
std::optional<double> nextPush(TaskbarEdge edge, double given, double current);

// A part's frame reported in the bar's top-left-origin space, as a screen rectangle of the
// panel standing at `panelFrame`.
Rect screenFrame(const Rect& reported, const Rect& panelFrame);

}  // namespace BarPlacement

}  // namespace tamsel
