#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/Platform.h"

namespace tamsel {

// Tells the user that a file could not be saved: an alert naming the file and the cause, once
// per file while the program runs, since a folder that refuses writes would otherwise bring one
// with every change. What failed to be saved usually stays in memory until quitting and goes
// out with the next save that succeeds; a change its owner undid instead is said to be not
// made. It is shown on the next turn of the main queue, so that it never interrupts the save or
// whatever made it. Main thread.
class FailedSaves {
public:
    // What became of the change that was not saved.
    enum class Change { keptUntilQuit, undone };

    explicit FailedSaves(const platform::Platform& platform) : platform_(platform) {}
    FailedSaves(const FailedSaves&) = delete;
    FailedSaves& operator=(const FailedSaves&) = delete;

    // `fileName` (the file's name, as the user knows it) could not be written because of
    // `cause`, the file system's description.
    void tell(const std::string& fileName, const std::string& cause, Change change = Change::keptUntilQuit);

private:
    void show(const std::string& fileName, const std::string& cause, Change change);

    platform::Platform platform_;
    std::set<std::string, std::less<>> told_;
    // The posted alert does nothing once its owner is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
