#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tamsel {

// One program at a time on a data folder. The holder keeps an advisory lock on the folder
// itself, on an open descriptor: it holds whatever the disk says (a full disk cannot keep a file
// from being locked) and goes with the process, even when it crashes. The file "tamsel.lock" in
// the folder only names the holder's process for whoever is refused.
class DataFolderLock {
public:
    static constexpr const char* fileName = "tamsel.lock";

    struct Outcome {
        // Held while it lives; none when the folder is another process's or cannot be locked.
        std::unique_ptr<DataFolderLock> lock;
        // Why the program must not start: another process holds the folder.
        std::string refusal;
        // What went wrong although no one else holds the folder (it could not be locked, or the
        // lock file cannot name this process); the program runs.
        std::string warning;
    };

    // Takes the folder (made when missing).
    static Outcome acquire(const std::filesystem::path& folder);

    // Removes the lock file, then lets the folder go.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(int folder, std::filesystem::path file) : folder_(folder), file_(std::move(file)) {}

    int folder_;
    std::filesystem::path file_;
};

}  // namespace tamsel
