#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DisplayArea.h"
#include "core/DisplayHint.h"
#include "core/WindowPlacement.h"

namespace tamsel {

// Pairs remembered windows with live ones and finds a remembered display among the
// connected ones.
namespace WorkspaceMatcher {

// A live window that a placement may pair with.
struct Candidate {
    std::string id;
    std::string bundleID;
    std::optional<std::string> title;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

struct Match {
    // Position of the placement in the list that was matched.
    int placementIndex = 0;
    // The paired candidate's id.
    std::string windowID;
    friend bool operator==(const Match&, const Match&) = default;
};

// The first piece of the text split at spaces, em dashes and hyphen-minus signs.
std::optional<std::string> firstWord(std::string_view text);

// How well a saved title fits a window title: 3 equal, 2 one contains the other, 1 the same
// first word of more than two characters, 0 otherwise (also when either is absent or blank).
// Both are trimmed of spaces and tabs and lowercased first.
int titleScore(const std::optional<std::string>& savedTitle, const std::optional<std::string>& windowTitle);

// Every placement gets a window of exactly its application when one is left, the best title
// scores first (then the earlier placement, then the earlier window). Sorted by placement.
std::vector<Match> match(const std::vector<WindowPlacement>& placements, const std::vector<Candidate>& candidates);

// The display with the hint's id, else the only one with its name, else the main display,
// else the first; with no hint the main display, else the first.
std::optional<DisplayArea> display(const std::optional<DisplayHint>& hint, const std::vector<DisplayArea>& areas);

}  // namespace WorkspaceMatcher

}  // namespace tamsel
