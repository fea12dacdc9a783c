/*
 * Keeps a sortable rank per key in a table, and speeds up repeated lookups with a record of the
 * previous run. A `Run` first follows that record key by key; at the first difference it copies
 * the shared part and from then on records its own keys. Its destructor makes the new record the
 * last one. The record is read without checking the table, so whatever changes or erases a rank
 * must clear it.
 */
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
    // References to elements of an unordered map survive rehashing, so the returned entry stays
    // valid until it is erased.
    return *ranks_.emplace(std::string(key), next_).first;
}

OrderTracker::Run::~Run() {
    // A run that asked the last run's keys and no more leaves its record as it is.
    if (following_ && same_ == tracker_.lastRun_.ends.size()) return;
    // A run that stopped early has recorded nothing yet, so the shared part is copied before the
    // swap.
    if (following_) diverge();
    // `seen_` refers to the tracker's `spare_`, so the old record's storage goes there for the
    // next run to fill.
    std::swap(tracker_.lastRun_, seen_);
}

bool OrderTracker::Run::lastHas(size_t index, std::string_view prefix, std::string_view rest) const {
    const LastRun& last = tracker_.lastRun_;
    // A key starts where the one before it ends; the first starts at 0.
    const size_t begin = index == 0 ? 0 : last.ends[index - 1];
    if (last.ends[index] - begin != prefix.size() + rest.size()) return false;
    const std::string_view key = std::string_view(last.keys).substr(begin, last.ends[index] - begin);
    return key.substr(0, prefix.size()) == prefix && key.substr(prefix.size()) == rest;
}

void OrderTracker::Run::diverge() {
    const LastRun& last = tracker_.lastRun_;
    following_ = false;
    seen_.keys.assign(last.keys, 0, same_ == 0 ? 0 : last.ends[same_ - 1]);
    seen_.ends.assign(last.ends.begin(), last.ends.begin() + static_cast<std::ptrdiff_t>(same_));
    seen_.ranks.assign(last.ranks.begin(), last.ranks.begin() + static_cast<std::ptrdiff_t>(same_));
    next_ = same_;
}

double OrderTracker::Run::rank(std::string_view prefix, std::string_view rest) {
    const LastRun& last = tracker_.lastRun_;
    if (following_) {
        // A match advances `same_` and stores nothing else.
        if (same_ < last.ends.size() && lastHas(same_, prefix, rest)) return last.ranks[same_++];
        diverge();
    }
    // A few steps on from the last key found: past keys that went.
    constexpr size_t lookahead = 4;
    // If the last run had A, B, C, D and this one asks A, C, then C is found one step past B and
    // the search goes on from D. Keys further away go through the table.
    for (size_t i = next_; i < last.ends.size() && i < next_ + lookahead; ++i) {
        if (lastHas(i, prefix, rest)) {
            next_ = i + 1;
            return met(prefix, rest, last.ranks[i]);
        }
    }
    key_.assign(prefix);
    key_.append(rest);
    return met(prefix, rest, tracker_.entry(key_).second);
}

double OrderTracker::Run::met(std::string_view prefix, std::string_view rest, double rank) {
    seen_.keys.append(prefix).append(rest);
    seen_.ends.push_back(seen_.keys.size());
    seen_.ranks.push_back(rank);
    return rank;
}

double OrderTracker::rankAtEnd(std::string_view key) {
    ++changes_;
    next_ += 1.0;
    ranks_[std::string(key)] = next_;
    return next_;
}

void OrderTracker::move(std::string_view key, std::optional<std::string_view> target) {
    // Cleared before either path below, as both can give an already ranked key a new rank.
    lastRun_.clear();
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
    // Halfway into the gap: with ranks 1, 2 and 3, moving the last before the second gives 1.5.
    // Before the first, no lower rank exists, so 0 stands in and the result is 0.5.
    ranks_[std::string(key)] = (t + lower.value_or(t - 1.0)) * 0.5;
}

void OrderTracker::prune(const std::unordered_set<std::string>& keep) {
    // The record is dropped only if a key really went, so a prune that erases nothing leaves the
    // next run its shortcut.
    if (std::erase_if(ranks_, [&](const auto& entry) { return !keep.contains(entry.first); }) > 0) {
        lastRun_.clear();
        ++forgotten_;
    }
}

void OrderTracker::keepOnly(const std::function<bool(std::string_view key)>& keeps) {
    if (std::erase_if(ranks_, [&](const auto& entry) { return !keeps(entry.first); }) > 0) {
        lastRun_.clear();
        ++forgotten_;
    }
}

}  // namespace tamsel
