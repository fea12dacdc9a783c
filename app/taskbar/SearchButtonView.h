#pragma once

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The bar's search control after the Start button: nothing, a magnifying-glass button, a
// small labelled button, or a search box. It never holds the typed text.
struct SearchButtonView {
    static constexpr const char* symbolName = "magnifyingglass";

    ThemeStyle style;
    TaskbarMetrics metrics;
    // The look to draw, as the root view settled it for the bar's length and edge.
    SearchStyle searchStyle = SearchStyle::icon;
    bool hovered = false;
    // The shared search is open; the root view redraws the control when this changes. The
    // boxes then hide their placeholder behind the open search panel.
    bool searchIsActive = false;

    // The control's width for its look and theme.
    double width() const;
    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const SearchButtonView&, const SearchButtonView&) = default;
};

}  // namespace tamsel
