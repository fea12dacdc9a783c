#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/BarFactory.h"
#include "app/shell/DockTypes.h"
#include "app/shell/InertNotice.h"
#include "core/PinnedApp.h"
#include "core/PowerAction.h"
#include "core/Signal.h"
#include "core/TaskbarEnums.h"
#include "core/WeatherPlace.h"

namespace tamsel {

// How the coordinator reaches the tray, its popups, the Dock and the menu bar. The inert
// stand-ins change nothing on the system and show nothing.

// The user's Dock and menu-bar choices and putting them back.
class DockControlSeam {
public:
    virtual ~DockControlSeam() = default;
    // Applies the desired Dock choice again at launch (or when the taskbar comes back on).
    virtual void dockReapplyAtLaunch() = 0;
    virtual void menuBarReapplyAtLaunch() = 0;
    virtual void dockFollowTaskbarEdge(TaskbarEdge edge) = 0;
    // Without `keepDesired` the desired choice is forgotten; a Dock state saved before the
    // first change is written back.
    virtual void dockRestore(bool keepDesired) = 0;
    virtual std::optional<DockChoice> dockCurrentChoice() const = 0;
    // The menu-bar hiding value saved before the first change.
    virtual std::optional<bool> menuBarReadOriginal() const = 0;
    virtual void menuBarWriteAutoHide(bool hidden) = 0;
    // Forgets the saved menu-bar value.
    virtual void menuBarForgetOriginal() = 0;
    // A Dock state is saved and the live Dock differs from it.
    virtual bool dockDiffersFromOriginal() const = 0;
    // A menu-bar value is saved and the live one differs from it.
    virtual bool menuBarDiffersFromOriginal() const = 0;
    // The applications pinned in the Dock, in Dock order.
    virtual std::vector<PinnedApp> dockPinnedApps() const = 0;

    // What the settings change at the user's request; each records the wish and saves what it
    // replaces once, as the Dock and menu-bar functions do.
    virtual void dockSetChoice(DockChoice) {}
    virtual void dockSetMinimizeEffect(MinimizeEffect) {}
    virtual DockManager::State dockRead() const { return {}; }
    // The Dock state stored under a defaults key; none when absent or unreadable.
    virtual std::optional<DockManager::State> defaultsDecodeDockState(const std::string&) const { return std::nullopt; }
    virtual void menuBarSetAutoHide(bool) {}
    // Without `keepDesired` the wish is forgotten; a saved value is written back and forgotten.
    virtual void menuBarRestore(bool) {}
};

// Sleep, lock, log out, restart and shut down, carried out as every power menu does.
class PowerActionsSeam {
public:
    virtual ~PowerActionsSeam() = default;
    virtual void perform(PowerAction action) = 0;
};

// Keeps top-edge bars clear of the revealed menu bar.
class MenuBarFollowerSeam {
public:
    virtual ~MenuBarFollowerSeam() = default;
    // The bars to keep clear.
    std::function<std::vector<TaskbarBarSeam*>()> bars;
    virtual void update(bool on) = 0;
    virtual bool isOn() const = 0;
};

// Other applications' menu-bar items.
class MenuBarExtrasSeam {
public:
    virtual ~MenuBarExtrasSeam() = default;
    virtual bool isRunning() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Presses the menu-bar item with that id.
    virtual void press(const std::string& id) = 0;
    // Whether an item with that id is listed now.
    virtual bool lists(const std::string&) const { return false; }
    // The name of the first listed item with that id.
    virtual std::optional<std::string> extraName(const std::string&) const { return std::nullopt; }
};

// A shared object that only needs starting: the Dock badges, the tray status.
class StartableSeam {
public:
    virtual ~StartableSeam() = default;
    virtual void start() = 0;
    // Ends what it keeps on the run loop.
    virtual void stop() {}
};

// The shared tray status: input source, volume, network and battery.
class TrayStatusSeam {
public:
    virtual ~TrayStatusSeam() = default;
    virtual void start() = 0;
    // Ends what it keeps on the run loop.
    virtual void stop() {}
    // Selects the next keyboard input source.
    virtual void cycleInputSource() = 0;
};

// Where the taskbar weather stands: off (also at first), fetching its first report, ready with
// the report of the last fetch, or failed with the message to show.
struct TaskbarWeatherStatus {
    enum class Kind { failed, off, loading, ready };
    Kind kind = Kind::off;
    std::string message;  // for `failed`

