#pragma once

#include "platform/sim/Scenario.h"

namespace tamsel::sim {

// The environment variable that names the scenario file the program's simulated Mac runs on.
inline constexpr const char* scenarioVariable = "TAMSEL_SCENARIO";

// The scenario of the program's simulated Mac: the file that `path` names (the variable's
// value), or the built-in one when there is none or it is empty. A file that cannot be read or
// parsed, or anything but a regular file (a pipe would keep the start waiting), gives an error
// that names the variable, the file and the problem.
ParsedScenario chooseScenario(const char* path);

}  // namespace tamsel::sim
