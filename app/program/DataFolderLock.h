#pragma once

#include <filesystem>
#include <memory>
#include <string>

class QLockFile;

namespace tamsel {

// One program at a time on a data folder: the lock file "tamsel.lock" in the folder names the
// process that holds it, and goes with the holder, even when it crashes.
class DataFolderLock {
public:
    static constexpr const char* fileName = "tamsel.lock";

    struct Outcome {
        // Held while it lives; none when the folder is another process's or cannot be locked.
        std::unique_ptr<DataFolderLock> lock;
        // Why the program must not start: another process holds the folder.
        std::string refusal;
        // Why the folder could not be locked although no one else holds it; the program runs.
        std::string warning;
    };

    // Takes the folder (made when missing).
    static Outcome acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(std::unique_ptr<QLockFile> file);
    std::unique_ptr<QLockFile> file_;
};

}  // namespace tamsel
