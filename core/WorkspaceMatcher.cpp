/*
 * Turns saved placements and live windows into pairs by scoring titles, and resolves a saved
 * display hint against the connected displays. Pairing is greedy: each placement is scored against
 * the candidates with its bundle identifier, the pairs are sorted best first, and a pair is taken
 * while both its sides are free. Everything works on the arguments alone, with no state kept
 * between calls.
 */
#include "core/WorkspaceMatcher.h"

#include <algorithm>
#include <tuple>

#include "core/Text.h"

namespace tamsel::WorkspaceMatcher {

namespace {

// Trimmed of spaces and tabs (not line breaks) and lowercased; none when nothing is left.
std::optional<std::string> normalizedTitle(const std::optional<std::string>& title) {
    if (!title) return std::nullopt;
    std::string text = Text::lowercased(Text::trimmingSpaces(*title));
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

// A piece ends at a separator only if it holds something, so leading and repeated separators are
// skipped: "- notes" gives "notes". Empty text, or text of separators alone, gives none.
std::optional<std::string> firstWord(std::string_view text) {
    static constexpr std::string_view emDash = "\u2014";
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t separator = 0;
        if (text[i] == ' ' || text[i] == '-')
            separator = 1;
        else if (text.substr(i, emDash.size()) == emDash)
            separator = emDash.size();
        if (separator == 0) {
            ++i;
            continue;
        }
        if (i > start) return std::string(text.substr(start, i - start));
        i += separator;
        start = i;
    }
    if (text.size() > start) return std::string(text.substr(start));
    return std::nullopt;
}

int titleScore(const std::optional<std::string>& savedTitle, const std::optional<std::string>& windowTitle) {
    const auto saved = normalizedTitle(savedTitle);
    if (!saved) return 0;
    const auto window = normalizedTitle(windowTitle);
    if (!window) return 0;
    if (*saved == *window) return 3;
    // Neither text is empty here; an empty one would be found inside any other and score 2.
    if (saved->find(*window) != std::string::npos || window->find(*saved) != std::string::npos) return 2;
    const auto a = firstWord(*saved);
    const auto b = firstWord(*window);
    if (!a || !b) return 0;
    // The words are equal, so counting one is enough: "draft one" and "draft two" score 1, "my
    // one" and "my two" score 0.
    return *a == *b && Text::graphemeCount(*a) > 2 ? 1 : 0;
}

std::vector<Match> match(const std::vector<WindowPlacement>& placements, const std::vector<Candidate>& candidates) {
    struct Pair {
        int score;
        size_t p;
        size_t c;
    };
    // Pairs scoring 0 are listed too, so a window whose title has changed can still be matched by
    // its application.
    std::vector<Pair> pairs;
    for (size_t p = 0; p < placements.size(); ++p)
        for (size_t c = 0; c < candidates.size(); ++c)
            if (candidates[c].bundleID == placements[p].bundleID)
                pairs.push_back({titleScore(placements[p].titleHint, candidates[c].title), p, c});
    // The score is negated to put the highest first. The two indices settle ties, which std::sort
    // alone would leave in no fixed order.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tuple(-a.score, a.p, a.c) < std::tuple(-b.score, b.p, b.c);
    });

    std::vector<bool> placementTaken(placements.size()), candidateTaken(candidates.size());
    std::vector<Match> matches;
    for (const auto& pair : pairs) {
        // If placement 0 scores 2 and placement 1 scores 3 for the same window, placement 1 takes
        // it and placement 0 falls to its next free pair, if any.
        if (placementTaken[pair.p] || candidateTaken[pair.c]) continue;
        placementTaken[pair.p] = candidateTaken[pair.c] = true;
        matches.push_back({static_cast<int>(pair.p), candidates[pair.c].id});
    }
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.placementIndex < b.placementIndex; });
    return matches;
}

std::optional<DisplayArea> display(const std::optional<DisplayHint>& hint, const std::vector<DisplayArea>& areas) {
    const auto mainOrFirst = [&]() -> std::optional<DisplayArea> {
        const auto main = std::find_if(areas.begin(), areas.end(), [](const DisplayArea& a) { return a.isMain; });
        if (main != areas.end()) return *main;
        if (!areas.empty()) return areas.front();
        return std::nullopt;
    };
    if (!hint) return mainOrFirst();
    if (areas.empty()) return std::nullopt;
    for (const auto& area : areas)
        if (area.id == hint->id) return area;
    // The name decides only when it is unique; two displays sharing it leave the choice to the
    // fallback.
    const DisplayArea* named = nullptr;
    int count = 0;
    for (const auto& area : areas)
        if (area.name == hint->name) {
            named = &area;
            ++count;
        }
    if (count == 1) return *named;
    return mainOrFirst();
}

}  // namespace tamsel::WorkspaceMatcher
