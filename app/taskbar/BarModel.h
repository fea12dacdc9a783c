#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/HitTarget.h"
#include "core/Geometry.h"
#include "core/Signal.h"
#include "core/TaskbarItem.h"

namespace tamsel {

// The state one bar's panel side and its views share: the buttons, the hovered, pressed and
// dragged parts, and the last frame every part reported in the bar's "taskbar" space (origin
// top left, y down). Views redraw from the published fields; `frames`, `isVertical` and the two
// last widths are plain so that storing them never causes a redraw. Main thread only.
class BarModel {
public:
    BarModel(std::string displayID, bool isMainBar);
    BarModel(const BarModel&) = delete;
    BarModel& operator=(const BarModel&) = delete;

    // The display area's id; never changes.
    const std::string displayID;

    // Published.
    Published<std::vector<TaskbarItem>> items;
    Published<std::vector<TaskbarItem>> overflow;
    Published<std::optional<HitTarget>> hovered;
    Published<std::optional<HitTarget>> pressed;
    Published<std::optional<std::string>> draggingID;
    Published<std::optional<int>> quickLaunchDropIndex;
    Published<double> labeledWidth{168};
    Published<bool> isMainBar;
    // The panel frame's width: the bar's length when horizontal, its thickness when vertical.
    Published<double> width{0};

    // Told after any of the published fields above changed.
    Signal<> published;

    // Plain.
    bool isVertical = false;
    HitFrames frames;
    std::function<void()> onFixedPartsResized;
    std::optional<double> lastStartWidth;
    std::optional<double> lastTrayWidth;
    std::function<void(const HitTarget&)> onActivate;

    // The button with this id among `items`, else among `overflow`.
    std::optional<TaskbarItem> item(const std::string& id) const;
    // The part under a point of the "taskbar" space; buttons win where frames overlap.
    std::optional<HitTarget> hitTest(Point point) const;
    // Extent along the bar of the Start button through the search part, whole points.
    std::optional<double> measuredStartWidth() const;
    // Extent along the bar of the tray's parts (the weather is not one), whole points.
    std::optional<double> measuredTrayWidth() const;
    // Re-measures both extents after a frame report and tells `onFixedPartsResized` when either
    // changed since it was last told.
    void checkFixedParts();

private:
    // The connections that forward each field's change to `published`.
    std::vector<std::shared_ptr<void>> connections_;
};

}  // namespace tamsel
