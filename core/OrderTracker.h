#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tamsel {

// The user's order of applications and windows across rebuilds of the bars. Each order key
// ("app:" + application key, "win:" + window id) gets a rank when first met; a smaller rank
// comes first. Ranks are never renumbered: a drag moves one rank into the gap before its
// target. Not stored; each run starts empty. Not thread-safe: one owner, one thread.
class OrderTracker {
public:
    // The key's rank; a key without one is given a rank after every rank handed out so far.
    double rank(std::string_view key);

    // Puts `key` just before `target`, or at the end when the target is absent or unranked.
    void move(std::string_view key, std::optional<std::string_view> target);

    // Forgets every key not in `keep`. Later keys still go after every rank ever handed out.
    void prune(const std::unordered_set<std::string>& keep);
    // Forgets every key `keeps` is false for.
    void keepOnly(const std::function<bool(std::string_view key)>& keeps);

    class Run;

    // Looks keys up by string view without making a string of them.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Ranks = std::unordered_map<std::string, double, KeyHash, std::equal_to<>>;

    size_t count() const { return ranks_.size(); }
    const Ranks& ranks() const { return ranks_; }
    // The last rank handed out at the end of the order; never below a stored rank.
    double next() const { return next_; }
    // How many ranks were handed out or moved so far; pruning does not count. While it stays
    // the same, the tracker holds no key it did not hold before.
    uint64_t changes() const { return changes_; }
    // Grows with every rank handed out, moved or forgotten: while it stays the same, the
    // tracker holds the very keys and ranks it held before.
    uint64_t revision() const { return changes_ + forgotten_; }

private:
    using Entry = Ranks::value_type;

    // The keys a run met, in its order, with their ranks then: the next run finds a key there
    // without looking into the table, whose entries lie all over memory. Anything that changes
    // or erases a rank drops them.
    struct LastRun {
        // Every key, one after the other.
        std::string keys;
        // Where each key ends in `keys`.
        std::vector<size_t> ends;
        std::vector<double> ranks;

        void clear() {
            keys.clear();
            ends.clear();
            ranks.clear();
        }
    };

    double rankAtEnd(std::string_view key);
    const Entry& entry(std::string_view key);

    Ranks ranks_;
    LastRun lastRun_;
    // The storage of the run before, which the next run fills: runs allocate nothing.
    LastRun spare_;
    double next_ = 0;
    uint64_t changes_ = 0;
    // How many prunes forgot some key.
    uint64_t forgotten_ = 0;
};

// Ranks keys asked in about the same order run after run, as every refresh of the bars asks
// them: a key met a step or two after the last one found in the previous run's order is found
// there without hashing it. Ranks as `rank` does. One run at a time; it must not outlive the
// tracker, and the tracker is not pruned during it.
class OrderTracker::Run {
public:
    explicit Run(OrderTracker& tracker) : tracker_(tracker), seen_(tracker.spare_) { seen_.clear(); }
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The rank of the key `prefix` + `rest`.
    double rank(std::string_view prefix, std::string_view rest);

private:
    double met(std::string_view prefix, std::string_view rest, double rank);
    // Whether the last run's key at `index` is `prefix` + `rest`.
    bool lastHas(size_t index, std::string_view prefix, std::string_view rest) const;
    // Records the keys this run shares with the start of the last one, from where it left it.
    void diverge();

    OrderTracker& tracker_;
    // The keys this run met, in its order, once it left the last run's order.
    LastRun& seen_;
    // While it asks the last run's keys in their order, a run records nothing: the last run's
    // record stands for it. `same_` keys of it so far.
    bool following_ = true;
    size_t same_ = 0;
    // Where in the last run to look first.
    size_t next_ = 0;
    // The key of a lookup, reused.
    std::string key_;
};

}  // namespace tamsel
