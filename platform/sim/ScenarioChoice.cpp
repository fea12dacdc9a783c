#include "platform/sim/ScenarioChoice.h"

#include <cstring>

#include "platform/sim/RegularFile.h"

namespace tamsel::sim {

namespace {

constexpr size_t maxScenarioBytes = size_t{64} << 20;

}  // namespace

ParsedScenario chooseScenario(const char* path) {
    if (!path || !*path) return Scenario::builtin();
    const std::string where = std::string(scenarioVariable) + " \"" + path + "\": ";
    // A pipe with no writer cannot hold the start; a device or a socket may never end.
    const RegularFileRead read = readRegularFile(path, maxScenarioBytes);
    if (read.folder) return {std::nullopt, where + "is a folder, not a scenario file"};
    if (read.notRegular) return {std::nullopt, where + "is not a regular file"};
    if (read.tooLarge)
        return {std::nullopt, where + "is larger than " + std::to_string(maxScenarioBytes >> 20) + " MB"};
    if (!read.bytes) return {std::nullopt, where + "cannot be read (" + std::strerror(read.error) + ")"};
    auto parsed = Scenario::parse(*read.bytes);
    if (!parsed.scenario) parsed.error = where + parsed.error;
    return parsed;
}

}  // namespace tamsel::sim
