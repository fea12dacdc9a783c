#pragma once

namespace tamsel {

class SearchModel;

// What the search fields' keys do to the shared search model.
namespace SearchCommands {

// Moves the selection by `step` among the visible rows, without wrapping; a selection beyond
// the rows comes back to the last one. Nothing without rows.
void moveSelection(SearchModel& model, int step);

// Escape: clears the text, or closes the search when there is none.
void cancelSearch(SearchModel& model);

}  // namespace SearchCommands

}  // namespace tamsel
