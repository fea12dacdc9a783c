#include "core/TaskbarFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tamsel {

namespace {

// NaN would make every "does it still fit" comparison false and show every item.
double orZero(double value) { return std::isnan(value) ? 0 : value; }

bool isLabelled(const TaskbarItem& item, bool showLabels) {
    return showLabels && item.kind != TaskbarItem::Kind::launcher && item.isRunning;
}

}  // namespace

TaskbarFit TaskbarFit::fit(std::vector<TaskbarItem> items, bool showLabels, double length, double spacing,
                           double reserve, const TaskbarMetrics& metrics) {
    length = orZero(length);
    spacing = orZero(spacing);
    reserve = orZero(reserve);
    const double minimum = metrics.minimumLabeledWidth();

    // Measure: the room taken by everything but the labelled buttons, which share the rest.
    double labelled = 0;
    double fixed = 0;
    for (const TaskbarItem& item : items) {
        if (isLabelled(item, showLabels)) {
            labelled += 1;
            fixed += spacing;
        } else {
            fixed += spacing + metrics.width(item, false, 0);
        }
    }
    const double share = labelled > 0
                             ? std::min(std::floor((length - fixed) / labelled - spacing), metrics.labeledButtonWidth)
                             : metrics.labeledButtonWidth;

    if ((share >= minimum || labelled == 0) && fixed + (spacing + share) * labelled <= length)
        return {std::move(items), {}, std::max(share, minimum)};
    if (items.empty()) return {{}, {}, minimum};

    // Split: every labelled button at the minimum, in order, until the first that does not fit.
    double used = spacing + reserve;
    size_t shownCount = 0;
    for (const TaskbarItem& item : items) {
        used += spacing + metrics.width(item, showLabels, minimum);
        if (used > length) break;
        ++shownCount;
    }
    shownCount = std::max<size_t>(shownCount, 1);
    const auto split = items.begin() + static_cast<std::ptrdiff_t>(shownCount);
    return {{std::make_move_iterator(items.begin()), std::make_move_iterator(split)},
            {std::make_move_iterator(split), std::make_move_iterator(items.end())},
            minimum};
}

}  // namespace tamsel
