#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/UserDefaults.h"

namespace tamsel::host {

// User defaults kept as files: each domain is "<home>/Library/Preferences/<domain>.json" of the
// given file system (the simulated home folder), read when the domain is first used and
// written whole, atomically, on every change. Each value is stored with its type
// ({"integer": 3}, {"date": 7.5}, {"data": "<base64>"}, ...), so it reads back as the same type.
// A domain file that cannot be read, whole or in part, is moved aside under the shared set-aside
// name before the domain is written again: every value that reads is kept, and the warning names
// the keys dropped. When the file cannot be moved, the domain is not written this run.
class FileDefaults final : public platform::UserDefaultsSystem {
public:
    // A path of the file system as messages name it (the Mac shows the home as "~").
    using PathDescriber = std::function<std::string(const std::string&)>;
    // Takes each warning: a file set aside, values dropped.
    using Warn = std::function<void(const std::string&)>;
    // Takes a domain file that could not be written (its path) and the cause; told again only
    // when a later save fails another way.
    using SaveFailed = std::function<void(const std::string& path, const std::string& cause)>;

    // Without a describer messages name the path itself; without `warn` they go to standard
    // error; without `saveFailed` a failed save is a warning.
    FileDefaults(platform::FileSystem& files, std::string standardDomain, PathDescriber describe = {}, Warn warn = {},
                 SaveFailed saveFailed = {});
    ~FileDefaults() override;

    // Where warnings and failed saves go from now on, for an owner made after the defaults.
    void reportTo(Warn warn, SaveFailed saveFailed);

    platform::UserDefaults& standard() override { return domain(standardName_); }
    platform::UserDefaults& domain(std::string_view name) override;
    // The file a domain is kept in.
    static std::string fileOf(const platform::FileSystem& files, std::string_view domain);

private:
    class Domain;
    std::string describe(const std::string& path) const;
    void warn(const std::string& message) const;
    void saveFailed(const std::string& path, const std::string& cause) const;

    platform::FileSystem& files_;
    PathDescriber describe_;
    Warn warn_;
    SaveFailed saveFailed_;
    std::string standardName_;
    std::map<std::string, std::unique_ptr<Domain>, std::less<>> domains_;
};

}  // namespace tamsel::host
