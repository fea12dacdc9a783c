/*
 * Answers metadata queries from an index held in memory. makeQuery adds a record and hands out a
 * query tied to it by position; the setters write predicate, scopes and sort order into that
 * record, and start() filters and sorts the index into the query's own results. A work item on the
 * run loop later shows them all and posts the notification. Index, records and counts sit in one
 * State shared with the queries, so a query may outlive the object that made it. Results are
 * gathered once, so the setters must be called before start().
 */
#include "platform/sim/SimSpotlight.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Text.h"

namespace tamsel::sim {

using platform::MetadataPredicate;
using platform::PropertyValue;

// Shared by SimSpotlight and its queries. The loop and the centre are held by reference and must
// outlive every use of a query.
struct SimSpotlight::State {
    platform::RunLoop& loop;
    platform::NotificationCenter& center;
    std::string home;
    struct Entry {
        PropertyValue::Dictionary attributes;
        bool isItem = true;
    };
    std::vector<Entry> index;
    std::vector<QueryRecord> records;
    size_t running = 0;
    size_t mostRunning = 0;
    uint64_t lastID = 0;
    // Null once the SimSpotlight is gone; queries read the knobs through it, so it is checked
    // before use.
    SimSpotlight* owner = nullptr;
};

namespace {

// The pointer leads into the dictionary and holds only while that is unchanged; null means the
// attribute is missing, which callers treat differently from a value that cannot be compared.
const PropertyValue* attribute(const PropertyValue::Dictionary& attributes, const std::string& name) {
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

// -1, 0, 1, or none when the two cannot be compared.
std::optional<int> compare(const PropertyValue& a, const PropertyValue& b) {
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (const auto* x = a.get<Date>(); x && b.is<Date>()) return sign(*x, *b.get<Date>());
    if (const auto* x = a.get<std::string>(); x && b.is<std::string>()) return sign(*x, *b.get<std::string>());
    // Numbers of different kinds meet as doubles. Booleans are kept out, so true is never ordered
    // against 1.
    if (a.asDouble() && b.asDouble() && !a.is<bool>() && !b.is<bool>()) return sign(*a.asDouble(), *b.asDouble());
    return std::nullopt;
}

// "*" matches any run of characters, "?" exactly one; the last "*" seen is where a failed
// attempt resumes, which is enough for patterns without character classes.
bool wildcardMatches(std::u32string_view text, std::u32string_view pattern) {
    // With text "abcbd" and pattern "a*bd", the "b" at index 1 fits but "d" fails on "c"; the star
    // then takes in more text until "bd" lines up at index 3.
    size_t t = 0, p = 0;
    std::optional<size_t> star;
    size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || (pattern[p] != U'*' && pattern[p] == text[t]))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = t;
        } else if (star) {
            // Go back to just after the star and let it swallow one character more than last time.
            p = *star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    // Trailing stars may match nothing; any other pattern character left over means the text was
    // too short.
    return p == pattern.size();
}

// LIKE[cd]: both sides folded (case and diacritics removed) before matching.
bool likeInsensitive(const PropertyValue& value, const PropertyValue& pattern) {
    const auto* text = pattern.get<std::string>();
    if (!text) return false;
    // Folded once for all elements, and split into code points so that "?" stands for one code
    // point and not one byte.
    const std::u32string folded = Text::codePoints(Text::folded(*text));
    auto one = [&](const PropertyValue& v) {
        const auto* s = v.get<std::string>();
        return s && wildcardMatches(Text::codePoints(Text::folded(*s)), folded);
    };
    // A list matches when one of its strings does; elements that are not strings never match.
    if (const auto* list = value.asArray()) return std::any_of(list->begin(), list->end(), one);
    return one(value);
}

// Evaluates the predicate tree recursively. A comparison on a missing attribute is false, so its
// negation is true. An empty conjunction is true and an empty disjunction false.
bool matches(const MetadataPredicate& predicate, const PropertyValue::Dictionary& attributes) {
    switch (predicate.kind) {
        case MetadataPredicate::Kind::conjunction:
            return std::all_of(predicate.subpredicates.begin(), predicate.subpredicates.end(),
                               [&](const MetadataPredicate& p) { return matches(p, attributes); });
        case MetadataPredicate::Kind::disjunction:
            return std::any_of(predicate.subpredicates.begin(), predicate.subpredicates.end(),
                               [&](const MetadataPredicate& p) { return matches(p, attributes); });
        case MetadataPredicate::Kind::equal: {
            const auto* value = attribute(attributes, predicate.attribute);
            if (!value) return false;
            // Equality against a list means membership: a content type tree equals "public.text"
            // when it contains it.
            if (const auto* list = value->asArray())
                return std::find(list->begin(), list->end(), predicate.value) != list->end();
            return *value == predicate.value;
        }
        case MetadataPredicate::Kind::greaterOrEqual: {
            const auto* value = attribute(attributes, predicate.attribute);
            // A missing attribute and a pair that cannot be compared both give no order, and so no
            // match.
            const auto order = value ? compare(*value, predicate.value) : std::nullopt;
            return order && *order >= 0;
        }
        case MetadataPredicate::Kind::likeInsensitive: {
            const auto* value = attribute(attributes, predicate.attribute);
            return value && likeInsensitive(*value, predicate.value);
        }
        case MetadataPredicate::Kind::negation:
            // A negation needs exactly one subpredicate; with none or several it matches nothing.
            return predicate.subpredicates.size() == 1 && !matches(predicate.subpredicates.front(), attributes);
    }
    return false;
}

// One query, whose state is split: what the program asked and did goes into the shared record, the
// results stay here. It must be owned by a shared_ptr before start(), which takes a weak pointer
// to itself.
class SimQuery final : public platform::MetadataQuery, public std::enable_shared_from_this<SimQuery> {
public:
    SimQuery(std::shared_ptr<SimSpotlight::State> state, std::string identifier, size_t record)
        : state_(std::move(state)), identifier_(std::move(identifier)), record_(record) {}

