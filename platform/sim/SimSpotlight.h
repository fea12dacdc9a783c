#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/Spotlight.h"

namespace tamsel::sim {

// Spotlight of the simulated Mac: an index of items (documents with a path, their file name as
// the display name, a content type tree and a last-used date, or any attributes at all)
// that queries match with their
// predicate and scope and sort with their descriptors. A started query gathers for
// `gatheringDelay` seconds of the virtual clock, showing `resultsBeforeGathered` results
// meanwhile, then shows all and posts its gathering-finished notification on the default
// centre; a stopped query posts nothing more. Every query the program made is recorded.
class SimSpotlight final : public platform::Spotlight {
public:
    SimSpotlight(platform::RunLoop& mainLoop, platform::NotificationCenter& defaultCenter, std::string homeDirectory);
    ~SimSpotlight() override;
    SimSpotlight(const SimSpotlight&) = delete;
    SimSpotlight& operator=(const SimSpotlight&) = delete;

    std::shared_ptr<platform::MetadataQuery> makeQuery() override;

    // --- The index ---
    void addDocument(const std::string& path, std::vector<std::string> contentTypeTree, std::optional<Date> lastUsed);
    void addItem(platform::PropertyValue::Dictionary attributes);
    // A result that is not a metadata item; it matches every query.
    void addNonItem();

    // --- Knobs ---
    double gatheringDelay = 0.3;  // infinity: gathering never finishes
    size_t resultsBeforeGathered = 0;
    bool startFails = false;

    // --- What the program did ---
    struct QueryRecord {
        std::string identifier;
        platform::MetadataPredicate predicate;
        std::vector<std::string> scopes;
        std::vector<platform::MetadataSortDescriptor> sort;
        bool started = false;
        bool updatesDisabled = false;
        bool stopped = false;
        bool gathered = false;
        size_t examined = 0;  // the highest result index read, plus one
    };
    // Every query made, in order.
    std::vector<QueryRecord> queries() const;
    // Queries started and not yet stopped.
    size_t runningCount() const;
    // The most queries that were running at one moment.
    size_t mostRunning() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tamsel::sim
