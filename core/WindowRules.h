#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayArea.h"
#include "core/Geometry.h"
#include "core/WindowRule.h"

namespace tamsel {

// Which rule places a window, on which display, and whether the window must move.
namespace WindowRules {

// Among the rules that match, the first with a title filter, else the first of all.
std::optional<WindowRule> rule(std::string_view bundleID, const std::optional<std::string>& title,
                               const std::vector<WindowRule>& rules);

// The first rule of the application without a title filter (by the same trimmed test that
// matching uses), enabled or not: the rule that a rule made from a window replaces.
std::optional<WindowRule> appWideRule(std::string_view bundleID, const std::vector<WindowRule>& rules);

// The display the rule places a window on; `currentDisplayID` is the window's display now.
std::optional<DisplayArea> targetDisplay(const WindowRule& rule, const std::optional<std::string>& currentDisplayID,
                                         const std::vector<DisplayArea>& displays);

// True without a current frame, or when the left edge, top edge, width or height differ by
// more than `tolerance` points.
bool needsMove(const std::optional<Rect>& current, const Rect& target, double tolerance);

}  // namespace WindowRules

}  // namespace tamsel
