#include "core/OrderTracker.h"

namespace tamsel {

double OrderTracker::rank(std::string_view key) {
    if (const auto it = ranks_.find(key); it != ranks_.end()) return it->second;
    return rankAtEnd(key);
}

double OrderTracker::rankAtEnd(std::string_view key) {
    ++changes_;
    next_ += 1.0;
    ranks_[std::string(key)] = next_;
    return next_;
}

void OrderTracker::move(std::string_view key, std::optional<std::string_view> target) {
    const auto found = target ? ranks_.find(*target) : ranks_.end();
    if (found == ranks_.end()) {
        rankAtEnd(key);
        return;
    }
    const double t = found->second;
    // The gap below the target, the moved key's own rank included.
    std::optional<double> lower;
    for (const auto& [other, r] : ranks_)
        if (r < t && (!lower || r > *lower)) lower = r;
    ++changes_;
    ranks_[std::string(key)] = (t + lower.value_or(t - 1.0)) * 0.5;
}

void OrderTracker::prune(const std::unordered_set<std::string>& keep) {
    std::erase_if(ranks_, [&](const auto& entry) { return !keep.contains(entry.first); });
}

void OrderTracker::keepOnly(const std::function<bool(std::string_view key)>& keeps) {
    std::erase_if(ranks_, [&](const auto& entry) { return !keeps(entry.first); });
}

}  // namespace tamsel
