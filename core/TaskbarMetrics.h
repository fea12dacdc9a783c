#pragma once

#include <cstdint>

#include "core/TaskbarEnums.h"
#include "core/TaskbarItem.h"

namespace tamsel {

// The lengths a bar of one theme and size is drawn with, in points.
struct TaskbarMetrics {
    double barHeight = 0;
    double iconSize = 0;
    double buttonWidth = 0;
    double labeledButtonWidth = 0;
    double verticalWidth = 0;

    TaskbarMetrics() = default;
    TaskbarMetrics(TaskbarTheme theme, TaskbarSize size);

    // Thickness of the bar across its edge.
    double thickness(TaskbarEdge edge) const;
    // Width of the search control; callers pass the style a bar of their length shows.
    double searchWidth(SearchStyle style, TaskbarTheme theme) const;
    // Width of a full button; labelled buttons are wider. (A field already holds the name
    // `buttonWidth`, hence the suffix.)
    double buttonWidthFor(bool showLabels) const;
    // The narrowest a labelled button may get.
    double minimumLabeledWidth() const;
    // A launcher is a small icon; a running item shows its title when labels are on.
    double launcherWidth() const;
    double width(const TaskbarItem& item, bool showLabels, double labeledWidth) const;
    // How many full buttons fit in `length`, at least 1. A length that is not a number counts
    // as 0; one too long to count saturates.
    int64_t capacity(bool showLabels, double length) const;

    friend bool operator==(const TaskbarMetrics&, const TaskbarMetrics&) = default;
};

}  // namespace tamsel
