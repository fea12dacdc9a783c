#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/TaskbarItem.h"

namespace tamsel {

// Pure rules of files dropped on a bar.
namespace TaskbarDrops {

// Whether a path names an application bundle: its extension is exactly "app" (case matters).
bool isApplicationPath(std::string_view path);

// Where applications dropped at `position` along the bar are pinned: the number of pinned
// buttons before it. `mids[i]` is the midpoint along the bar of `items[i]`'s frame, none when it
// has no frame; unpinned buttons and buttons without a frame are not counted.
int pinIndex(const std::vector<TaskbarItem>& items, const std::vector<std::optional<double>>& mids, double position);

}  // namespace TaskbarDrops

}  // namespace tamsel
