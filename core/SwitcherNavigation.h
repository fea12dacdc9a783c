#pragma once

namespace tamsel {

// Index arithmetic of the window switcher's selection in its grid of thumbnails.
namespace SwitcherNavigation {

// The index selected when the switcher opens: the previous window going forward, the least
// recently used going backward; 0 with fewer than two items.
int initialSelection(int count, bool backward);
// `from` moved by `by`, wrapping at both ends; 0 without items.
int step(int from, int by, int count);
// `from` moved by `rows` whole rows. Moving above the first row stays put; moving past the end
// lands on the last item unless the selection is already on the last row.
int moveRow(int from, int rows, int columns, int count);
// The number of columns for `count` items: at most `maximum`, at least 1.
int columns(int count, int maximum);

}  // namespace SwitcherNavigation

}  // namespace tamsel
