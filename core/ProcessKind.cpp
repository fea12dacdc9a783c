#include "core/ProcessKind.h"

namespace tamsel {

std::string toString(ProcessKind kind) {
    switch (kind) {
        case ProcessKind::app: return "app";
        case ProcessKind::background: return "background";
        case ProcessKind::system: return "system";
    }
    return "background";
}

template <> std::span<const ProcessKind> allCases<ProcessKind>() { return allProcessKinds; }

ProcessKind processKind(const ProcessSample& sample) {
    if (sample.isApp) return ProcessKind::app;
    if (sample.uid == 0) return ProcessKind::system;
    if (!sample.path) return ProcessKind::background;
    // Only the operating system installs below these folders; the test is case-sensitive on
    // purpose, as the system volume is.
    static constexpr std::string_view systemFolders[] = {"/System/", "/usr/", "/bin/", "/sbin/",
                                                         "/Library/Apple/"};
    for (const auto folder : systemFolders) {
        if (sample.path->starts_with(folder)) return ProcessKind::system;
    }
    return ProcessKind::background;
}

}  // namespace tamsel
