#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/Date.h"
#include "core/Geometry.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyValue.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/StatusBar.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel::sim {

// One window of a simulated application. Frames are in top-left-origin global coordinates.
// The fields after `axHash` are knobs for how the window answers the program.
struct SimWindow {
    std::string title;
    Rect frame;
    bool minimized = false;
    bool fullScreen = false;
    std::string subrole = "AXStandardWindow";  // "AXDialog", "AXFloatingWindow", "Quick Look", ...
    int layer = 0;
    double alpha = 1;
    int space = 1;  // 0: on every Space
    std::optional<std::string> document;  // the "AXDocument" text, a file URL
    std::optional<uint64_t> axHash;       // the element hash to use instead of a made-up one

    bool movable = true;    // "AXPosition" can be written
    bool resizable = true;  // "AXSize" can be written
    std::optional<Size> minSize;  // a size write is clamped: the write succeeds, the read-back differs
    std::optional<Size> maxSize;
    bool refusesMinimize = false;
    bool hasCloseButton = true;
    bool refusesClose = false;  // pressing the close button fails
    bool sizeReadable = true;   // reading "AXSize" fails with a time-out
    double titleButtonCenter = 14;  // how far below the top the title-bar buttons are centred
    int toolbarButtons = 0;         // buttons the application puts in the title area, at the right

    // Set by the desktop.
    uint64_t serial = 0;               // identity of the window's elements
    platform::WindowID number = 0;     // the window server's number
    int32_t pid = 0;
};

// How an application answers the program's requests to come to the front ("AXFrontmost",
// activate, re-open). The user's own clicks always work.
enum class Activation {
    immediate,       // any request
    delayed,         // any request, `activationDelay` seconds later
    allWindowsOnly,  // only an activation with all windows (or a re-open)
    reopenOnly,      // only a re-open through its bundle
    never,
};

// One item of an application's own part of its Dock menu; a separator has no title and no
// children.
struct SimDockMenuItem {
    std::string title;
    bool enabled = true;
    bool checked = false;
    std::vector<SimDockMenuItem> children;

    friend bool operator==(const SimDockMenuItem&, const SimDockMenuItem&) = default;
};

// How the Dock answers "AXShowMenu" on an application's tile.
enum class DockMenuOpening {
    opens,    // the menu appears, its items over several reads
    never,    // the action succeeds but no menu appears
    refused,  // the action fails
};

// Knobs of an application's behaviour, set per installed or per running application.
struct AppBehaviour {
    Activation activation = Activation::immediate;
    double activationDelay = 0.5;
    bool refusesHide = false;
    bool ignoresQuit = false;        // stays after a polite quit
    bool refusesForceQuit = false;   // the system refuses to force it
    bool observerFails = false;      // no accessibility observer can be made for it
    std::set<std::string> refusedNotifications;  // names its elements refuse to register
    std::vector<SimDockMenuItem> dockMenuItems;  // what it puts into its Dock menu
    DockMenuOpening dockMenu = DockMenuOpening::opens;
};

// A tile of the Dock: the application it stands for ("AXURL", a path here; none for a tile
// without a location), its title and its frame in top-left-origin global coordinates.
struct SimDockTile {
    std::optional<std::string> path;
    std::string title;
    Rect frame;
    // "AXStatusLabel": the badge on the tile; none without one.
    std::optional<std::string> statusLabel;
};

// One item an application puts in the right-hand part of the menu bar (a status item), also a
// status-item window of the window list and of screen capture. `frame` is in top-left-origin
// global coordinates.
struct SimMenuBarExtra {
    std::optional<std::string> identifier;  // "AXIdentifier"
    std::optional<std::string> description;  // "AXDescription"
    std::optional<std::string> title;
    std::optional<std::string> help;
    Rect frame;
    bool colourful = false;     // its picture has colours; else black on clear, a template
    std::optional<std::string> glyph;  // what its picture shows (StatusItemGlyph.h); none: a dot
    bool refusesPress = false;  // "AXPress" fails

    // Set by the desktop: its status-item window's number.
    platform::WindowID number = 0;
};

