#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "app/shell/DockTypes.h"
#include "core/Signal.h"
#include "core/TaskbarEnums.h"
#include "platform/Platform.h"

namespace tamsel {

class AccessibilityPermissionSeam;
class DiagnosticsCenter;
class DockControlSeam;
class SettingsStore;
struct TaskbarSettings;

// The first-run wizard: the look of the taskbar (or none), its place and buttons, the Dock,
// and the accessibility permission. Each step writes its choices through the shared services
// as it goes; "Done" ends the first run. This is what the window draws and what its controls
// do; the view state lives as long as the window's view. Main thread.
class OnboardingView {
public:
    enum class Step { theme = 0, layout = 1, dock = 2, permission = 3 };
    static constexpr long stepCount = 4;

    struct Services {
        platform::Platform platform;
        DiagnosticsCenter& diagnostics;
        SettingsStore& store;
        AccessibilityPermissionSeam& permission;
        DockControlSeam& dock;
        // Marks the first run done and closes the wizard.
        std::function<void()> finishOnboarding;
    };

    // Starts at the permission step when asked, else at the theme step.
    OnboardingView(Services services, bool atPermissionStep);

    Step step = Step::theme;
    TaskbarTheme theme = TaskbarTheme::windows11;
    DockChoice dockChoice = DockChoice::autoHideLeft;
    bool openAtLogin = true;
    // "Mac as it is": no taskbar.
    bool noTaskbar = false;

    void next();
    void back();
    // A theme tile writes only the theme, at once.
    void chooseTheme(TaskbarTheme chosen);
    void chooseNoTaskbar();
    void requestAccessibility();
    void setOpenAtLogin(bool on);
    // Remembered only; "Next" applies it.
    void chooseDock(DockChoice choice);
    // The layout page writes the settings at once.
    void setEdge(TaskbarEdge edge);
    void setGrouping(GroupingMode grouping);
    void setShowLabels(bool on);
    void setAutoHide(bool on);

    // What the window draws.
    struct Tile {
        std::optional<TaskbarTheme> theme;  // none: "Mac as it is"
        std::string symbol;
        std::string title;
        std::string subtitle;
        bool selected = false;
    };
    std::string stepCounter() const;
    bool showsBack() const { return step != Step::theme; }
    std::string nextTitle() const;
    std::vector<Tile> tiles() const;
    // The edge and grouping pickers: their options and the one the settings hold.
    std::vector<PickerOption> edgeOptions() const;
    size_t selectedEdge() const;
    std::vector<PickerOption> groupingOptions() const;
    size_t selectedGrouping() const;
    std::vector<PickerOption> dockOptions() const;
    size_t selectedDock() const;
    bool showLabels() const;
    bool autoHide() const;
    bool isTrusted() const;

    // Fires after an action, when the permission changed and when a setting the pages show
    // changed; not for the store's other values (the recent applications change with every
    // application coming to the front).
    Signal<> changed;

private:
    // The stored settings the pages draw.
    struct Shown {
        TaskbarEdge edge;
        GroupingMode grouping;
        bool showLabels;
        bool autoHide;
        bool operator==(const Shown&) const = default;
    };
    static Shown shownOf(const TaskbarSettings& settings);
    void storePublished();
    void go(Step to);
    // Writes the settings; the caller tells `changed`.
    void write(TaskbarSettings settings);
    // Changes the stored settings through `change` and tells `changed`.
    void changeSettings(const std::function<void(TaskbarSettings&)>& change);
    void registerLoginItemIfAsked();

    Services services_;
    Shown shown_{};
    Signal<bool>::ScopedConnection trustObserver_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
