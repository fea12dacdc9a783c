#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

enum class ProcessSortKey { name, cpu, memory, pid };

inline constexpr std::array<ProcessSortKey, 4> allProcessSortKeys = {ProcessSortKey::name, ProcessSortKey::cpu,
                                                                     ProcessSortKey::memory, ProcessSortKey::pid};

std::string toString(ProcessSortKey key);
std::optional<ProcessSortKey> processSortKeyFromString(std::string_view text);

struct ProcessSort {
    ProcessSortKey key = ProcessSortKey::name;
    bool ascending = true;

    friend bool operator==(const ProcessSort&, const ProcessSort&) = default;
};

}  // namespace tamsel
