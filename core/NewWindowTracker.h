#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/WindowRecord.h"

namespace tamsel {

// Tells windows that have just appeared from windows that were open already.
struct NewWindowTracker {
    // Window ids seen so far, per process; hashed, as every pass looks up every window.
    std::map<int32_t, std::unordered_set<std::string>> seen;
    // Whether the first pass, which only records, has been made.
    bool hasBaseline = false;

    // The records not seen before, in the given order; none on the first pass. Processes
    // that are no longer running are forgotten first.
    std::vector<WindowRecord> newWindows(const std::vector<WindowRecord>& records, const std::set<int32_t>& running);
    // The same for records held elsewhere, without copying them.
    std::vector<WindowRecord> newWindows(const std::vector<const WindowRecord*>& records, const std::set<int32_t>& running);
    // The same with the running processes as an ascending list.
    std::vector<WindowRecord> newWindowsOfRunning(const std::vector<const WindowRecord*>& records,
                                                  std::span<const int32_t> runningAscending);

private:
    template <class IsRunning>
    std::vector<WindowRecord> collect(const std::vector<const WindowRecord*>& records, const IsRunning& isRunning);
};

}  // namespace tamsel
