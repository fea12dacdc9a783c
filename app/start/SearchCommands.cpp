/*
 * Translates key commands into selection moves and cancel steps on the search model.
 */
#include "app/start/SearchCommands.h"

#include <algorithm>

#include "app/start/SearchModel.h"

namespace tamsel::SearchCommands {

void moveSelection(SearchModel& model, int step) {
    const int count = static_cast<int>(model.visibleRows().size());
    if (count == 0) return;
    const int next = model.selection.get() + step;
    // With 5 rows, selection 9 and step -1 give 8, which is clamped to 4; selection 0 and step -1
    // stay at 0.
    model.selection.set(next < 1 ? 0 : std::min(next, count - 1));
}

void cancelSearch(SearchModel& model) {
    if (!model.query().empty()) {
        model.setQuery("");
        return;
    }
    if (const auto close = model.onClose) close();
}

}  // namespace tamsel::SearchCommands
