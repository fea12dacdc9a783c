#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Json.h"
#include "platform/FileSystem.h"
#include "platform/LoginItems.h"

namespace tamsel::host {

// The login items of a system that forgets them when it stops (the simulated Mac), kept in a
// file of its home folder so that they last from one run to the next: the applications
// registered through the main-application service, as
// {"mainApps": ["<bundle identifier>", ...]}. Made, it reads the file and registers the
// application again with the system when the file lists it; each registration and
// unregistration the system accepts rewrites the file whole, atomically. A file that cannot be
// read is moved aside under the shared set-aside name and a warning is given; when it cannot be
// moved, the file is not written this run. What the system answers is passed on unchanged.
class FileLoginItems final : public platform::LoginItems {
public:
    // Where the file lies in the home folder.
    static constexpr std::string_view fileInHome =
        "Library/Application Support/com.apple.backgroundtaskmanagementagent/login-items.json";
    // Where a path of the file system lies on this machine, for messages.
    using PathDescriber = std::function<std::string(const std::string&)>;
    // Takes each warning: a file set aside, a failed save, a registration not restored.
    using Warn = std::function<void(const std::string&)>;

    // `bundleID` is the application's own; `system` does the registering. Without a describer
    // messages name the path itself; without `warn` they go to standard error.
    FileLoginItems(platform::FileSystem& files, std::string bundleID, platform::LoginItems& system,
                   PathDescriber describe = {}, Warn warn = {});

    platform::LoginItemStatus status() const override { return system_.status(); }
    std::optional<std::string> registerMainApp() override;
    std::optional<std::string> unregisterMainApp() override;
    void openSystemSettingsLoginItems() override { system_.openSystemSettingsLoginItems(); }

private:
    void load();
    // Lists the application or not, and saves the file when that changed it or its last save
    // failed.
    void keep(bool registered);
    std::string describe(const std::string& path) const;
    void warn(const std::string& message) const;

    platform::FileSystem& files_;
    std::string bundleID_;
    platform::LoginItems& system_;
    PathDescriber describe_;
    Warn warn_;
    std::string path_;
    // The file's content; members other than the application's entry are kept as they are.
    Json stored_ = Json::object();
    // The unreadable file still stands where this one would be written.
    bool keptBack_ = false;
    std::string lastFailure_;
};

}  // namespace tamsel::host
