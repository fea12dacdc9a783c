/*
 * Chooses the rule for a window, the display that rule means and whether the window has to move.
 * rule() picks among the rules that match, and targetDisplay() turns a rule's display choice into
 * one of the displays given. Nothing is stored between calls.
 */
#include "core/WindowRules.h"

#include "core/WorkspaceMatcher.h"

namespace tamsel::WindowRules {

std::optional<WindowRule> rule(std::string_view bundleID, const std::optional<std::string>& title,
                               const std::vector<WindowRule>& rules) {
    // Remembers the first match without a filter while the search goes on for a filtered one: with
    // an unfiltered rule listed before one that filters on "Inbox", a window titled "Inbox" still
    // gets the second.
    const WindowRule* first = nullptr;
    for (const auto& r : rules) {
        if (!r.matches(bundleID, title)) continue;
        if (r.hasTitleFilter()) return r;
        if (!first) first = &r;
    }
    if (first) return *first;
    return std::nullopt;
}

std::optional<WindowRule> appWideRule(std::string_view bundleID, const std::vector<WindowRule>& rules) {
    for (const auto& r : rules)
        if (r.bundleID == bundleID && !r.hasTitleFilter()) return r;
    return std::nullopt;
}

std::optional<DisplayArea> targetDisplay(const WindowRule& rule, const std::optional<std::string>& currentDisplayID,
                                         const std::vector<DisplayArea>& displays) {
    switch (rule.displayChoice) {
        case WindowRule::DisplayChoice::specific:
            // Without a stored hint this is the same call as the fallback at the end.
            return WorkspaceMatcher::display(rule.display, displays);
        case WindowRule::DisplayChoice::current:
            // No current display, or an id that is not in the list, falls through to the main
            // display.
            if (currentDisplayID)
                for (const auto& d : displays)
                    if (d.id == *currentDisplayID) return d;
            break;
        case WindowRule::DisplayChoice::main:
            break;
    }
    // The main display, else the first.
    return WorkspaceMatcher::display(std::nullopt, displays);
}

bool needsMove(const std::optional<Rect>& current, const Rect& target, double tolerance) {
    if (!current) return true;
    return !current->nearlyEqual(target, tolerance);
}

}  // namespace tamsel::WindowRules
