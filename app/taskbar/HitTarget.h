#pragma once

#include <unordered_map>

#include "app/shell/HitTarget.h"
#include "core/Geometry.h"

namespace tamsel {

// The frame of every part, in the bar's "taskbar" space (origin top left, y down).
using HitFrames = std::unordered_map<HitTarget, Rect>;

}  // namespace tamsel
