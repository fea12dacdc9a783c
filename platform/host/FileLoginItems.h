#pragma once

#include <functional>
#include <optional>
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
// unregistration the system accepts rewrites the file whole, atomically. A change the file
// cannot keep would be gone at the next start, so it is undone with the system and fails with
// the cause: the status always says what the next start will find. A file that cannot be read
// is moved aside under the shared set-aside name and a warning is given; when it cannot be
// moved, the file is not written this run and no change is kept. What the system answers is
// passed on unchanged.
class FileLoginItems final : public platform::LoginItems {
public:
    // Where the file lies in the home folder.
    static constexpr std::string_view fileInHome =
        "Library/Application Support/com.apple.backgroundtaskmanagementagent/login-items.json";
    // A path of the file system as messages name it (the Mac shows the home as "~").
    using PathDescriber = std::function<std::string(const std::string&)>;
    // Takes each warning: a file set aside, a registration not restored or not undone.
    using Warn = std::function<void(const std::string&)>;
    // Takes the file that could not be written (its path) and the cause, with each change that
    // was undone for it.
    using SaveFailed = std::function<void(const std::string& path, const std::string& cause)>;

    // `bundleID` is the application's own; `system` does the registering. Without a describer
    // messages name the path itself; without `warn` they go to standard error; without
    // `saveFailed` a failed save is a warning.
    FileLoginItems(platform::FileSystem& files, std::string bundleID, platform::LoginItems& system,
                   PathDescriber describe = {}, Warn warn = {}, SaveFailed saveFailed = {});

    // Where warnings and failed saves go from now on, for an owner made after the login items.
    void reportTo(Warn warn, SaveFailed saveFailed);

    platform::LoginItemStatus status() const override { return system_.status(); }
    std::optional<std::string> registerMainApp() override;
    std::optional<std::string> unregisterMainApp() override;
    void openSystemSettingsLoginItems() override { system_.openSystemSettingsLoginItems(); }

    // The file they are kept in.
    static std::string fileIn(const platform::FileSystem& files);

private:
    void load();
    // Keeps the registration the system just accepted in the file; when the file cannot keep
    // it, undoes it with the system and returns the cause.
    std::optional<std::string> keepOrUndo(bool registered);
    // Lists the application or not in the file; the cause when the file could not be written.
    std::optional<std::string> keep(bool registered);
    std::string describe(const std::string& path) const;
    void warn(const std::string& message) const;

    platform::FileSystem& files_;
    std::string bundleID_;
    platform::LoginItems& system_;
    PathDescriber describe_;
    Warn warn_;
    SaveFailed saveFailed_;
    std::string path_;
    // The file's content; members other than the application's entry are kept as they are.
    Json stored_ = Json::object();
    // Why the file is not written this run: the unreadable one still stands where it would be.
    std::optional<std::string> keptBack_;
};

}  // namespace tamsel::host
