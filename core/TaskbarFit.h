#pragma once

#include <vector>

#include "core/TaskbarItem.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// Which of a bar's items get a button and which go behind the overflow button, and how wide
// each labelled button is.
struct TaskbarFit {
    std::vector<TaskbarItem> shown;
    std::vector<TaskbarItem> overflow;
    double labeledWidth = 0;

    // `length` is the room along the bar for item buttons, `spacing` the gap between two
    // buttons and `reserve` the room kept for the overflow button when not everything fits.
    // Labelled buttons share the room up to their full width; when they would get narrower
    // than the minimum, all take the minimum and the rest overflows. At least one item is
    // always shown. A length, gap or reserve that is not a number counts as 0. The items are
    // taken by value: a button may hold thousands of windows, and a caller done with its list
    // hands it over instead of copying it.
    static TaskbarFit fit(std::vector<TaskbarItem> items, bool showLabels, double length, double spacing,
                          double reserve, const TaskbarMetrics& metrics);

    friend bool operator==(const TaskbarFit&, const TaskbarFit&) = default;
};

}  // namespace tamsel
