#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/Platform.h"

namespace tamsel {

// Tells the user that a file could not be saved: an alert naming the file and the cause, once
// per file while the program runs, since a folder that refuses writes would otherwise bring one
// with every change. What failed to be saved stays in memory until quitting and goes out with
// the next save that succeeds, and the alert says so. It is shown on the next turn of the main
// queue, so that it never interrupts the save or whatever made it. Main thread.
class FailedSaves {
public:
    explicit FailedSaves(const platform::Platform& platform) : platform_(platform) {}
    FailedSaves(const FailedSaves&) = delete;
    FailedSaves& operator=(const FailedSaves&) = delete;

    // `fileName` (the file's name, as the user knows it) could not be written because of
    // `cause`, the file system's description.
    void tell(const std::string& fileName, const std::string& cause);

private:
    void show(const std::string& fileName, const std::string& cause);

    platform::Platform platform_;
    std::set<std::string, std::less<>> told_;
    // The posted alert does nothing once its owner is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
