#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/BarModel.h"
#include "app/taskbar/BarPart.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/taskbar/TraySources.h"
#include "core/Date.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarSettings.h"
#include "platform/Appearance.h"
#include "platform/Icons.h"

namespace tamsel {

// Everything one evaluation of a bar's root view reads besides its bar model: the settings,
// the appearance, the shared clock and companion flags, the accessibility trust and the tray's
// services.
struct TaskbarRootInputs {
    TaskbarSettings settings;
    platform::ColorScheme colorScheme = platform::ColorScheme::light;
    // The system's reduce-motion option.
    bool systemReduceMotion = false;
    Date now;
    std::string localeIdentifier = "en_US";
    std::string timeZoneIdentifier = "UTC";
    bool tamselKitInstalled = false;
    bool hasTamselApps = false;
    bool isTrusted = true;

    friend bool operator==(const TaskbarRootInputs&, const TaskbarRootInputs&) = default;
};

// The laid-out bar: its parts with frames and drawings, the border line, and the frame of
// every part that can be pointed at, as the bar model stores them.
struct BarLayout {
    Size size;
    ThemeStyle style;
    // The one-point line along the bar's inner edge, in the style's `topBorder`.
    Rect borderLine;
    std::vector<BarPart> parts;
    HitFrames frames;

    // The first part of a kind; null when there is none.
    const BarPart* find(BarPart::Kind kind) const;
    // The part that reports `target`; null when there is none.
    const BarPart* find(const HitTarget& target) const;

    friend bool operator==(const BarLayout&, const BarLayout&) = default;
};

// The pure half of the view that draws one bar: which parts exist, in which order, with which
// arguments, where they stand and what they look like. It keeps no state: the hosting view
// evaluates it again whenever something it reads is published.
class TaskbarRootView {
public:
    // The application icon of a bundle path (none for no path).
    using IconSource = std::function<platform::Image(const std::optional<std::string>& path)>;

    TaskbarRootView(const BarModel& bar, TaskbarRootInputs inputs, const TraySources& tray);

    ThemeStyle style() const;
    TaskbarMetrics metrics() const;
    bool vertical() const;
    // The thickness of the bar across its edge.
    double thickness() const;
    // A vertical bar shows every visible style as an icon; a box needs a bar 900 pt long
    // (a bar whose length is not known yet keeps it).
    SearchStyle effectiveSearchStyle() const;
    // Between the strip's children, and before its first one.
    double stripSpacing() const;
    double stripLeadingPadding() const;
    // Whether a change of the items from `previousIDs` moves buttons in, out or about
    // animated: only when motion is not reduced.
    std::optional<double> itemAnimationDuration(const std::vector<std::string>& previousIDs) const;

    // Start, search, gap, quick launch with its markers and divider, task buttons, overflow.
    std::vector<BarPart> leadingStrip() const;
    // Permission warning, hidden-icons chevron, menu-bar items, meter, input source, quick
    // settings, audio, clock, show-desktop strip.
    std::vector<BarPart> trayArea() const;
    // The weather button of the main bar of a centred horizontal bar.
    std::optional<BarPart> weatherButton() const;

    // Lays the parts out in a bar of `size`, in the arrangement the edge and the alignment
    // choose, and draws each. A part whose view equals the one at the same place in `previous`
    // keeps its drawing: `previous` must have been drawn with the same measure and icons.
    BarLayout layout(Size size, const Measure& measure, const IconSource& icons,
                     const BarLayout* previous = nullptr) const;
    // The same layout, moving the parts of buttons that stand unchanged at their place out of
    // `previous` instead of copying them; `taken` comes out with a flag per part of `previous`,
    // set for those that went (their frames stay, their drawings are the new parts').
    BarLayout layout(Size size, const Measure& measure, const IconSource& icons, BarLayout& previous,
                     std::vector<bool>& taken) const;

    // The default accessibility action of every part: the same activation a click gives.
    void activate(const HitTarget& target) const;

private:
    // The strip, taking the labels of buttons that read the same as the part at their place in
    // `previous`.
    std::vector<BarPart> leadingStrip(const BarLayout* previous, BarLayout* takeFrom = nullptr,
                                      std::vector<bool>* taken = nullptr) const;
    BarLayout layout(Size size, const Measure& measure, const IconSource& icons, const BarLayout* previous,
                     BarLayout* takeFrom, std::vector<bool>* taken) const;
    bool isHovered(const HitTarget& target) const;
    bool isPressed(const HitTarget& target) const;
    std::string chevron() const;

    const BarModel& bar_;
    TaskbarRootInputs in_;
    const TraySources& tray_;
};

// The drawing of a part's view, at the view's own size.
Drawing drawPart(const BarPart::View& view, const Measure& measure, const TaskbarRootView::IconSource& icons);

}  // namespace tamsel
