#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Icons.h"

namespace tamsel {

// Application icons by bundle path, asked of the workspace once per path and kept for the
// life of the process.
class IconCache {
public:
    explicit IconCache(platform::Icons& icons) : icons_(icons) {}

    // No path or an empty one gives the symbol "app.dashed" (an empty image when the symbol is
    // unavailable), uncached.
    platform::Image icon(const std::optional<std::string>& path);

    size_t count() const { return cache_.size(); }

private:
    platform::Icons& icons_;
    std::map<std::string, platform::Image> cache_;
};

}  // namespace tamsel
