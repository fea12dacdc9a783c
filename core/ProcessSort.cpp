#include "core/ProcessSort.h"

namespace tamsel {

std::string toString(ProcessSortKey key) {
    switch (key) {
        case ProcessSortKey::name: return "name";
        case ProcessSortKey::cpu: return "cpu";
        case ProcessSortKey::memory: return "memory";
        case ProcessSortKey::pid: return "pid";
    }
    return "name";
}

std::optional<ProcessSortKey> processSortKeyFromString(std::string_view text) {
    for (const auto key : allProcessSortKeys) {
        if (toString(key) == text) return key;
    }
    return std::nullopt;
}

}  // namespace tamsel
