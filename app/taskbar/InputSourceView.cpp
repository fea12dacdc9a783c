#include "app/taskbar/InputSourceView.h"

#include <algorithm>

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

Drawing InputSourceView::drawing(const Measure& measure) const {
    const FontSpec font{12, FontSpec::Weight::semibold};
    const Size text = measure.text(inputName, font);
    const Rect frame(0, 0, std::max(text.width + 12, metrics.buttonWidth * 0.7), metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    if (!inputName.empty())
        result.items.push_back(TextItem{centered(text, frame), inputName, font, style.foreground, TextAlignment::center,
                                        false, 1, {}});
    return result;
}

}  // namespace tamsel
