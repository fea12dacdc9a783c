#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TrayBattery.h"
#include "core/TrayNetworkState.h"

namespace tamsel {

class TrayStatus;

// What the quick-settings popup shows, taken from the tray status.
struct QuickSettingsValues {
    double volume = 0;
    bool muted = false;
    bool volumeSettable = false;
    bool hasOutput = false;
    TrayNetworkState network;
    std::optional<TrayBattery> battery;
    std::optional<std::string> batteryText;
    std::string networkText;
    std::string inputName;
    bool tamselKitInstalled = false;

    static QuickSettingsValues of(const TrayStatus& status, bool tamselKitInstalled);
};

// One link of the popup: a System Settings pane, or the sibling audio product (no pane).
struct QuickSettingsLink {
    std::string title;
    std::optional<std::string> pane;
    Rect frame;
    friend bool operator==(const QuickSettingsLink&, const QuickSettingsLink&) = default;
};

// Where everything of the quick-settings popup stands and what it draws, top to bottom: the
// volume row (mute button, slider, percent), the note of an output whose volume is set on the
// device, a divider, the network, battery and keyboard rows with their settings links, and the
// row of the sound and audio links; 16 around, 12 between. Frames in the popup's space, origin
// top left.
struct QuickSettingsLayout {
    static constexpr double padding = 16;
    static constexpr double spacing = 12;
    static constexpr double sliderWidth = 210;
    static constexpr double knobDiameter = 16;

    Size size;
    Rect muteButton;
    Rect slider;
    Rect percent;
    std::optional<Rect> note;
    Rect divider;
    std::vector<QuickSettingsLink> links;
    bool sliderEnabled = false;
    // The content over the popup's background.
    Drawing content;

    static QuickSettingsLayout make(const QuickSettingsValues& values, const ThemeStyle& style, const Measure& measure);

    // The volume a press or drag at `x` sets: the knob's centre there, within 0...1.
    double sliderValue(double x) const;
    // The link under a point; none elsewhere.
    std::optional<QuickSettingsLink> linkAt(Point p) const;
    // "Unmute" while muted, else "Mute".
    static std::string muteTitle(bool muted);
};

}  // namespace tamsel
