/*
 * Builds a centred text mark over the hover background that the icon buttons use too; an empty
 * mark leaves the background alone.
 */
#include "app/taskbar/InputSourceView.h"

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

Drawing InputSourceView::drawing() const {
    const Rect frame(0, 0, width, metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    if (!inputMark.empty())
        result.items.push_back(TextItem{frame, inputMark, FontSpec{13, FontSpec::Weight::medium}, style.foreground,
                                        TextAlignment::center, false, 1, {}});
    return result;
}

}  // namespace tamsel
