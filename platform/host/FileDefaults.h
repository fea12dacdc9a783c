#pragma once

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
// A domain file that cannot be read is moved aside as "<domain>.json.unreadable" before the
// domain is written again.
class FileDefaults final : public platform::UserDefaultsSystem {
public:
    FileDefaults(platform::FileSystem& files, std::string standardDomain);
    ~FileDefaults() override;

    platform::UserDefaults& standard() override { return domain(standardName_); }
    platform::UserDefaults& domain(std::string_view name) override;

private:
    class Domain;
    platform::FileSystem& files_;
    std::string standardName_;
    std::map<std::string, std::unique_ptr<Domain>, std::less<>> domains_;
};

}  // namespace tamsel::host
