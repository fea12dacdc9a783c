#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "platform/WindowServer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEvents.h"

namespace tamsel::sim {

// One application window as the screen shows it.
struct SceneWindow {
    uint64_t serial = 0;
    int32_t pid = 0;
    std::string title;
    Rect frame;  // in the display, top-left origin
    bool active = false;  // the main window of the application in front
    bool dark = false;    // drawn in the dark appearance (this program's own windows in dark)

    friend bool operator==(const SceneWindow&, const SceneWindow&) = default;
};

// The part of a window's title the window server draws: a title bar shows a few hundred
// characters at the most, and measuring millions of them at each repaint would stall the screen.
std::string_view drawnTitle(const std::string& title);

// An application in the Dock: its name and the key of its tile's colour (the bundle path, else
// the name), the same key the bar's icon of it has.
struct SceneDockApp {
    std::string name;
    std::string tileKey;

    friend bool operator==(const SceneDockApp&, const SceneDockApp&) = default;
};

// One of this program's status items in the menu bar: its symbol and its title.
struct SceneStatusItem {
    Rect frame;  // in the display, top-left origin
    bool hasImage = false;
    std::string title;
    double fontSize = 13;

    friend bool operator==(const SceneStatusItem&, const SceneStatusItem&) = default;
};

// What one simulated display shows, in the display's own top-left-origin coordinates: the
// desktop, the menu bar with the name of the application in front (and, on the primary display,
// this program's status items), the Dock with the running
// applications, and the windows on the active Space from back to front.
struct ScreenScene {
    static constexpr double titleBarHeight = SimEvents::titleBarHeight;
    // How far below its frame a window's shadow falls, in front of its application and behind.
    static constexpr double activeShadowDrop = 8;
    static constexpr double inactiveShadowDrop = 4;

    platform::DisplayID display = 0;
    std::string name;
    Rect frame;  // global, top-left origin
    std::optional<Rect> menuBar;
    std::string menuTitle;
    std::vector<SceneStatusItem> statusItems;
    std::optional<Rect> dock;
    std::vector<SceneDockApp> dockApps;
    std::vector<SceneWindow> windows;  // back to front

    // The window drawn at a point of the display, the front one first; none on the desktop.
    std::optional<SceneWindow> windowAt(Point point) const;
    static bool inTitleBar(const SceneWindow& window, Point point);

    friend bool operator==(const ScreenScene&, const ScreenScene&) = default;
};

// Everything a window at `frame` draws: the frame, its shadow below it and a point of
// antialiasing around both.
Rect drawnArea(const Rect& frame);

// What differs between two scenes of the same display: whether the display's frame changed,
// the menu bar and the Dock where they changed, and the frames of the windows that came, went,
// changed or moved in the stacking (old and new frames when they moved). A window that stays
// in place and changed only whether it is active is marked: it draws differently only in its
// title bar and its shadow. So is one that changed only its title, from and to one of
// printable ASCII letters: it draws differently only in its title bar, between the lights and
// the right edge. One that only moved in the stacking, staying in place with its title, is
// marked with the frames of the windows it passed that may draw where it does, those that
// cross most of it first: it draws differently only where it crosses them, and, when it also
// changed whether it is active, where its look does. Of many such windows only the few that
// cross most of it are kept; when they leave some of it apart, it may draw differently anywhere.
struct SceneChanges {
    struct Window {
        static constexpr size_t mostPassed = 16;
        Rect frame;
        bool lookOnly = false;
        bool titleOnly = false;
        bool restacked = false;
        bool lookChanged = false;  // with `restacked`
        std::vector<Rect> passed = {};  // with `restacked`
        bool passedMore = false;  // more windows passed it than `passed` holds
        friend bool operator==(const Window&, const Window&) = default;
    };
    bool display = false;
    std::vector<Rect> bars;
    // The menu bar, when only the name of the application in front changed in it.
    std::optional<Rect> menuTitleBar;
    std::vector<Window> windows;

    friend bool operator==(const SceneChanges&, const SceneChanges&) = default;
};
SceneChanges sceneChanges(const ScreenScene& before, const ScreenScene& after);

// Where two scenes of the same display may draw differently, in the display's coordinates:
// the changed bars and the drawn areas of the changed windows. Empty when nothing differs; the
// whole display when its frame changed.
std::vector<Rect> changedArea(const ScreenScene& before, const ScreenScene& after);

// The scene of one display; none when the desktop has no such display.
std::optional<ScreenScene> sceneOf(const SimDesktop& desktop, platform::DisplayID display);
// The same written over `scene`, reusing what it holds; false, and `scene` as it was, when the
// desktop has no such display.
bool sceneOf(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& scene);

// How the scene of a display read against the one read last came out.
enum class SceneRead {
    gone,     // the desktop has no such display: nothing was read
    inPlace,  // at most some windows changed where they stand: the last scene is now the new one
    whole,    // anything else changed: the new scene is the next one, the last as it was
};
// Reads the scene of a display against `last`, the scene read before. When no window came,
// went or moved in the stacking and nothing but some windows changed, as after a title or
// which window is active changed, those windows are updated in `last` and `changes` says what
// changed, as sceneChanges would; nothing else is copied. Otherwise the scene is written over
// `next`, reusing what it holds, and `changes` is left as it was.
SceneRead readSceneOver(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& last, ScreenScene& next,
                        SceneChanges& changes);
// The same, where `revision` is the desktop's revision `last` was read at, none when not
// known: when since then only some windows changed alone, as after a title changed, only those
// windows are read. `revision` becomes that of the scene read, none when the display is gone.
SceneRead readSceneOver(const SimDesktop& desktop, platform::DisplayID display, ScreenScene& last, ScreenScene& next,
                        SceneChanges& changes, std::optional<uint64_t>& revision);

}  // namespace tamsel::sim