// A running application (or one that ran: `terminated`).
struct SimApp {
    int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    std::optional<std::string> bundlePath;
    platform::ActivationPolicy policy = platform::ActivationPolicy::regular;
    bool hidden = false;
    bool terminated = false;
    std::optional<Date> launchDate;
    AppBehaviour behaviour;
    // Until this uptime every accessibility call to it times out (infinity: for good).
    std::optional<double> hungUntil;
    uint64_t mainWindow = 0;  // serial of its main (and focused) window; 0 none
    // Its "AXExtrasMenuBar" with these items, left to right; none: it has no extras menu bar.
    std::optional<std::vector<SimMenuBarExtra>> menuBarExtras;
    // The badge it shows on its Dock tile; none without one.
    std::optional<std::string> dockBadge;
};

// One of this program's status items as the menu bar draws it.
struct SimStatusItem {
    uint64_t id = 0;
    bool hasButton = true;
    double length = platform::StatusBar::variableLength;
    platform::Image image;
    std::string imageDescription;
    bool templateImage = false;
    platform::ImagePosition imagePosition = platform::ImagePosition::noImage;
    std::string title;
    platform::SystemFont font;
    std::string toolTip;
    // Set by the desktop: where it stands (top-left-origin global); none while it takes no room.
    std::optional<Rect> frame;

    // The width of a variable-length item, from what its button shows.
    double contentWidth() const;
    friend bool operator==(const SimStatusItem&, const SimStatusItem&) = default;
};

// A document type an application declares (an entry of "CFBundleDocumentTypes").
struct DocumentType {
    std::string name;
    std::string role = "Editor";  // "Editor", "Viewer", "None"
    std::vector<std::string> contentTypes;
    std::vector<std::string> extensions;
};

// An installed application and what happens when it is launched.
struct InstalledApp {
    std::string bundleID;
    std::string name;
    std::string path;
    std::string version = "1.0";
    std::string build = "1";
    platform::ActivationPolicy policy = platform::ActivationPolicy::regular;
    std::vector<DocumentType> documentTypes;
    double launchDelay = 0;                  // seconds until it runs
    std::optional<std::string> launchError;  // the launch fails with this description
    std::vector<SimWindow> launchWindows;    // the windows it opens when launched
    AppBehaviour behaviour;                  // given to each running instance
};

// A display. `frame` is in top-left-origin global coordinates; the first display is the primary
// one, whose frame starts at (0, 0).
struct SimDisplay {
    platform::DisplayID id = 1;
    std::optional<std::string> uuid;
    std::string name = "Display";
    Rect frame;
    double scale = 2;
    double menuBarHeight = 24;
    bool hasScreenNumber = true;  // false: its device description lacks "NSScreenNumber"
};

enum class DockOrientation { bottom, left, right };

struct DockPrefs {
    DockOrientation orientation = DockOrientation::bottom;
    bool autohide = false;
    double thickness = 70;  // how much of the visible frame it takes while shown
};

// A window of the window-server list that belongs to no simulated window (menu bar, Dock,
// Quick Look host, a malformed entry): the dictionary is listed as it stands.
struct RawWindowEntry {
    platform::PropertyValue::Dictionary info;
};

// One coherent simulated Mac desktop: displays with the menu bar and the Dock, Spaces,
// installed and running applications with their windows in one front-to-back stack, and the
// knobs for misbehaving applications. The simulated Workspace, Accessibility, WindowServer,
// Screens, Events and ScreenCapture are views of it.
//
// Methods named after what a user or an application does (`activate`, `openWindow`,
// `moveWindow`, `quit`, ...) always work and post the notifications the system would post;
// the program's own requests go through the interfaces and honour the knobs. Workspace
// notifications go to the workspace centre, screen changes to the default centre,
// accessibility notifications to the observers of the simulated accessibility. All of it is
// delivered on later turns of the main run loop.
//
// Thread-safe: the program reads accessibility and the window list from background queues.
class SimDesktop {
public:
    SimDesktop(platform::Clock& clock, platform::RunLoop& mainLoop, platform::NotificationCenter& defaultCenter,
               platform::NotificationCenter& workspaceCenter);
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    // This program: a regular application, listed among the running ones, never in front
    // unless the test says so.
    void setProgram(int32_t pid, std::string bundleID, std::string name, std::string bundlePath);
    int32_t programPID() const;
    // Starts over with these displays and settings: only this program runs, nothing is
    // installed, no raw entries; posts nothing.
    void reset(std::vector<SimDisplay> displays, DockPrefs dock = {}, bool menuBarAutohides = false, int spaceCount = 1,
               int activeSpace = 1);

