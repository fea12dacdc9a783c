#pragma once

#include "app/taskbar/ThemeStyle.h"

class QAbstractScrollArea;

namespace tamsel {

// The Start menu's and the search's pages scroll with a thin bar of the popup's own text colour
// on no track, without arrows, as the Mac's overlay scrollers look: the toolkit's own bar is a
// light, arrowed gutter that covers the popup's frame. It shows only while the page overflows.
namespace ThinScrollBar {

// The width the bar takes at the page's right edge, and its handle within it.
inline constexpr int width = 10;
inline constexpr int handleWidth = 6;

void dress(QAbstractScrollArea& area, const ThemeStyle& style);

}  // namespace ThinScrollBar

}  // namespace tamsel
