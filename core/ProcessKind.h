/*
 * Sorts a sampled process into application, background or system, and gives the three kinds a text
 * form and an array that generic code reaches through allCases.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumText.h"
#include "core/ProcessSample.h"

namespace tamsel {

enum class ProcessKind { app, background, system };

inline constexpr std::array<ProcessKind, 3> allProcessKinds = {ProcessKind::app, ProcessKind::background,
                                                               ProcessKind::system};

std::string toString(ProcessKind kind);
template <> std::span<const ProcessKind> allCases<ProcessKind>();

// The kind of one sampled process.
ProcessKind processKind(const ProcessSample& sample);

}  // namespace tamsel