    const std::string& identifier() const override { return identifier_; }
    void setPredicate(MetadataPredicate predicate) override { record().predicate = std::move(predicate); }
    void setSearchScopes(std::vector<std::string> scopes) override { record().scopes = std::move(scopes); }
    void setSortDescriptors(std::vector<platform::MetadataSortDescriptor> descriptors) override {
        record().sort = std::move(descriptors);
    }

    bool start() override {
        auto& r = record();
        // A refused start leaves the record untouched, so it can be tried again once startFails is
        // cleared. A query that has started cannot start again, even after stop().
        if (r.started || !state_->owner || state_->owner->startFails) return false;
        r.started = true;
        state_->mostRunning = std::max(state_->mostRunning, ++state_->running);
        // The results are copied out of the index now; items added during the delay do not appear
        // in this query.
        gather();
        const double delay = state_->owner->gatheringDelay;
        // With an infinite delay nothing is scheduled, and the query stays at its first partial
        // results.
        if (std::isfinite(delay)) {
            // The pending work item does not keep the query alive: if the program drops it first,
            // no notification is posted.
            std::weak_ptr<SimQuery> weak = shared_from_this();
            state_->loop.submitAfter(delay, std::make_shared<platform::WorkItem>([weak] {
                if (const auto query = weak.lock()) query->finishGathering();
            }));
        }
        // With five results and resultsBeforeGathered at 2, the first two in sorted order can be
        // read until gathering finishes.
        visible_ = std::min(results_.size(), state_->owner->resultsBeforeGathered);
        return true;
    }

    void disableUpdates() override { record().updatesDisabled = true; }

    void stop() override {
        auto& r = record();
        // The running count drops once per started query, however often stop() is called. Results
        // already visible stay readable.
        if (!r.started || r.stopped) return;
        r.stopped = true;
        --state_->running;
    }

    size_t resultCount() const override { return visible_; }

    std::optional<platform::MetadataItem> result(size_t index) const override {
        if (index >= visible_) return std::nullopt;
        auto& r = const_cast<SimQuery*>(this)->record();
        // Noted before the non-item check, so reading a non-item counts as examined although the
        // caller gets none.
        r.examined = std::max(r.examined, index + 1);
        const auto& entry = results_[index];
        if (!entry.isItem) return std::nullopt;
        return platform::MetadataItem{entry.attributes};
    }

private:
    // Looked up afresh by index, because makeQuery may move the records when the vector grows.
    // Don't keep the reference across a call that could make a query.
    SimSpotlight::QueryRecord& record() { return state_->records[record_]; }