    // --- Displays, the Dock, the menu bar, Spaces ---
    std::vector<SimDisplay> displays() const;
    // Plugs a display in (after the others) and posts `notifications` screen-parameter changes.
    void plugDisplay(SimDisplay display, int notifications = 1);
    // Unplugs a display; its windows move to the primary display. The primary one cannot go.
    bool unplugDisplay(platform::DisplayID id, int notifications = 1);
    // Makes a display the primary one: it takes the origin and the others move with it.
    bool setPrimaryDisplay(platform::DisplayID id, int notifications = 1);
    // The display whose screen NSScreen.main answers (the primary one unless set).
    void setKeyDisplay(std::optional<platform::DisplayID> id);
    void setDock(DockPrefs dock, int notifications = 1);
    DockPrefs dock() const;
    // The Dock's process: its pid, none while it is not running (between `quitDock` and
    // `startDock`). A reset starts it again with its first pid.
    std::optional<int32_t> dockPID() const;
    // The Dock quits: nothing draws it until it starts again; the visible frames keep its room.
    void quitDock();
    // A new Dock process (a pid no process had) starts with these preferences.
    void startDock(DockPrefs dock, std::optional<double> autohideDelay, int notifications = 1);
    // Seconds before the hidden Dock shows when the pointer reaches its edge; none: the system's.
    std::optional<double> dockAutohideDelay() const;
    void setDockAutohideDelay(std::optional<double> delay);
    // The built-in scenario's process table and window list know the Dock by this number.
    static constexpr int32_t firstDockPID = 612;
    void setMenuBarAutohides(bool autohides, int notifications = 1);
    bool menuBarAutohides() const;

    // --- The Dock's tiles and menus ---
    // The tiles, as the Dock lays them out along its edge of the primary display: `extraTiles`
    // first, then one per running regular application (this program aside), in launch order.
    // Empty while the Dock does not run.
    std::vector<SimDockTile> dockTiles() const;
    // Tiles shown before the running applications' (set by a test; their frames are laid out).
    void setExtraDockTiles(std::vector<SimDockTile> tiles);
    // The menu of one tile as the Dock builds it: the application's window titles (cut as the
    // shell keeps titles), its own items, "Options" with three items, then "Show All Windows",
    // "Hide" and "Quit" (groups parted by separators); "Options" and "Open" for an application
    // that does not run.
    std::vector<SimDockMenuItem> dockMenuFor(const SimDockTile& tile) const;
    // "AXShowMenu" on the tile at `index`: false when the application's knob refuses it.
    bool showDockMenu(size_t index);
    // The open menu: its tile's index, its items, and how many of them the Dock has added so
    // far (each read of the menu's children adds `dockMenuRevealStep` more); none while closed
    // or when it never appeared. The items do not change while the menu is open: each read
    // shares them rather than copying them.
    struct OpenDockMenu {
        size_t tile = 0;
        std::shared_ptr<const std::vector<SimDockMenuItem>> items;
        size_t shown = 0;
    };
    std::optional<OpenDockMenu> openDockMenu() const;
    // A read of the open menu's children: adds items and answers how many show now.
    size_t revealDockMenuItems();
    static constexpr size_t dockMenuRevealStep = 4;
    // "AXCancel" on the menu (false when refused) and the Escape key close it.
    bool cancelDockMenu();
    void escapeDockMenu();
    // "AXPress" on an item of the open menu at a path of indexes (top level, then in its
    // submenu): false when refused; otherwise the press is recorded and the menu closes.
    bool pressDockMenuItem(const std::vector<size_t>& indexes);
    // Titles of the items pressed, from the top of the menu.
    std::vector<std::vector<std::string>> dockMenuPresses() const;
    struct DockMenuKnobs {
        bool refusesCancel = false;
        bool refusesPress = false;
    };
    void setDockMenuKnobs(DockMenuKnobs knobs);
    // The screens as AppKit gives them (bottom-left origin), primary first.
    std::vector<platform::Screen> screens() const;
    std::optional<platform::Screen> mainScreen() const;

    void setSpaceCount(int count);
    int spaceCount() const;
    int activeSpace() const;
    // Switches the active Space (1-based) and posts the active-Space change.
    void setActiveSpace(int space);

