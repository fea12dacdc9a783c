#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PowerSources.h"
#include "platform/RunLoop.h"

namespace tamsel::sim {

// The power sources: each a description dictionary with the system's keys, kept as given, so
// a missing key or an odd capacity reaches the program unchanged. Knobs: no information at all
// (`available` false), no sources, a change posted to the change sources.
class SimPowerSources final : public platform::PowerSources {
public:
    explicit SimPowerSources(platform::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

    std::optional<platform::PropertyValue> copyInfo() override {
        if (!available) return std::nullopt;
        return platform::PropertyValue(std::string("power-sources-info"));
    }
    std::optional<platform::PropertyValue> copyList(const platform::PropertyValue&) override {
        if (!available) return std::nullopt;
        platform::PropertyValue::Array list;
        for (size_t i = 0; i < sources.size(); ++i) list.emplace_back(static_cast<int64_t>(i));
        return platform::PropertyValue(std::move(list));
    }
    std::optional<platform::PropertyValue> description(const platform::PropertyValue&,
                                                       const platform::PropertyValue& source) override {
        const auto index = source.asInteger();
        if (!available || !index || *index < 0 || size_t(*index) >= sources.size()) return std::nullopt;
        return sources[size_t(*index)];
    }
    std::optional<std::string> providingSourceType(const platform::PropertyValue&) override {
        if (!available) return std::nullopt;
        return providing;
    }
    bool addChangeSource(std::function<void()> callback) override {
        callbacks_.push_back(std::move(callback));
        return true;
    }

    // Tells the change sources, on a later turn of the main loop.
    void changed() {
        for (const auto& c : callbacks_) mainLoop_.post(c);
    }
    size_t changeSources() const { return callbacks_.size(); }

    bool available = true;
    std::vector<platform::PropertyValue> sources;  // description dictionaries
    std::string providing = platform::PowerSourceKey::acPower;

private:
    platform::RunLoop& mainLoop_;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace tamsel::sim
