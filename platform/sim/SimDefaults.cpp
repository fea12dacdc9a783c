/*
 * Keeps preference values in named in-memory domains, each created on first use.
 */
#include "platform/sim/SimDefaults.h"

namespace tamsel::sim {

std::optional<platform::PropertyValue> SimDefaults::Domain::object(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SimDefaults::Domain::set(std::string_view key, platform::PropertyValue value) {
    // Counted before the check, so ignored writes show up in the count too.
    ++writes_;
    if (!ignoresWrites_) values_.insert_or_assign(std::string(key), std::move(value));
}

void SimDefaults::Domain::remove(std::string_view key) {
    // Removing an absent key still counts as a write.
    ++writes_;
    if (ignoresWrites_) return;
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

bool SimDefaults::Domain::synchronize() { return true; }

SimDefaults::SimDefaults(std::string standardDomain) : standardName_(std::move(standardDomain)) {}

SimDefaults::Domain& SimDefaults::simDomain(std::string_view name) {
    auto it = domains_.find(name);
    // The domain lives behind its own pointer, so references handed out earlier stay good when
    // other domains are added.
    if (it == domains_.end()) it = domains_.emplace(std::string(name), std::make_unique<Domain>()).first;
    return *it->second;
}

}  // namespace tamsel::sim