    // --- Installed applications ---
    void install(InstalledApp app);
    std::vector<InstalledApp> installed() const;
    std::optional<InstalledApp> installedApp(const std::string& bundleID) const;
    std::optional<InstalledApp> installedAppAt(const std::string& path) const;
    void setDefaultBrowser(std::optional<std::string> bundleID);
    std::optional<std::string> defaultBrowser() const;

    // --- Running applications ---
    // Adds an application that already runs, with its windows (front to back), posting nothing.
    // An application with a bundle identifier of an installed one takes what it leaves unset
    // (name, path, policy) from there. `mainWindow` indexes `windows`.
    // False (and nothing added) for this program's process id.
    bool addRunning(SimApp app, std::vector<SimWindow> windows = {}, std::optional<size_t> mainWindow = 0);
    // Launches an installed application as a user would (Dock click): after its launch delay
    // it runs, opens its launch windows and comes to the front. Answers the new process id,
    // or 0 when it is not installed or the launch fails.
    int32_t launch(const std::string& bundleID);
    // Running applications in launch order (this program included); ended ones only with `all`.
    std::vector<SimApp> apps(bool all = false) const;
    // Visits the applications `apps` lists, in its order, in place and under the desktop's lock.
    template <class Visit>
    void forEachApp(Visit&& visit, bool all = false) const {
        auto guard = lock();
        for (const SimApp& a : apps_)
            if (all || !a.terminated) visit(a);
    }
    std::optional<SimApp> app(int32_t pid) const;
    int32_t frontmostPID() const;  // 0: none
    // Makes the application frontmost as the desktop starts, posting nothing.
    void startFrontmost(int32_t pid);

    // The user brings an application to the front (with all its windows or its main one).
    void activate(int32_t pid, bool allWindows = false);
    void hide(int32_t pid);
    void unhide(int32_t pid);
    // The application quits (for any reason): its windows go, the next application comes to
    // the front when it was in front.
    void quit(int32_t pid);
    void setBehaviour(int32_t pid, AppBehaviour behaviour);
    // Every accessibility call to the application times out, for good or for `seconds`.
    void setHung(int32_t pid, bool hung);
    void hangFor(int32_t pid, double seconds);
    // The application shows this badge on its Dock tile (none: no badge); posts nothing.
    void setDockBadge(int32_t pid, std::optional<std::string> badge);
    // Replaces the application's menu-bar items (none: no extras menu bar); posts nothing.
    void setMenuBarExtras(int32_t pid, std::optional<std::vector<SimMenuBarExtra>> extras);
    // The application quits and starts again under a new process id, with its menu-bar items
    // and without windows; answers the new id (0 when it does not run).
    int32_t relaunch(int32_t pid);

    // --- Windows ---
    // Opens a window in front of the others; it becomes its application's main window.
    // Answers its serial.
    uint64_t openWindow(int32_t pid, SimWindow window);
    void closeWindow(uint64_t serial);
    void moveWindow(uint64_t serial, Point origin);
    void resizeWindow(uint64_t serial, Size size);
    void setMinimized(uint64_t serial, bool minimized);
    void setTitle(uint64_t serial, std::string title);
    // The system's own full-screen mode: the window fills its display, and leaving it puts the
    // window back where it was.
    void setFullScreen(uint64_t serial, bool fullScreen);
    void setWindowSpace(uint64_t serial, int space);
    // Brings the window to the front of the stack and makes it its application's main window.
    void raise(uint64_t serial);
    // Makes the window its application's main (and focused) window without moving it.
    void setMainWindow(uint64_t serial);
    // The zoom button: the window fills the visible frame of its display, or goes back.
    void zoom(uint64_t serial);
    // Changes knobs or other fields in place; posts nothing.
    void updateWindow(uint64_t serial, const std::function<void(SimWindow&)>& change);
    std::optional<SimWindow> window(uint64_t serial) const;
    // The windows of an application, front to back, minimized ones included.
    std::vector<SimWindow> windows(int32_t pid) const;
    // Every window, front to back.
    std::vector<SimWindow> allWindows() const;
    // The first window of the application whose title is `title`.
    std::optional<SimWindow> windowTitled(int32_t pid, const std::string& title) const;
    bool isOnScreen(const SimWindow& window) const;

