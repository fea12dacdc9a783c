#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/InputSources.h"
#include "platform/NotificationCenter.h"

namespace tamsel::sim {

// The keyboard input sources: an enabled list and the current one. Knobs: no current source
// (`current` none), no list (`listUnavailable`), a source that refuses selection.
class SimInputSources final : public platform::InputSources {
public:
    explicit SimInputSources(platform::NotificationCenter& distributed) : distributed_(distributed) {}

    std::optional<platform::InputSource> currentKeyboardSource() override {
        for (const auto& s : sources)
            if (current && s.id == current) return s;
        return std::nullopt;
    }
    std::optional<std::vector<platform::InputSource>> selectCapableKeyboardSources() override {
        if (listUnavailable) return std::nullopt;
        return sources;
    }
    bool select(const platform::InputSource& source) override {
        if (!source.id || (refusesSelect && *source.id == *refusesSelect)) return false;
        selections.push_back(*source.id);
        current = source.id;
        distributed_.post({platform::NotificationName::selectedInputSourceChanged, "", {}});
        return true;
    }

    std::vector<platform::InputSource> sources;
    std::optional<std::string> current;  // the id of the current source
    bool listUnavailable = false;
    std::optional<std::string> refusesSelect;
    std::vector<std::string> selections;  // the ids selected, in order

private:
    platform::NotificationCenter& distributed_;
};

}  // namespace tamsel::sim
