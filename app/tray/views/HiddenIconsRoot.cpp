/*
 * Turns the list of hidden entries into a grid: cell frames for hit testing and, in the same pass,
 * the items to paint. It keeps no state; the hovered entry comes in as an ID, and hoverChange() is
 * the one function here that writes to the model.
 */
#include "app/tray/views/HiddenIconsRoot.h"

#include <algorithm>

namespace tamsel {

// The pointer leads into `cells` and is valid only until this layout is replaced or destroyed.
const HiddenIconsModel::Entry* HiddenIconsLayout::entryAt(Point p) const {
    for (const auto& [entry, frame] : cells)
        if (frame.contains(p)) return &entry;
    return nullptr;
}

namespace HiddenIconsRoot {

HiddenIconsLayout layout(const std::vector<HiddenIconsModel::Entry>& entries, const ThemeStyle& style,
                         bool reduceTransparency, const std::optional<std::string>& hoveredID) {
    HiddenIconsLayout l;
    const int count = static_cast<int>(entries.size());
    // At least one column, even for no entries, so the divisions below never divide by zero.
    l.columns = std::min(std::max(count, 1), maxColumns);
    // Rounds up: 7 entries in 5 columns give (7 + 4) / 5 = 2 rows.
    l.rows = (count + l.columns - 1) / l.columns;
    // Five cells span 5 * 34 + 4 * 2 = 178, which makes the popup 194 wide with its insets. Zero
    // rows span 0, so an empty grid is 50 by 16.
    const auto span = [](int n) { return n <= 0 ? 0.0 : n * cellSide + (n - 1) * cellSpacing; };
    l.size = {span(l.columns) + 2 * inset, span(l.rows) + 2 * inset};
    l.background = style.popupBackground(reduceTransparency);
    l.cornerRadius = style.popupCornerRadius;
    l.content.size = l.size;
    for (int i = 0; i < count; ++i) {
        const HiddenIconsModel::Entry& entry = entries[static_cast<size_t>(i)];
        // Filled row by row: index 6 of 5 columns is column 1, row 1, at 8 + 36 = 44 both ways.
        const Rect cell(inset + (i % l.columns) * (cellSide + cellSpacing), inset + (i / l.columns) * (cellSide + cellSpacing),
                        cellSide, cellSide);
        l.cells.emplace_back(entry, cell);
        // An empty optional equals no ID. The fill is added before the icon so that it lies
        // beneath it.
        if (hoveredID == entry.id) {
            ShapeItem hover;
            hover.frame = cell;
            hover.shape = ShapeKind::roundedRectangle;
            hover.cornerRadius = style.buttonCornerRadius;
            hover.fill = Fill{style.hoverFill};
            l.content.items.emplace_back(hover);
        }
        const Rect icon(cell.midX() - iconSide / 2, cell.midY() - iconSide / 2, iconSide, iconSide);
        l.content.items.emplace_back(ImageItem{icon, entry.image, entry.isTemplate, style.popupForeground, 1, 1});
    }
    return l;
}

void hoverChange(HiddenIconsModel& model, const std::string& id, bool inside) {
    if (inside) model.hoveredID.set(id);
    else if (model.hoveredID.get() == id) model.hoveredID.set(std::nullopt);
}

}  // namespace HiddenIconsRoot

}  // namespace tamsel
