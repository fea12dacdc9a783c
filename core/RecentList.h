#pragma once

#include <string>
#include <vector>

namespace tamsel {

// A most-recent-first list of texts with a limit.
namespace RecentList {

// `item` first, then the other entries in order without any copy of it, cut to `limit`
// (nothing for a limit of 0 or less).
std::vector<std::string> adding(const std::string& item, const std::vector<std::string>& list, int limit);

}  // namespace RecentList

}  // namespace tamsel
