#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRectF>

#include "app/shell/TaskManagerServicesSeam.h"
#include "core/Geometry.h"
#include "core/TaskbarEnums.h"
#include "platform/Appearance.h"
#include "platform/sim/Scenario.h"

class QWidget;

namespace tamsel {

class Program;

// The surfaces of the simulated screen staged as a user sees them: tamsel-shot takes their
// pictures, the surface check looks at their pixels.
namespace shot {

// What the main bar is doing when the picture is taken.
enum class Pose {
    still,
    autoHidden,     // slid off its edge, the pointer elsewhere
    keyboardFocus,  // focused for the keyboard, moved on past the first button and the active one
    buttonDrag,     // a running button dragged over the quick-launch strip
    windowList,     // Safari's window list, screen recording withdrawn while running: four windows, one minimized
    windowListLongTitle,  // the same with a title of 20,000 characters and one of stacked combining marks
    thumbnails,     // Finder's eight windows as six cards and two rows, one card kept private
    switcher,       // Option-Tab held, the second window selected, without screen recording
    switcherThumbnails,  // the same with the windows' images
    snapPreview,    // the front window dragged by its title to the main display's left edge
    windowMenu,     // the window menu of the front window, opened by a right click on its title bar
    searchBox,      // the search opened from the bar's box, "not" typed into the field over it
    searchField,    // the search opened from the bar's icon, "not" typed into the panel's own field
    startMenu,      // the Start menu opened from the bar's Start button
    startMenuSearch,  // the same with "cal" typed into its field
    startMenuAllApps,  // the same on its "All apps" page
    startMenuLetters,  // the windows10 Start menu with its letter grid
    quitPrompt,     // Quit after a Dock change: the alert offering to put the Dock back
    hiddenIcons,    // the tray's chevron clicked: the seven menu-bar items not pinned
    quickSettings,  // the quick-settings popup opened from the tray, with its battery row
    weather,        // the weather popup opened from the centred bar's weather button, its report and
                    // its attribution mark in
    calendar,       // the clock's calendar popup, opened on today
    workspaceSave,  // the alert that saves the windows as a workspace, its field holding "Workspace 1"
    restoreResult,  // the alert after a restore that placed 2 of 3 windows, Notes not found
    saveFailed,     // a workspace saved while Application Support refuses writes: the alert saying so
    taskbarMenu,    // the taskbar menu, opened by a right click on the clock
    startButtonMenu,  // the Start button's menu, opened by a right click on it
    appButtonMenu,  // Safari's button menu: its jump-list files, its cached Tasks and its windows
    appButtonMenuScrolled,  // Notes' button menu with sixty windows, taller than the display: scrolled
                            // down some way, an arrow at either end
    settingsGeneral,  // the settings window at its General page, centred on the main display
    settingsLoginError,  // the same after "Open Tamsel at login" failed: its file cannot be written
    settingsAlert,  // the same with the alert that tells of the failed save over the settings window
    settingsProfiles,  // its Profiles page: three profiles, the first in use and the fallback
    settingsProfileEditor,  // the same with the editor open on a profile with pins, a workspace and times
    settingsTaskbar,  // the settings window at the top of its Taskbar page
    settingsTaskbarEnd,  // the Taskbar page scrolled to its end: the weather on and failing, three pins
    settingsLayouts,  // the settings window at its Layouts page with two user layouts
    settingsLayoutsEditor,  // the same scrolled to the editor, open on a three-column layout
    settingsWorkspaces,  // the settings window at its Workspaces page: three workspaces, one being renamed
    settingsRules,  // its Window rules page: three rules and the message of an "Apply Now"
    settingsRuleEditor,  // the same with the editor open on a custom frame and a display not connected
    settingsStartMenu,  // the settings window at its Start menu page, with a group of two apps
    openPanel,      // the same with its group's "Add Apps…" pressed: the open panel over /Applications
    settingsTheme,    // the settings window at its Theme page
    settingsShortcuts,  // the settings window at its Shortcuts page
    settingsAdvanced,  // the settings window at its Advanced page
    statusMenu,     // the taskbar off: the status item in the menu bar clicked, its menu open
    onboardingTheme,       // a first start: the first-run window at its first step
    onboardingLayout,      // its second step, after Next
    onboardingDock,        // its third step
    onboardingPermission,  // its last step, accessibility not allowed
    whatsNew,       // the first launch of 0.1.8 after a version that stored nothing
};

// One picture: a look of the bar on the simulated screen. The themes are shown with the
// settings as they come; the edges with a bar on every display.
struct Shot {
    const char* file;
    // The surface the picture is of, the same for its pictures in other looks.
    const char* surface;
    TaskbarTheme theme;
    platform::ColorScheme scheme;
    TaskbarEdge edge;
    DisplayMode displays = DisplayMode::mainOnly;
    Pose pose = Pose::still;
    // The tray's CPU and memory meter on, with two samples taken.
    bool meter = false;
    // The Task Manager open on this tab, with two samples taken.
    std::optional<TaskManagerTab> taskManager = std::nullopt;
    bool taskbarShown = true;
};

// Every picture tamsel-shot writes, in the order it writes them.
const std::vector<Shot>& shots();

// Whether the pose's surface opens from something on screen: a part of the bar, or a click.
bool opensFromAnchor(Pose pose);

// Whether the picture is of the bar itself rather than of something over it or apart from it.
bool showsBar(const Shot& shot);

// A shot staged on a fresh simulated Mac: the program posed and the panels it shows standing
// at their frames, with the menu or alert that off screen was only noted built and placed where
// it opened. Frames are in the simulated screen's space, top-left origin.
class Staged {
public:
    ~Staged();
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    const Shot& shot() const { return shot_; }
    // False when the program could not be put into the pose.
    bool posed() const { return posed_; }
    Program& program() { return *program_; }

