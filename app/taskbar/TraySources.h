#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/TaskbarButtonView.h"
#include "app/tray/MenuBarExtra.h"
#include "core/Signal.h"
#include "core/TrayBattery.h"
#include "core/TrayNetworkState.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// The latest weather report the weather button shows; temperatures in degrees Celsius.
struct WeatherReport {
    double temperature = 0;
    std::string condition;
    // A platform symbol name for the condition.
    std::string symbolName;
    friend bool operator==(const WeatherReport&, const WeatherReport&) = default;
};

// What the bar draws of the services that the tray, Dock, search and sampling subsystems
// publish: menu-bar items, the tray status, the resource meter, the weather, the search's open
// state and the Dock's badges. Each answer here is "nothing yet", so a bar whose services are
// not there shows nothing of them; the services override what they publish and emit
// `changed` after each change. Main thread only.
class TraySources {
public:
    virtual ~TraySources() = default;

    // Told after any value below changed; every bar redraws.
    Signal<> changed;

    // Other applications' menu-bar items, in menu-bar order.
    virtual std::vector<MenuBarExtra> extras() const { return {}; }
    // The captured picture of the item, else its symbol or its application's icon.
    virtual MenuBarExtraImage image(const MenuBarExtra&) const { return {}; }

    // The mark and the name of the current keyboard input source.
    virtual std::string inputMark() const { return {}; }
    virtual std::string inputName() const { return {}; }
    // The default output device's volume, 0...1. Nothing read answers as a read that failed:
    // full volume, so that an unmuted speaker is not drawn as a muted one.
    virtual double volume() const { return 1; }
    virtual bool muted() const { return false; }
    virtual bool volumeSettable() const { return false; }
    // Clamps to 0...1 and sets the output volume; nothing while it cannot be set.
    virtual void setVolume(double) {}
    // The network link; none when unknown.
    virtual std::optional<TrayNetworkState> network() const { return std::nullopt; }
    // The internal battery; none without one.
    virtual std::optional<TrayBattery> battery() const { return std::nullopt; }
    // The network, volume and battery texts joined with ", ".
    virtual std::string helpText() const { return {}; }

    // The last CPU and memory use, 0...1; none before the first sample.
    virtual std::optional<double> cpu() const { return std::nullopt; }
    virtual std::optional<double> memory() const { return std::nullopt; }

    virtual std::optional<WeatherReport> weather() const { return std::nullopt; }

    // The shared search is open.
    virtual bool searchIsActive() const { return false; }
    // The Dock's badge texts by standardized application path.
    virtual DockBadgeTexts badges() const { return {}; }
};

}  // namespace tamsel
