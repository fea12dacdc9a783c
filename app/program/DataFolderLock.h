#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tamsel {

// One program at a time on a data folder. The holder keeps an advisory lock on the folder itself
// and one on the file "tamsel.lock" in it, each where it can be had: a folder that cannot be
// opened for reading, or a file system that locks no folder, leaves the file's, and a file that
// cannot be opened, or is no regular file of one name, leaves the folder's; either keeps a second
// program out. Both are held on open descriptors, hold whatever the disk says (a full disk cannot
// keep a file from being locked) and go with the process, even when it crashes. Since both go
// with the folder, this machine also holds the folder for the user by names that outlast it, so
// a folder removed, renamed or made anew keeps a second program out all the same, whichever
// links its path is spelled through. A holder answers whoever asks on those names that it is
// Tamsel; any process of the user listening on one keeps a second program out, but is called
// Tamsel only when it answers so. The lock file also names the holder's process for whoever is
// refused. Nothing at the lock file's name is opened in a way that waits (a pipe there holds
// nobody up).
class DataFolderLock {
public:
    static constexpr const char* fileName = "tamsel.lock";

    struct Outcome {
        // Held while it lives; none when the folder is another process's or nothing of it can be
        // held.
        std::unique_ptr<DataFolderLock> lock;
        // Why the program must not start: another process holds the folder.
        std::string refusal;
        // What went wrong although no one else holds the folder (neither lock could be taken,
        // or the lock file cannot name this process); the program runs.
        std::string warning;
    };

    // Takes the folder (made when missing). A `folderFailure` other than 0 is the error the
    // folder's own open or lock gives instead (tests: a folder that cannot be read, a file
    // system that locks no folder); a `pathFailure` other than 0 the error holding the path
    // gives (tests: two machines sharing the folder, where the path is held on each alone).
    static Outcome acquire(const std::filesystem::path& folder, int folderFailure = 0, int pathFailure = 0);

    // The abstract socket names that hold the folder on this machine for this user: the folder the
    // path reaches (by its parent's device and inode, where that parent stands, and its name) and
    // the path with its links resolved; none for a path that cannot be made absolute.
    static std::vector<std::string> pathNames(const std::filesystem::path& folder);

    // Whether the folder or its lock file is held, not only the folder's names on this machine:
    // without either, a program of another machine sharing the folder may be at work in it.
    bool holdsFolder() const { return folder_ >= 0 || file_ >= 0; }

    // Removes the lock file it holds while that file is still the one at its name, then lets
    // the folder go, its answering of askers ended first.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    // Starts answering whoever asks on `names`.
    DataFolderLock(int folder, int file, std::vector<int> names, std::filesystem::path path);

    // The locked descriptors, -1 for what could not be had, and the sockets that hold the path.
    int folder_;
    int file_;
    std::vector<int> names_;
    std::filesystem::path path_;
    // Tells the answering thread to end; -1 when none answers.
    int stop_ = -1;
    std::thread answering_;
};

}  // namespace tamsel
