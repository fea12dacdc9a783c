#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tamsel::sim {

// A file of this machine read without ever waiting on it: opened without blocking and read only
// when it is a regular file, as a pipe, a device or a socket at the name may never answer or
// never end. What it is is asked of the open file, which nothing can swap meanwhile.
struct RegularFileRead {
    // The whole file; none when it was not read.
    std::optional<std::string> bytes;
    // Why it could not be opened, asked or read; 0 when it could.
    int error = 0;
    bool folder = false;      // a folder stands at the name
    bool notRegular = false;  // something else but a regular file or a folder
    bool tooLarge = false;    // longer than the limit, or grown past it as it was read
};

// `openFlags` are added to the open's own (O_NOFOLLOW, say).
RegularFileRead readRegularFile(const char* path, size_t limit = SIZE_MAX, int openFlags = 0);

}  // namespace tamsel::sim
