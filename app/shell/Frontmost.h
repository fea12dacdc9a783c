#pragma once

#include <cstdint>
#include <optional>

#include "platform/Workspace.h"

namespace tamsel {

// The process of the workspace's frontmost application; none when there is none.
inline std::optional<int32_t> frontmostPID(const platform::Workspace& workspace) {
    const auto front = workspace.frontmostApplication();
    if (!front) return std::nullopt;
    return front->processIdentifier();
}

}  // namespace tamsel