    // --- The window-server list ---
    // Adds a raw entry in front of every window of its layer or below (the entry's
    // "kCGWindowLayer" when it is an integer, else 0).
    void injectWindowEntry(RawWindowEntry entry);
    void clearWindowEntries();
    // The window list with the window server's options (on-screen only, ...): every window
    // and raw entry, higher layers first, then front to back.
    platform::PropertyValue::Array windowList(uint32_t options) const;
    // The same list, shared: while the desktop does not change, every read hands out the very
    // same array.
    std::shared_ptr<const platform::PropertyValue::Array> sharedWindowList(uint32_t options) const;
    // The list built anew, past the kept one; `windowList` always equals it.
    platform::PropertyValue::Array freshWindowList(uint32_t options) const;
    // While set, the window server gives no answer.
    void setWindowListUnavailable(bool unavailable);
    bool windowListUnavailable() const;
    // While set, no entry but the program's own has "kCGWindowName", as on a Mac where the
    // program may not record the screen.
    void setWindowNamesWithheld(bool withheld);
    bool windowNamesWithheld() const;
    // The status-item window of a running application's menu-bar item: at most this high.
    static constexpr double statusItemMaxHeight = 40;
    struct StatusItemWindow {
        platform::WindowID number = 0;
        int32_t pid = 0;
        Rect frame;
        bool colourful = false;
        std::optional<std::string> glyph;
    };
    std::vector<StatusItemWindow> statusItemWindows() const;

    // --- The menu bar hiding itself ---
    // While the menu bar hides itself it is listed, at the main-menu level, only while it shows:
    // it slides in, one step per frame, while the pointer is at the top of a display, stays
    // while the pointer is over it and slides away after.
    static constexpr double menuBarSlideFrame = 1.0 / 60;
    static constexpr int menuBarSlideFrames = 12;
    // Where the pointer went (top-left-origin global); the simulated events tell it.
    void pointerMoved(Point location);
    // How much of each display's menu bar shows, in points.
    double menuBarShown(platform::DisplayID display) const;

    // --- This program's status items ---
    // Replaces what this program's status items show, oldest first; the newest stands left of
    // the others, and together they stand left of the other applications' menu-bar items on
    // the primary display's menu bar.
    void setStatusItems(std::vector<SimStatusItem> items);
    // With their frames.
    std::vector<SimStatusItem> statusItems() const;
    // The item a press at a point (top-left-origin global) hits: none while the menu bar hides.
    std::optional<SimStatusItem> statusItemAt(Point location) const;

    // --- Watching ---
    // Called after anything the screens show may have changed (windows, applications,
    // displays, the Dock, Spaces), on the thread that changed it and under the desktop's lock:
    // a listener only notes the change and reads the desktop later.
    using ChangeToken = uint64_t;
    ChangeToken addChangeListener(std::function<void()> listener);
    void removeChangeListener(ChangeToken token);
    // Bumped by every such change; only while the caller holds `lock()`.
    uint64_t revisionLocked() const { return revision_; }
    // The windows that alone changed since `revision` (a title, a frame, which window is main),
    // appended to `serials` in the order they changed, some maybe more than once; false when
    // anything else changed since, or more windows than are kept track of. Only while the
    // caller holds `lock()`.
    bool windowsChangedSinceLocked(uint64_t revision, std::vector<uint64_t>& serials) const;
    // How far beyond its frame a window may draw anything (its edge and shadow), in points.
    static constexpr double windowDrawReach = 12;
    // Where the screens may show something different since `revision`, global and top-left
    // origin, appended to `areas`; false when a change since may show anywhere, or more changed
    // than is kept track of. Raising a window, which window is main, a title and which
    // application is in front are told with their areas; anything else shows anywhere. Only
    // while the caller holds `lock()`.
    bool areasChangedSinceLocked(uint64_t revision, std::vector<Rect>& areas) const;

