/*
 * Judges dropped paths by their text alone, without reading the disk, and turns a drop position
 * into a pin index.
 */
#include "core/TaskbarDrops.h"

namespace tamsel::TaskbarDrops {

bool isApplicationPath(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A name that only starts with a dot has no extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    return name.substr(dot + 1) == "app";
}

int pinIndex(const std::vector<TaskbarItem>& items, const std::vector<std::optional<double>>& mids, double position) {
    int index = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Skipped buttons leave the count alone: three pinned buttons with midpoints 10, none and
        // 50 give 2 at position 60.
        if (!items[i].isPinned || i >= mids.size() || !mids[i]) continue;
        if (position < *mids[i]) break;
        ++index;
    }
    return index;
}

}  // namespace tamsel::TaskbarDrops
