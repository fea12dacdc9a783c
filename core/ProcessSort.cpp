/*
 * Turns sort keys into their text names and hands the header's key array to generic code that asks
 * for allCases.
 */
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

template <> std::span<const ProcessSortKey> allCases<ProcessSortKey>() { return allProcessSortKeys; }

}  // namespace tamsel
