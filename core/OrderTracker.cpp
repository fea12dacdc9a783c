#include "core/OrderTracker.h"

namespace tamsel {

double OrderTracker::rank(std::string_view key) {
    if (const auto it = ranks_.find(key); it != ranks_.end()) return it->second;
    return rankAtEnd(key);
}

const OrderTracker::Entry& OrderTracker::entry(std::string_view key) {
    if (const auto it = ranks_.find(key); it != ranks_.end()) return *it;
    ++changes_;
    next_ += 1.0;
    return *ranks_.emplace(std::string(key), next_).first;
}

double OrderTracker::Run::rank(std::string_view prefix, std::string_view rest) {
    const std::vector<const Entry*>& last = tracker_.lastRun_.entries;
    const auto is = [&](const Entry& entry) {
        const std::string& key = entry.first;
        return key.size() == prefix.size() + rest.size() && key.starts_with(prefix) &&
               std::string_view(key).substr(prefix.size()) == rest;
    };
    // A few steps on from the last key found: past keys that went.
    constexpr size_t lookahead = 4;
    for (size_t i = next_; i < last.size() && i < next_ + lookahead; ++i)
        if (is(*last[i])) {
            next_ = i + 1;
            seen_.push_back(last[i]);
            return last[i]->second;
        }
    key_.assign(prefix);
    key_.append(rest);
    const Entry& found = tracker_.entry(key_);
    seen_.push_back(&found);
    return found.second;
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
    if (std::erase_if(ranks_, [&](const auto& entry) { return !keep.contains(entry.first); }) > 0)
        lastRun_.entries.clear();
}

void OrderTracker::keepOnly(const std::function<bool(std::string_view key)>& keeps) {
    if (std::erase_if(ranks_, [&](const auto& entry) { return !keeps(entry.first); }) > 0) lastRun_.entries.clear();
}

}  // namespace tamsel
