#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "platform/InputSources.h"
#include "platform/NetworkStatus.h"
#include "platform/PropertyValue.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKernel.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimHttp.h"
#include "platform/sim/SimWeather.h"

namespace tamsel::sim {

struct ParsedScenario;

// A simulated Mac described in a JSON file: its displays, the Dock and the menu bar, Spaces,
// permissions, the pointer, the installed applications, the running ones with their windows,
// the frontmost one, raw window-server entries, the documents Spotlight finds and the kernel's
// processes and machine. README.md ("The simulated Mac") gives the
// format. Display frames are in AppKit's bottom-left-origin coordinates, as the screens give
// them; window frames and the pointer in top-left-origin global coordinates, as accessibility
// and the window list give them.
struct Scenario {
    struct Running {
        SimApp app;
        std::vector<SimWindow> windows;  // front to back
        std::optional<size_t> mainWindow = 0;
    };

    std::vector<SimDisplay> displays;  // frames converted to top-left-origin coordinates
    DockPrefs dock;
    std::optional<double> dockAutohideDelay;
    // The Dock's "persistent-apps": the tiles as the Dock stores them.
    platform::PropertyValue::Array dockPersistentApps;
    bool menuBarAutohides = false;
    int spaces = 1;
    int activeSpace = 1;
    bool accessibilityTrusted = true;
    bool screenCaptureAllowed = false;
    Point pointer;
    std::vector<InstalledApp> installed;
    std::optional<std::string> defaultBrowser;
    std::vector<Running> running;  // their windows stack in this order, the first in front
    std::optional<int32_t> frontmost;
    std::vector<RawWindowEntry> windowEntries;  // front to back within their layer
    bool windowNamesWithheld = false;
    std::vector<SimProcess> processes;  // besides the running applications' own
    SimMachine machine;

    // A file of the home folder that Spotlight knows.
    struct Document {
        std::string path;  // absolute, or "~/" for the home folder
        std::vector<std::string> contentTypes;  // the content type tree, most specific first
        std::optional<Date> lastUsed;
    };
    std::vector<Document> documents;

    // The tray's system values; without them the Mac has no input source, no sound device, no
    // network and no battery.
    struct InputSources {
        std::vector<platform::InputSource> sources;  // the enabled, select-capable ones
        std::optional<std::string> current;
        bool listUnavailable = false;
    } inputSources;
    struct AudioDevice {
        platform::AudioObjectID id = 0;
        SimAudio::Device device;
    };
    struct Audio {
        std::vector<AudioDevice> devices;
        std::optional<platform::AudioObjectID> defaultOutput;
    } audio;
    struct Network {
        platform::NetworkPath path;
        std::optional<int> rssi;
    } network;
    struct Power {
        bool available = true;
        std::vector<platform::PropertyValue> sources;  // description dictionaries
        std::string providing = "AC Power";
    } power;
    // The weather and the location service. With base addresses the program asks the
    // Open-Meteo interfaces there instead.
    struct Weather {
        SimWeather::Script script;
        std::optional<platform::LocationFix> lastFix;
        std::optional<platform::Coordinate> fix;
        SimLocation::Answer answer = SimLocation::Answer::never;
        double answerDelay = 0.5;
        std::map<std::string, std::vector<platform::Placemark>> places;
        double geocodeDelay = 0;
        std::optional<std::string> geocodeError;
        std::optional<std::string> forecastBase;
        std::optional<std::string> geocodingBase;
    } weather;
    // The maker's release feed as the simulated Mac's web answers it; none: unreachable.
    std::optional<SimHttp::Answer> releaseFeed;

    // A scenario, or a message that names the problem and where it is.
    static ParsedScenario parse(std::string_view json);

    // The scenario the program runs on (resources/scenarios/builtin.json, compiled in).
    static std::string_view builtinText();
    static ParsedScenario builtin();
};

// The scenario read, or what is wrong: "running[1].windows[0].frame: \"width\" must be a number".
struct ParsedScenario {
    std::optional<Scenario> scenario;
    std::string error;
};

}  // namespace tamsel::sim
