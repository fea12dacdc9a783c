#include "platform/sim/ScenarioChoice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamsel::sim {

namespace {

constexpr size_t maxScenarioBytes = size_t{64} << 20;

// Closes the file however the reading ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

ParsedScenario chooseScenario(const char* path) {
    if (!path || !*path) return Scenario::builtin();
    const std::string where = std::string(scenarioVariable) + " \"" + path + "\": ";
    // Opened without waiting, so that a pipe with no writer cannot hold the start; what it is
    // is asked of the open file, which nothing can swap in the meantime.
    const OpenFile file{::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return {std::nullopt, where + "cannot be read (" + std::strerror(errno) + ")"};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return {std::nullopt, where + "cannot be read (" + std::strerror(errno) + ")"};
    if (S_ISDIR(info.st_mode)) return {std::nullopt, where + "is a folder, not a scenario file"};
    // A pipe, a device or a socket may never end or never answer.
    if (!S_ISREG(info.st_mode)) return {std::nullopt, where + "is not a regular file"};
    const std::string tooLarge = where + "is larger than " + std::to_string(maxScenarioBytes >> 20) + " MB";
    if (static_cast<unsigned long long>(info.st_size) > maxScenarioBytes) return {std::nullopt, tooLarge};
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    // The file may grow while it is read; no scenario comes near the limit.
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {std::nullopt, where + "cannot be read (" + std::strerror(errno) + ")"};
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
        if (text.size() > maxScenarioBytes) return {std::nullopt, tooLarge};
    }
    auto parsed = Scenario::parse(text);
    if (!parsed.scenario) parsed.error = where + parsed.error;
    return parsed;
}

}  // namespace tamsel::sim
