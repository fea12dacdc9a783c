#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace tamsel {

// The most-recently-used order of windows, by window id: most recent first, each id once.
struct WindowMRU {
    static constexpr size_t maximumCount = 200;

    std::vector<std::string> ids;

    // Moves the id to the front, dropping the oldest ids beyond the maximum.
    void touch(const std::string& id);
    // Removes the last `count` ids (clamped to the number there are).
    void dropLast(size_t count);
    // Keeps only the ids in `live`, in their order.
    void prune(const std::unordered_set<std::string>& live);
    // The live ids, those this list knows in its order first, then the others as given.
    std::vector<std::string> ordered(const std::vector<std::string>& live) const;

    friend bool operator==(const WindowMRU&, const WindowMRU&) = default;
};

}  // namespace tamsel
