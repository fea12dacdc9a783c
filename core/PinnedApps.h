#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PinnedApp.h"
#include "core/RunningApp.h"

namespace tamsel {

// Pure rules on lists of pins; each returns a new list and leaves its argument alone.
namespace PinnedApps {

// Inserts `app` at `at` (clamped into 0...count; the end when absent), unless a pin with its
// bundle identifier is already in the list.
std::vector<PinnedApp> pin(const PinnedApp& app, const std::vector<PinnedApp>& list,
                           std::optional<int> at = std::nullopt);

// Drops every pin of the bundle identifier.
std::vector<PinnedApp> unpin(std::string_view bundleID, const std::vector<PinnedApp>& list);

// Moves the first pin of the bundle identifier to `to`, counted in the list without it.
std::vector<PinnedApp> move(std::string_view bundleID, int to, const std::vector<PinnedApp>& list);

// Pins of running applications take the first such application's bundle path and name.
std::vector<PinnedApp> refreshed(const std::vector<PinnedApp>& pins, const std::vector<RunningApp>& running);

}  // namespace PinnedApps

}  // namespace tamsel