    // Every panel shown, bottom first: bars, popups, windows, the menu or the alert.
    const std::vector<QWidget*>& panels() const { return panels_; }
    // The panels of the bars among them.
    const std::vector<QWidget*>& bars() const { return bars_; }
    // The panels the picture is of: the main bar for a picture of the bar, else every panel
    // but the bars.
    std::vector<QWidget*> surfaces() const;
    // The frame of the main bar's band; none without a bar.
    std::optional<QRectF> mainBar() const { return mainBar_; }
    // What the surface opened from: a part of the bar, or the point of the click that opened a
    // menu (an empty rectangle there); none for a surface that opens from nothing on screen.
    std::optional<QRectF> anchor() const { return anchor_; }
    // The frames of the displays.
    std::vector<QRectF> displays() const;

    // The whole simulated screen with the panels, as `shootScreen` draws it; null unless posed.
    QImage picture() const;
    // Where the picture's top-left pixel stands on the simulated screen.
    QPoint pictureOrigin() const;
    // What the picture's crop frames, on the simulated screen: the surfaces with the anchor
    // and, for a window in its own frame, its title bar.
    QRect cropFrame() const;

private:
    friend std::unique_ptr<Staged> stage(const sim::Scenario& scenario, const Shot& shot);
    explicit Staged(const Shot& shot);

    Shot shot_;
    bool posed_ = false;
    std::unique_ptr<Program> program_;
    struct Shown;
    std::unique_ptr<Shown> shown_;
    std::vector<QWidget*> panels_;
    std::vector<QWidget*> bars_;
    std::optional<QRectF> mainBar_;
    std::optional<QRectF> anchor_;
};

// Stages the shot on a fresh simulated Mac of the scenario.
std::unique_ptr<Staged> stage(const sim::Scenario& scenario, const Shot& shot);

// The part of a picture that shows `frame` (a frame on the simulated screen; the picture's
// top-left pixel stands at `origin`) with `margin` points around it, at twice its size.
QImage crop(const QImage& picture, QPoint origin, QRect frame, int margin = 16);

// Lets Qt finish what the panels scheduled (layout, a frame animation) before they are grabbed.
void settle();

}  // namespace shot
}  // namespace tamsel