    bool inScope(const SimSpotlight::State::Entry& entry, const std::vector<std::string>& scopes) const {
        if (scopes.empty()) return true;
        const auto* path = attribute(entry.attributes, platform::MetadataAttribute::path);
        // An item without a path in text form is in every scope.
        if (!path || !path->is<std::string>()) return true;
        const std::string& text = *path->get<std::string>();
        return std::any_of(scopes.begin(), scopes.end(), [&](const std::string& scope) {
            const std::string folder = scope == platform::MetadataScope::userHome ? state_->home : scope;
            // The added slash keeps the match to whole folder names: "/Users/a" takes in
            // "/Users/a/x" but neither "/Users/ab/x" nor the folder itself.
            return text.starts_with(folder + "/");
        });
    }

    void gather() {
        const auto& r = record();
        for (const auto& entry : state_->index) {
            // Non-items skip both the predicate and the scopes.
            if (!entry.isItem || (matches(r.predicate, entry.attributes) && inScope(entry, r.scopes)))
                results_.push_back(entry);
        }
        // Items lacking a sort attribute come last.
        std::stable_sort(results_.begin(), results_.end(), [&](const auto& a, const auto& b) {
            // Descriptors are tried in order, a later one deciding only where the earlier ones
            // left a tie.
            for (const auto& descriptor : r.sort) {
                const auto* x = attribute(a.attributes, descriptor.attribute);
                const auto* y = attribute(b.attributes, descriptor.attribute);
                const auto order = x && y ? compare(*x, *y) : std::nullopt;
                if (order && *order != 0) return descriptor.ascending ? *order < 0 : *order > 0;
                // Reached regardless of the sort direction, so an item lacking the attribute is
                // last in descending order too.
                if (!order && (x != nullptr) != (y != nullptr)) return x != nullptr;
            }
            // Full ties keep the order in which the items were added, as the sort is stable.
            return false;
        });
    }

    void finishGathering() {
        auto& r = record();
        // stop() does not cancel the scheduled work item, so a stopped query is turned away here.
        if (r.stopped || r.gathered) return;
        r.gathered = true;
        // All results must be visible before the post, as an observer may read them from within
        // the notification.
        visible_ = results_.size();
        state_->center.post({platform::NotificationName::metadataQueryDidFinishGathering, identifier_, {}});
    }

    std::shared_ptr<SimSpotlight::State> state_;
    std::string identifier_;
    size_t record_;
    std::vector<SimSpotlight::State::Entry> results_;
    size_t visible_ = 0;
};

}  // namespace

SimSpotlight::SimSpotlight(platform::RunLoop& mainLoop, platform::NotificationCenter& defaultCenter,
                           std::string homeDirectory)
    : state_(std::make_shared<State>(State{mainLoop, defaultCenter, std::move(homeDirectory), {}, {}, 0, 0, 0, this})) {}

// Queries still held can no longer start, while those already started can finish, since they share
// the State.
SimSpotlight::~SimSpotlight() { state_->owner = nullptr; }

std::shared_ptr<platform::MetadataQuery> SimSpotlight::makeQuery() {
    const std::string identifier = "query-" + std::to_string(++state_->lastID);
    state_->records.push_back({});
    state_->records.back().identifier = identifier;
    // Records are only ever appended, so this position stays right for the life of the query.
    return std::make_shared<SimQuery>(state_, identifier, state_->records.size() - 1);
}

void SimSpotlight::addDocument(const std::string& path, std::vector<std::string> contentTypeTree,
                               std::optional<Date> lastUsed) {
    // For "/a/b.txt" the display name is "b.txt". Without a slash, rfind gives npos, adding one
    // wraps to 0, and the whole path is the name.
    PropertyValue::Dictionary attributes{
        {platform::MetadataAttribute::path, path},
        {platform::MetadataAttribute::displayName, path.substr(path.rfind('/') + 1)},
        {platform::MetadataAttribute::contentTypeTree, PropertyValue::Array(contentTypeTree.begin(), contentTypeTree.end())},
    };
    // Without a date the attribute is left out altogether, so date comparisons fail and a sort by
    // it puts the document last.
    if (lastUsed) attributes[platform::MetadataAttribute::lastUsedDate] = *lastUsed;
    addItem(std::move(attributes));
}

void SimSpotlight::addItem(PropertyValue::Dictionary attributes) { state_->index.push_back({std::move(attributes), true}); }

void SimSpotlight::addNonItem() { state_->index.push_back({{}, false}); }

std::vector<SimSpotlight::QueryRecord> SimSpotlight::queries() const { return state_->records; }
size_t SimSpotlight::runningCount() const { return state_->running; }
size_t SimSpotlight::mostRunning() const { return state_->mostRunning; }

}  // namespace tamsel::sim
