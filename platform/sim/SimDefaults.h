#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/UserDefaults.h"

namespace tamsel::sim {

// The user defaults of the simulated Mac, in memory. Each domain counts its writes and can be
// set to ignore them (the write "succeeds" but the stored value stays), as a system process
// that owns a domain may do.
class SimDefaults final : public platform::UserDefaultsSystem {
public:
    class Domain final : public platform::UserDefaults {
    public:
        std::optional<platform::PropertyValue> object(std::string_view key) const override;
        void set(std::string_view key, platform::PropertyValue value) override;
        void remove(std::string_view key) override;
        bool synchronize() override;

        void setIgnoresWrites(bool ignores) { ignoresWrites_ = ignores; }
        // Sets a value whatever `setIgnoresWrites` says, as another process would.
        void store(std::string key, platform::PropertyValue value) { values_[std::move(key)] = std::move(value); }
        void unstore(std::string_view key) {
            if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
        }
        size_t writeCount() const { return writes_; }
        const std::map<std::string, platform::PropertyValue, std::less<>>& values() const { return values_; }

    private:
        std::map<std::string, platform::PropertyValue, std::less<>> values_;
        bool ignoresWrites_ = false;
        size_t writes_ = 0;
    };

    explicit SimDefaults(std::string standardDomain);

    platform::UserDefaults& standard() override { return standardDomain(); }
    platform::UserDefaults& domain(std::string_view name) override { return simDomain(name); }

    Domain& standardDomain() { return simDomain(standardName_); }
    Domain& simDomain(std::string_view name);

private:
    std::string standardName_;
    std::map<std::string, std::unique_ptr<Domain>, std::less<>> domains_;
};

}  // namespace tamsel::sim