    // --- Used by the simulated interfaces ---
    using Lock = std::unique_lock<std::recursive_mutex>;
    Lock lock() const { return Lock(mutex_); }
    // The application or window itself, without a copy; only while the caller holds `lock()`.
    const SimApp* appLocked(int32_t pid) const { return findApp(pid); }
    const SimWindow* windowLocked(uint64_t serial) const { return findWindow(serial); }
    // Every application in launch order, ended ones too, and whether a window of `app` shows
    // now, without copies; only while the caller holds `lock()`.
    const std::vector<SimApp>& appsLocked() const { return apps_; }
    bool isOnScreenLocked(const SimWindow& window, const SimApp* app) const;
    // The tile at `index` of `dockTiles()` and how many there are, without laying out every
    // tile; only while the caller holds `lock()`.
    std::optional<SimDockTile> dockTileLocked(size_t index) const;
    size_t dockTileCountLocked() const;
    // The windows of an application (every window with 0), front to back; only while the
    // caller holds `lock()`.
    std::vector<const SimWindow*> windowsLocked(int32_t pid) const;
    // Texts of a window that its readers share rather than copy for each read: each made by its
    // first reader and dropped when the window changes it.
    struct SharedWindowTexts {
        std::shared_ptr<const std::string> title, subrole, document;
    };
    // Those of an open window, the very one the desktop holds (none for a copy); only while the
    // caller holds `lock()`.
    SharedWindowTexts* sharedTextsLocked(const SimWindow& window) const;
    // Requests of the program, honouring the application's knobs.
    bool requestActivation(int32_t pid, bool allWindows, bool reopen);
    bool requestHide(int32_t pid);
    bool requestTerminate(int32_t pid, bool force);
    // Opens an application bundle as NSWorkspace does; `done` runs on the main loop.
    void openApplication(const std::string& path, const platform::OpenConfiguration& configuration,
                         std::function<void(int32_t pid, std::optional<std::string> error)> done);
    // Whether the application does not answer now.
    bool isHung(int32_t pid) const;
    platform::Clock& clock() const { return clock_; }
    platform::RunLoop& mainLoop() const { return mainLoop_; }

    // What concerns an accessibility notification.
    struct AXTarget {
        enum class Kind { application, window };
        Kind kind = Kind::application;
        int32_t pid = 0;
        uint64_t serial = 0;  // the window's
        uint64_t hash = 0;    // the window's element hash
    };
    // The hash of a window's element: its `axHash`, or one made from its serial.
    static uint64_t elementHash(const SimWindow& window);
    using AXSink = std::function<void(const AXTarget& target, const std::string& notification)>;
    // The simulated accessibility listens here.
    void setAXSink(AXSink sink);

private:
    struct HeldWindow;
    struct StackItem {
        uint64_t window = 0;  // 0: a raw entry
        int32_t pid = 0;      // the window's
        HeldWindow* held = nullptr;  // the window's; its node stays put while the window is open
        RawWindowEntry raw;
        platform::PropertyValue rawEntry;  // the raw entry as listed, made once
    };

    SimApp* findApp(int32_t pid);
    const SimApp* findApp(int32_t pid) const;
    SimWindow* findWindow(uint64_t serial);
    const SimWindow* findWindow(uint64_t serial) const;
    HeldWindow* heldWindow(uint64_t serial) const;
    const SimDisplay* displayFor(const Rect& frame) const;
    int32_t nextPID();
    void postWorkspace(const char* name, int32_t pid);
    void postScreenChanges(int count);
    // `alsoChanged`: another window whose look changed with it.
    void emit(int32_t pid, uint64_t windowSerial, const char* notification, uint64_t alsoChanged = 0);
    void changed();
    // A change the screens show only within `areas`; anywhere when one of them is none.
    void changedWithin(const std::vector<std::optional<Rect>>& areas);
    // A change of one window's title, frame or main state: the window lists keep their entries
    // in their order and only that window's may change. `inPlace`: the window stayed where it
    // was, so what changed shows only within its reach.
    void changedWindow(uint64_t serial, bool inPlace, uint64_t alsoChanged);
    // Everything a window may draw, as far as `windowDrawReach`; none when it is not open.
    std::optional<Rect> windowReach(uint64_t serial) const;
    void noteArea(const std::optional<Rect>& area);
    // A change may show anywhere: no area is known since now.
    void forgetAreas();
    // Notes a window whose look changed alone, at the current revision.
    void noteWindowChange(uint64_t serial);
    // What changed reaches beyond the windows noted: no window changed alone since before now.
    void forgetWindowChanges();
    void reindexApps();
    void makeFront(int32_t pid, bool allWindows);
    void activateNow(int32_t pid, bool allWindows);
    void deactivateFront();
    void setMain(SimApp& app, uint64_t serial);
    void chooseNewMain(SimApp& app);
    void moveToFront(uint64_t serial);
    void removeFromStack(uint64_t serial);
    uint64_t addWindow(SimApp& app, SimWindow window, bool toFront);
    void finishLaunch(int32_t pid, const InstalledApp& installed, bool activates);
    Rect visibleFrame(const SimDisplay& display, bool primary) const;
    void setFrame(SimWindow& window, Rect frame);
    void numberExtras(SimApp& app);
    bool wantsMenuBar(const SimDisplay& display) const;
    void slideMenuBars();

