/*
 * Stacks the parts downwards along a running `bottom`, which each part present moves on, while the
 * accessory and the checkbox may widen the window. The buttons come last, since they are placed
 * from the right edge and need the final width.
 */
#include "platform/host/AlertLayout.h"

#include <algorithm>
#include <cmath>

namespace tamsel::host::AlertLayout {

Frames layOut(const Parts& parts) {
    Frames frames;
    frames.icon = Rect(iconLeft, top, iconSide, iconSide);
    frames.message = Rect(textLeft, top, textWidth, std::ceil(parts.message.height));
    double bottom = frames.message.maxY();
    if (parts.informative.height > 0) {
        frames.informative = Rect(textLeft, bottom + messageGap, textWidth, std::ceil(parts.informative.height));
        bottom = frames.informative.maxY();
    } else {
        frames.informative = Rect(textLeft, bottom, textWidth, 0);
    }
    double width = minimumWidth;
    if (parts.accessory) {
        frames.accessory = Rect(textLeft, bottom + partGap, parts.accessory->width, parts.accessory->height);
        bottom = frames.accessory->maxY();
        width = std::max(width, frames.accessory->maxX() + rightMargin);
    }
    if (parts.checkBox) {
        frames.checkBox = Rect(textLeft, bottom + partGap, std::ceil(parts.checkBox->width), parts.checkBox->height);
        bottom = frames.checkBox->maxY();
        width = std::max(width, frames.checkBox->maxX() + rightMargin);
    }
    // Short text must not pull the buttons up beside the icon: a message 16 high ends at 31 but
    // the icon at 79, so the buttons start at 99.
    bottom = std::max(bottom, frames.icon.maxY());

    double row = 0, height = 0;
    std::vector<double> widths;
    for (const Size& button : parts.buttons) {
        widths.push_back(std::max(minimumButtonWidth, std::ceil(button.width)));
        row += widths.back();
        height = std::max(height, button.height);
    }
    // Skipped without buttons, where the unsigned `size() - 1` would wrap round.
    if (!widths.empty()) row += buttonSpacing * static_cast<double>(widths.size() - 1);
    width = std::max(width, leftMargin + row + rightMargin);

    const double buttonsTop = bottom + buttonsGap;
    double right = width - rightMargin;
    // In a window 420 wide, two buttons of 82 start at 318 and 224.
    for (double w : widths) {
        frames.buttons.emplace_back(right - w, buttonsTop, w, height);
        right -= w + buttonSpacing;
    }
    frames.window = {width, buttonsTop + height + bottomMargin};
    return frames;
}

}  // namespace tamsel::host::AlertLayout
