/*
 * Works out which remembered windows go back when displays return, without moving them itself. The
 * plan sets aside windows that stood elsewhere, claims live windows by id, then hands the leftover
 * placements to WorkspaceMatcher. The sets of staying and claimed ids keep windows already
 * accounted for out of that second pass.
 */
#include "core/DisplayReconnect.h"

#include <algorithm>
#include <unordered_set>

namespace tamsel::DisplayReconnect {

std::set<std::string> addedDisplays(const std::vector<std::string>& previous, const std::vector<std::string>& current) {
    const std::set<std::string> before(previous.begin(), previous.end());
    std::set<std::string> added;
    for (const auto& id : current)
        if (!before.contains(id)) added.insert(id);
    return added;
}

std::vector<Move> plan(const DisplayLayout& layout, const std::set<std::string>& added,
                       const std::vector<WorkspaceMatcher::Candidate>& live) {
    std::vector<const RememberedWindow*> toMove;
    std::unordered_set<std::string> staying;
    for (const auto& w : layout.windows) {
        // A window without a display hint counts as staying.
        if (w.placement.display && added.contains(w.placement.display->id))
            toMove.push_back(&w);
        else
            staying.insert(w.windowID);
    }
    if (toMove.empty()) return {};

    std::vector<Move> moves;
    std::unordered_set<std::string> claimed;
    std::vector<WindowPlacement> unmatched;
    for (const RememberedWindow* w : toMove) {
        // Still live under its id, and still a window of the same application.
        const bool sameWindow = std::any_of(live.begin(), live.end(), [&](const WorkspaceMatcher::Candidate& c) {
            // The id alone is not enough, as another application's window may carry it by now.
            return c.id == w->windowID && c.bundleID == w->placement.bundleID;
        });
        // The insert fails for an id the layout lists twice, so the second placement goes on to
        // matching.
        if (sameWindow && claimed.insert(w->windowID).second)
            moves.push_back({w->windowID, w->placement});
        else
            unmatched.push_back(w->placement);
    }

    std::vector<WorkspaceMatcher::Candidate> pool;
    for (const auto& c : live)
        if (!claimed.contains(c.id) && !staying.contains(c.id)) pool.push_back(c);
    // The index refers to a position in unmatched, so that list must keep its order until the loop
    // ends.
    for (const auto& m : WorkspaceMatcher::match(unmatched, pool))
        moves.push_back({m.windowID, unmatched[static_cast<size_t>(m.placementIndex)]});
    return moves;
}

}  // namespace tamsel::DisplayReconnect
