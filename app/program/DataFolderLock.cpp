#include "app/program/DataFolderLock.h"

#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tamsel {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string lastError() { return std::generic_category().message(errno); }

// Whom the lock file names: "another Tamsel (process 12 on host)", or only "another Tamsel"
// when it names nobody (its holder could not write it, or has not yet).
std::string holderNamedIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string pid, application, host;
    std::getline(in, pid);
    std::getline(in, application);
    std::getline(in, host);
    const bool named = !pid.empty() && pid.size() < 12 && pid.find_first_not_of("0123456789") == std::string::npos;
    if (!named) return "another Tamsel";
    return "another Tamsel (process " + pid + (host.empty() ? "" : " on " + host) + ")";
}

// Writes this process's id, the application and this machine's name into the lock file; the
// cause when it cannot. A file that cannot take them all is left empty rather than half-named.
std::string nameHolder(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lastError();
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const std::string text = std::to_string(::getpid()) + "\nTamsel\n" + host + "\n";
    std::string_view rest = text;
    std::string cause;
    while (!rest.empty() && cause.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) cause = lastError();
        else if (written == 0) cause = std::generic_category().message(EIO);
        else rest.remove_prefix(static_cast<size_t>(written));
    }
    if (!cause.empty()) (void)::ftruncate(fd, 0);
    if (::close(fd) != 0 && cause.empty()) cause = lastError();
    return cause;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    // The name goes while the folder is still held, so it is never the next holder's. Unlinked,
    // not removed: whatever else stands there (a folder) is not this lock's.
    (void)::unlink(file_.c_str());
    ::close(folder_);
}

DataFolderLock::Outcome DataFolderLock::acquire(const std::filesystem::path& folder) {
    const std::string cannot = "cannot lock the data folder " + quoted(folder) + ": ";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return {nullptr, {}, cannot + error.message()};

    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {nullptr, {}, cannot + lastError()};
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK)
            return {nullptr, holderNamedIn(folder / fileName) + " is running on the data folder " + quoted(folder) +
                                 "; quit it first", {}};
        return {nullptr, {}, cannot + std::generic_category().message(failure)};
    }
    const std::filesystem::path file = folder / fileName;
    Outcome held{std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, file)), {}, {}};
    if (const auto cause = nameHolder(file); !cause.empty())
        held.warning = "the lock file " + quoted(file) + " cannot name this process (" + cause +
                       "); the data folder is locked all the same";
    return held;
}

}  // namespace tamsel
