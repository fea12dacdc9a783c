#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "core/DisplayArea.h"
#include "core/DisplayHint.h"
#include "core/Signal.h"
#include "core/SnapTarget.h"
#include "core/WindowRule.h"

namespace tamsel {

// The snap place whose rectangle is within 0.01 of the frame in every value; none when no place
// is.
std::optional<SnapTarget> rulePreset(const NormalizedRect& frame);

// A display in miniature, 128 × 80 whatever its shape, with the rule's window on it.
struct RulePreview {
    static constexpr double width = 128;
    static constexpr double height = 80;
    static constexpr double minimumSide = 2;

    NormalizedRect frame;

    // The window's rectangle in the area, its edges on whole points, never under 2 on a side.
    Rect windowRect() const;
};

// The card that edits a working copy of one window rule; "Save" hands back the normalized copy.
// Main thread.
class RuleEditor {
public:
    // The four values the steppers edit.
    enum class Edge { left, top, width, height };

    RuleEditor(WindowRule rule, std::vector<DisplayArea> displays,
               std::function<std::optional<RulePlacement>(const std::string& bundleID)> frontWindow,
               std::function<void(const WindowRule&)> onSave, std::function<void()> onCancel);

    WindowRule rule;
    std::vector<DisplayArea> displays;
    std::function<std::optional<RulePlacement>(const std::string& bundleID)> frontWindow;
    std::function<void(const WindowRule&)> onSave;
    std::function<void()> onCancel;
    // "Use Where the Window Is Now" found no window.
    bool noWindow = false;

    // Fires when the copy changed in a way the card shows.
    Signal<> changed;

    // The raw value of the preset the frame stands at, else "custom".
    std::string presetSelection() const;
    // A preset's raw value takes its rectangle; anything else leaves the frame.
    void setPresetSelection(std::string_view raw);

    // A value as a whole percentage, halves away from zero.
    static int percent(double fraction);
    int percent(Edge edge) const;
    // Steps the whole percentage by 5 within the edge's range and writes it back ÷ 100.
    void step(Edge edge, int direction);

    void setTitleContains(std::string text);
    void useWindowPlacement();
    void setDisplayChoice(WindowRule::DisplayChoice choice);
    void setApplyToNewWindows(bool on);
    void setApplyOnDisplayChange(bool on);

    // The connected displays, then a remembered one that is not connected.
    std::vector<DisplayHint> displayOptions() const;
    std::string displayLabel(const DisplayHint& hint) const;
    // The remembered display's id, else the main display's, else empty (no option chosen).
    std::string displaySelection() const;
    void setDisplaySelection(const std::string& id);

    // Edges kept on the display, at least 5 % across, the title filter trimmed, and a display
    // remembered for `specific` when there is one to remember.
    static WindowRule normalized(const WindowRule& rule, const std::vector<DisplayArea>& displays);
    void save();

    SettingsCard card();

private:
    double& value(Edge edge);
    void edited();
};

}  // namespace tamsel
