#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "platform/UserDefaults.h"
#include "platform/host/FileDefaults.h"

namespace tamsel {

// The user defaults of the program's simulated Mac: the program's own domain is kept in files
// of the simulated home folder, so settings and pins last from one run to the next; the other
// domains (the global one, the Dock's) belong to the simulated system and start from its
// scenario on every run.
class ProgramDefaults final : public platform::UserDefaultsSystem {
public:
    ProgramDefaults(platform::FileSystem& files, std::string ownDomain, platform::UserDefaultsSystem& system,
                    host::FileDefaults::PathDescriber describe = {})
        : own_(files, ownDomain, std::move(describe)), ownName_(std::move(ownDomain)), system_(system) {}

    // Where the program's own domain tells what it set aside and what it could not save.
    void reportTo(host::FileDefaults::Warn warn, host::FileDefaults::SaveFailed saveFailed) {
        own_.reportTo(std::move(warn), std::move(saveFailed));
    }

    platform::UserDefaults& standard() override { return own_.standard(); }
    platform::UserDefaults& domain(std::string_view name) override {
        return name == ownName_ ? own_.standard() : system_.domain(name);
    }

private:
    host::FileDefaults own_;
    std::string ownName_;
    platform::UserDefaultsSystem& system_;
};

}  // namespace tamsel