    platform::Clock& clock_;
    platform::RunLoop& mainLoop_;
    platform::NotificationCenter& defaultCenter_;
    platform::NotificationCenter& workspaceCenter_;

    mutable std::recursive_mutex mutex_;
    int32_t programPID_ = 0;
    std::vector<SimDisplay> displays_;
    std::optional<platform::DisplayID> keyDisplay_;
    DockPrefs dock_;
    std::optional<double> dockAutohideDelay_;
    std::optional<int32_t> dockPID_ = firstDockPID;
    int32_t lastDockPID_ = firstDockPID;
    bool menuBarAutohides_ = false;
    std::vector<SimDockTile> extraDockTiles_;
    std::optional<OpenDockMenu> openDockMenu_;
    DockMenuKnobs dockMenuKnobs_;
    std::vector<std::vector<std::string>> dockMenuPresses_;
    int spaceCount_ = 1;
    int activeSpace_ = 1;
    std::vector<InstalledApp> installed_;
    std::optional<std::string> defaultBrowser_;
    std::vector<SimApp> apps_;  // launch order, ended ones kept
    // Pid to place in `apps_`. Every accessibility read, every running-application read and
    // every listed window looks its application up, so the small pids the desktop hands out
    // are looked up in a table by the pid itself, without hashing; any other pid is hashed.
    // Reads and writes as a map from pid to place.
    class AppPlaces {
    public:
        const size_t* find(int32_t pid) const {
            if (pid >= 0 && pid < tableEnd) {
                const auto at = static_cast<size_t>(pid);
                return at < table_.size() && table_[at] != none ? &table_[at] : nullptr;
            }
            const auto it = others_.find(pid);
            return it == others_.end() ? nullptr : &it->second;
        }
        bool contains(int32_t pid) const { return find(pid) != nullptr; }
        // The place of the pid, 0 when it had none.
        size_t& operator[](int32_t pid) {
            if (pid < 0 || pid >= tableEnd) return others_[pid];
            const auto at = static_cast<size_t>(pid);
            if (at >= table_.size()) table_.resize(at + 1, none);
            if (table_[at] == none) table_[at] = 0;
            return table_[at];
        }
        void clear() {
            table_.clear();
            others_.clear();
        }

    private:
        static constexpr int32_t tableEnd = 1 << 16;
        static constexpr size_t none = std::numeric_limits<size_t>::max();
        std::vector<size_t> table_;  // by pid; `none` where no application has it
        std::unordered_map<int32_t, size_t> others_;
    };
    AppPlaces appIndex_;
    // The window-list entry of a window as last listed, with what it was made from: a window
    // that did not change since is listed with the same entry, not a new one. A change of the
    // title drops the entry instead, so no list compares a title of millions of characters.
    struct ListedWindow {
        platform::WindowID number = 0;
        int layer = 0;
        Rect frame;
        double alpha = 1;
        int32_t pid = 0;
        std::string ownerName;
        bool onScreen = false;
        bool named = true;
        platform::PropertyValue entry;

