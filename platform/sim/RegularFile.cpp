/*
 * Reads a whole file into memory without waiting on whatever stands at the path. The open is
 * non-blocking, fstat on the open descriptor decides what was opened, and only a regular file
 * within the limit goes on to the read loop. Each early return leaves bytes empty and gives the
 * reason in the other fields.
 */
#include "platform/sim/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tamsel::sim {

namespace {

// Closes the file however the reading ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RegularFileRead readRegularFile(const char* path, size_t limit, int openFlags) {
    RegularFileRead read;
    const OpenFile file{::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | openFlags)};
    struct stat info {};
    // When the open fails, fstat is not called, so errno still holds the open's reason.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        read.error = errno;
        return read;
    }
    read.folder = S_ISDIR(info.st_mode);
    read.notRegular = !read.folder && !S_ISREG(info.st_mode);
    if (!S_ISREG(info.st_mode)) return read;
    const auto size = static_cast<unsigned long long>(info.st_size);
    read.tooLarge = size > limit;
    if (read.tooLarge) return read;
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    // Read at its size in one go, and on to its end should it have grown meanwhile.
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    // The spare byte lets the end show without growing the buffer: a 100-byte file fills 100 of
    // 101, and the next read returns 0.
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            read.error = errno;
            return read;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
        if (filled > limit) {
            read.tooLarge = true;
            return read;
        }
    }
    bytes.resize(filled);
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace tamsel::sim
