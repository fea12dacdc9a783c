/*
 * Describes how the process list is ordered: one key and a direction, by default ascending by
 * name. A new key has to go into the array as well, since allCases returns that array.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

enum class ProcessSortKey { name, cpu, memory, pid };

inline constexpr std::array<ProcessSortKey, 4> allProcessSortKeys = {ProcessSortKey::name, ProcessSortKey::cpu,
                                                                     ProcessSortKey::memory, ProcessSortKey::pid};

std::string toString(ProcessSortKey key);
template <> std::span<const ProcessSortKey> allCases<ProcessSortKey>();

struct ProcessSort {
    ProcessSortKey key = ProcessSortKey::name;
    bool ascending = true;

    friend bool operator==(const ProcessSort&, const ProcessSort&) = default;
};

}  // namespace tamsel
