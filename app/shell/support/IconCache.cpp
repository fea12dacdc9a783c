/*
 * Looks up icons through a map keyed by path, so a stored icon is returned again without asking
 * the workspace.
 */
#include "app/shell/support/IconCache.h"

namespace tamsel {

platform::Image IconCache::icon(const std::optional<std::string>& path) {
    if (!path || path->empty()) return icons_.symbol("app.dashed").value_or(platform::Image{});
    if (const auto it = cache_.find(*path); it != cache_.end()) return it->second;
    return cache_.emplace(*path, icons_.iconForFile(*path)).first->second;
}

}  // namespace tamsel
