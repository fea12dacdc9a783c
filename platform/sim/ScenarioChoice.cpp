#include "platform/sim/ScenarioChoice.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tamsel::sim {

namespace {

constexpr size_t maxScenarioBytes = size_t{64} << 20;

}  // namespace

ParsedScenario chooseScenario(const char* path) {
    if (!path || !*path) return Scenario::builtin();
    const std::string where = std::string(scenarioVariable) + " \"" + path + "\": ";
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return {std::nullopt, where + "is a folder, not a scenario file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, where + "cannot be read (" + std::strerror(errno) + ")"};
    // A device or a pipe may never end; no scenario comes near the limit.
    std::string text;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > maxScenarioBytes)
            return {std::nullopt, where + "is larger than " + std::to_string(maxScenarioBytes >> 20) + " MB"};
    }
    if (in.bad()) return {std::nullopt, where + "cannot be read"};
    auto parsed = Scenario::parse(text);
    if (!parsed.scenario) parsed.error = where + parsed.error;
    return parsed;
}

}  // namespace tamsel::sim
