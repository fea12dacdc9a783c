#include "platform/sim/ScenarioChoice.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamsel::sim {

ParsedScenario chooseScenario(const char* path) {
    if (!path || !*path) return Scenario::builtin();
    const std::string where = std::string(scenarioVariable) + " \"" + path + "\": ";
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return {std::nullopt, where + "is a folder, not a scenario file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, where + "cannot be read (" + std::strerror(errno) + ")"};
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, where + "cannot be read"};
    auto parsed = Scenario::parse(text.str());
    if (!parsed.scenario) parsed.error = where + parsed.error;
    return parsed;
}

}  // namespace tamsel::sim