        bool madeFrom(const SimWindow& w, const std::string& owner, bool shown, bool withName) const {
            return number == w.number && layer == w.layer && frame == w.frame && alpha == w.alpha && pid == w.pid &&
                   onScreen == shown && ownerName == owner && named == withName;
        }
    };
    struct HeldWindow {
        SimWindow window;
        mutable ListedWindow listed;  // empty until listed
        mutable SharedWindowTexts shared;
    };
    std::unordered_map<uint64_t, HeldWindow> windows_;  // by serial, hashed
    // The application and the window found last: reads come in runs about one window, and about
    // the windows of one application. The application is checked by its pid where it stands;
    // the window is forgotten when it closes.
    mutable size_t foundApp_ = 0;
    mutable uint64_t foundSerial_ = 0;
    mutable HeldWindow* foundWindow_ = nullptr;
    std::map<uint64_t, Rect> unzoomed_;  // frames before a zoom
    std::map<uint64_t, Rect> windowed_;  // frames before full screen
    std::vector<StackItem> stack_;  // front to back
    // The windows of each application in `stack_`, front to back, kept with it: every
    // application's windows are read in turn.
    std::unordered_map<int32_t, std::vector<const SimWindow*>> stackByApp_;
    // Bumped by every change the screens may show (see `changed`): the lists built at one
    // revision stay right until the next.
    uint64_t revision_ = 0;
    // The windows that changed alone since the revision `windowChangesSince_`, each with the
    // revision it changed at: a screen reads those windows, not every window.
    std::vector<std::pair<uint64_t, uint64_t>> windowChanges_;
    uint64_t windowChangesSince_ = 0;
    static constexpr size_t mostWindowChanges = 64;
    // The areas changes since the revision `areasSince_` showed in, each with its revision.
    std::vector<std::pair<uint64_t, Rect>> changedAreas_;
    uint64_t areasSince_ = 0;
    static constexpr size_t mostAreas = 64;
    // The list handed out last for a set of options, and the one before, whose storage the next
    // list takes over once no reader holds it: a long list is not allocated anew per change.
    // While only some windows changed since it was built (`changedWindows`), the next list is
    // the last one with those windows' entries replaced where they stand.
    struct KeptList {
        uint32_t options = 0;
        uint64_t revision = 0;
        std::shared_ptr<platform::PropertyValue::Array> list;
        std::shared_ptr<platform::PropertyValue::Array> spare;
        std::vector<const HeldWindow*> sources;  // the window of each entry of `list`; null for others
        bool whole = true;                       // anything else changed: the next list is built whole
        std::vector<uint64_t> changedWindows;
    };
    mutable std::vector<KeptList> keptLists_;
    // Beyond this many changed windows a list is built whole.
    static constexpr size_t mostChangedWindows = 16;
    // The entries of the status-item windows and of the shown menu bars as last listed, by layer
    // and number, with what they were made from, as for windows.
    struct ListedExtra {
        Rect frame;
        int32_t pid = 0;
        std::string ownerName;
        bool named = true;
        platform::PropertyValue entry;
        uint64_t build = 0;  // the last build that listed it
    };
    mutable std::map<std::pair<int, platform::WindowID>, ListedExtra> listedExtras_;
    mutable uint64_t builds_ = 0;
    // The entries of a list being built by layer, higher layers first, each in stack order, with
    // their windows; kept between builds for their storage.
    struct LayerEntries {
        int layer = 0;
        std::vector<std::pair<const platform::PropertyValue*, const HeldWindow*>> entries;
    };
    mutable std::vector<LayerEntries> layers_;
    // Builds the list into `list` (emptied first); with `keep` from the entries as last listed
    // and with the window of each entry in `sources`, else every entry made anew.
    void buildWindowList(uint32_t options, bool keep, platform::PropertyValue::Array& list,
                         std::vector<const HeldWindow*>* sources) const;
    // The window's entry as last listed, made again when the window changed since.
    const platform::PropertyValue& listedEntry(const HeldWindow& held, const SimApp* app, bool onScreen) const;
    // Whether the entries of a window of this owner carry its name.
    bool listsNameOf(int64_t ownerPID) const { return !windowNamesWithheld_ || ownerPID == programPID_; }
    // The places in `apps_` of the applications with a Dock tile, as of `dockAppsRevision_`
    // and `dockAppsCount_` (a launch adds its placeholder without a change).
    mutable std::vector<size_t> dockApps_;
    mutable std::optional<uint64_t> dockAppsRevision_;
    mutable size_t dockAppsCount_ = 0;
    const std::vector<size_t>& dockAppsLocked() const;
    Rect dockTileFrame(size_t index, size_t count) const;
    std::vector<int32_t> activationOrder_;  // most recently active first
    int32_t frontmost_ = 0;
    uint64_t lastSerial_ = 0;
    platform::WindowID lastNumber_ = 100;
    bool windowListUnavailable_ = false;
    bool windowNamesWithheld_ = false;
    std::optional<Point> pointer_;
    std::map<platform::DisplayID, double> menuBarShown_;
    bool sliding_ = false;
    AXSink axSink_;
    std::map<ChangeToken, std::function<void()>> changeListeners_;
    ChangeToken lastChangeToken_ = 0;
    std::vector<SimStatusItem> statusItems_;
};

}  // namespace tamsel::sim