    static TaskbarWeatherStatus failed(std::string message) { return {Kind::failed, std::move(message)}; }
    friend bool operator==(const TaskbarWeatherStatus&, const TaskbarWeatherStatus&) = default;
};

class TaskbarWeatherSeam {
public:
    virtual ~TaskbarWeatherSeam() = default;
    // Starts the refresh timer and refreshes once.
    virtual void start() = 0;
    // Fetches a new report now (after a change of the weather settings).
    virtual void fetch() = 0;
    // Ends the refresh timer.
    virtual void stop() {}
    virtual TaskbarWeatherStatus status() const { return {}; }
    // Calls `observer` after each change of the status until the connection goes.
    virtual Signal<>::ScopedConnection observeStatus(std::function<void()>) { return {}; }
    // The place a typed city name stands for, or none; answered later, on the main loop.
    virtual void findPlace(const std::string&, std::function<void(std::optional<WeatherPlace>)> completion) {
        completion(std::nullopt);
    }

    // The settings' city searches, numbered: only the latest one started applies its answer.
    // Kept with the weather, as a settings page is built anew on every visit while a search
    // it started goes on.
    struct CitySearches {
        uint64_t latest = 0;
    };
    std::shared_ptr<CitySearches> citySearches = std::make_shared<CitySearches>();
};

// A popup of the tray: the calendar, quick settings, weather and hidden icons.
class TrayPopupSeam {
public:
    virtual ~TrayPopupSeam() = default;
    // The weather popup's settings link.
    std::function<void()> onSettings;
    // The quick-settings popup's audio button.
    std::function<void()> onAudio;
    // The hidden-icons popup's choice of an entry: a companion application to open, else a
    // menu-bar item to press.
    std::function<void(const std::string& id, bool isApplication)> onSelect;
    // The hidden-icons popup's right-click menu for an entry.
    std::function<std::optional<platform::Menu>(const std::string& id)> menuForEntry;
    virtual bool isVisible() const = 0;
    // Shows the popup against the bar.
    virtual void show(TaskbarBarSeam& bar) = 0;
    // Shows or hides it; the quick-settings popup ignores a toggle within 0.25 s of hiding.
    virtual void toggle(TaskbarBarSeam& bar) = 0;
    // Orders the popup out (recording when, where the popup keeps it).
    virtual void close() = 0;
};

// Puts the Dock back keeping the desired choice, and writes back the menu bar's hiding saved
// before the first change.
inline void putDockAndMenuBarBack(DockControlSeam& dock, DiagnosticsCenter& diagnostics) {
    dock.dockRestore(true);
    if (auto original = dock.menuBarReadOriginal()) {
        dock.menuBarWriteAutoHide(*original);
        dock.menuBarForgetOriginal();
        diagnostics.info("menu bar restored");
    }
}

class InertMenuBarFollower : public MenuBarFollowerSeam {
public:
    explicit InertMenuBarFollower(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "menu bar follower") {}
    void update(bool on) override {
        on_ = on;
        if (on) notice_();
    }
    // Whether it was asked to follow; it does not.
    bool isOn() const override { return on_; }

private:
    InertNotice notice_;
    bool on_ = false;
};

class InertMenuBarExtras : public MenuBarExtrasSeam {
public:
    explicit InertMenuBarExtras(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "menu bar items") {}
    bool isRunning() const override { return false; }
    void start() override { notice_(); }
    void stop() override {}
    void press(const std::string&) override { notice_(); }

private:
    InertNotice notice_;
};

class InertStartable : public StartableSeam {
public:
    InertStartable(DiagnosticsCenter& diagnostics, std::string service) : notice_(diagnostics, std::move(service)) {}
    void start() override { notice_(); }

private:
    InertNotice notice_;
};

class InertTrayPopup : public TrayPopupSeam {
public:
    bool isVisible() const override { return false; }
    void show(TaskbarBarSeam&) override {}
    void toggle(TaskbarBarSeam&) override {}
    void close() override {}
};

}  // namespace tamsel
