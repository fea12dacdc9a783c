#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/AppCoordinator.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/factory/ServiceFactory.h"
#include "platform/Events.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// What the stand-ins of a coordinator test were asked to do, as "service call" lines.
struct Calls {
    std::vector<std::string> log;
    void operator()(std::string line) { log.push_back(std::move(line)); }
    // Counts whole lines that are equal, not prefixes: "refresh 50" does not count "refresh 501".
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    void clear() { log.clear(); }
};

struct FakePermission : AccessibilityPermissionSeam {
    bool trusted = true;
    bool polling = false;
    bool isTrusted() const override { return trusted; }
    void startPolling() override { polling = true; }
    void stopPolling() override { polling = false; }
    // Stores the value before calling back, so a listener that asks `isTrusted` sees the new
    // answer. The callback fires even when the value is unchanged; setting `trusted` directly
    // changes the answer silently.
    void change(bool value) {
        trusted = value;
        if (onChange) onChange(value);
    }
};

struct FakeRegistry : WindowRegistrySeam {
    explicit FakeRegistry(Calls& calls) : calls(calls) {}
    Calls& calls;
    bool running = false;
    // Starts as true, so a test about the time before the first load has to clear it. Neither
    // `start` nor `stop` touches it or the windows.
    bool loaded = true;
    std::map<int32_t, std::vector<LiveWindow>> byPID;
    void start(const std::vector<int32_t>&) override {
        running = true;
        calls("registry start");
    }
    void stop() override {
        running = false;
        calls("registry stop");
    }
    bool isRunning() const override { return running; }
    bool hasLoaded() const override { return loaded; }
    void track(const std::vector<int32_t>&) override {}
    // Logs one line per process and reads nothing: {501, 502} gives "refresh 501" and then
    // "refresh 502". A test changes `byPID` itself.
    void scheduleRefresh(const std::vector<int32_t>& pids) override {
        for (int32_t pid : pids) calls("refresh " + std::to_string(pid));
    }
    const std::map<int32_t, std::vector<LiveWindow>>& windowsByPID() const override { return byPID; }
    // `at` throws for an unknown process or index instead of adding an empty entry. The view is
    // copied into a string of its own, since the caller's text may not last.
    void setDisplayID(int32_t pid, size_t index, std::optional<std::string_view> displayID) override {
        byPID.at(pid).at(index).record.displayID = displayID ? std::optional<std::string>(*displayID) : std::nullopt;
    }
    std::map<int32_t, int> timeoutCounts;
    const std::map<int32_t, int>& timeouts() const override { return timeoutCounts; }

    // A window of the process; its id is "<pid>:<n>".
    LiveWindow& add(int32_t pid, std::optional<Rect> frame = Rect{100, 100, 400, 300}) {
        // Creates the process's list on first use, so a test need not register the process
        // beforehand.
        auto& list = byPID[pid];
        LiveWindow window;
        // Numbers from the current list size: the first window of 501 is "501:1", the next
        // "501:2". Ids stay unique as long as no window is taken out of the list.
        window.record.id = std::to_string(pid) + ":" + std::to_string(list.size() + 1);
        window.record.processID = pid;
        window.record.title = "Window " + window.record.id;
        window.record.frame = frame;
        window.record.isActionable = true;
        // Taken before the window is appended, so it equals the window's index: 0 for the first, 1
        // for the second.
        window.zOrder = static_cast<int>(list.size());
        list.push_back(window);
        // The reference is good only until the next `add` for the same process, which may move the
        // vector's elements.
        return list.back();
    }
};

struct FakeActions : WindowActionsSeam {
    explicit FakeActions(Calls& calls) : calls(calls) {}
    Calls& calls;
    // Reports success for every id, known or not; the registry's windows are not changed.
    bool activate(const std::string& id) override {
        calls("activate window " + id);
        return true;
    }
    void minimize(const std::string& id) override { calls("minimize window " + id); }
    // Writes the whole batch as one line, such as "minimize windows 501:1 501:2", so it can be
    // told from single calls, which say "minimize window". An empty batch still logs the bare
    // prefix.
    void minimize(const std::vector<std::string>& ids) override {
        std::string line = "minimize windows";
        for (const auto& id : ids) line += " " + id;
        calls(line);
    }
    // Coordinates are cut to whole numbers toward zero, giving lines such as "set frame 501:1
    // 100,100 400x300"; a fraction in the frame does not show up in the log.
    bool setFrame(const std::string& id, const Rect& frame) override {
        calls("set frame " + id + " " + std::to_string(int(frame.minX())) + "," + std::to_string(int(frame.minY())) + " " +
              std::to_string(int(frame.width())) + "x" + std::to_string(int(frame.height())));
        return true;
    }
    void close(const std::string& id) override { calls("close window " + id); }
    void activateApp(int32_t pid) override { calls("activate app " + std::to_string(pid)); }
    // A missing bundle id is logged as "?", and the second argument is left out of the line
    // altogether.
    void launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>&, bool newInstance) override {
        calls("launch " + bundleID.value_or("?") + (newInstance ? " new instance" : ""));
    }
    // Leaves `running` as it is, so a process in that set still counts as running afterwards until
    // the test removes it.
    bool forceQuit(int32_t pid) override {
        calls("force quit " + std::to_string(pid));
        return true;
    }
    bool isRunning(int32_t pid) const override { return running.count(pid) > 0; }
    // Filled by the test alone; empty at first, so `isRunning` says no for every process.
    std::set<int32_t> running;
};

struct FakeFitter : WindowFitterSeam {
    explicit FakeFitter(Calls& calls) : calls(calls) {}
    Calls& calls;
    bool enabled = false;
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override { enabled = on; }
    void reset() override { calls("fitter reset"); }
    // The delay comes in seconds and is logged in whole milliseconds, so 0.25 becomes "after 250
    // ms"; any rest below a millisecond is cut off. Nothing is scheduled.
    void schedule(const std::string& id, const platform::AXUIElement&, double delay) override {
        calls("fit " + id + " after " + std::to_string(static_cast<int>(delay * 1000)) + " ms");
    }
};

struct FakeDock : DockControlSeam {
    explicit FakeDock(Calls& calls) : calls(calls) {}
    Calls& calls;
    std::optional<DockChoice> choice;
    std::optional<bool> menuBarOriginal;
    void dockReapplyAtLaunch() override { calls("dock reapply"); }
    void menuBarReapplyAtLaunch() override { calls("menu bar reapply"); }
    void dockFollowTaskbarEdge(TaskbarEdge) override { calls("dock follows edge"); }
    // The flag is visible only in the wording of the line; `choice` keeps its value in both cases.
    void dockRestore(bool keep) override { calls(keep ? "dock restore keeping choice" : "dock restore forgetting choice"); }
    std::optional<DockChoice> dockCurrentChoice() const override { return choice; }
    std::optional<bool> menuBarReadOriginal() const override { return menuBarOriginal; }
    // Only logs. The stored original and the two "differs" answers stay as the test set them, so a
    // test about restoring has to set those itself.
    void menuBarWriteAutoHide(bool hidden) override { calls(hidden ? "menu bar hidden" : "menu bar shown"); }
    // Makes no log line; check `menuBarOriginal` to see that it was called.
    void menuBarForgetOriginal() override { menuBarOriginal.reset(); }
    bool dockDiffersFromOriginal() const override { return dockChanged; }
    bool menuBarDiffersFromOriginal() const override { return menuBarChanged; }
    std::vector<PinnedApp> dockPinnedApps() const override { return {}; }
    bool dockChanged = false;
    bool menuBarChanged = false;
};

struct FakeHotkeys : HotkeyCenterSeam {
    explicit FakeHotkeys(Calls& calls) : calls(calls) {}
    Calls& calls;
    std::set<HotkeyAction> registered;
    // Replaces the whole set, as a new registration does not add to the old one. The line carries
    // just the number, so three actions give "hotkeys register 3"; look in `registered` for which
    // ones.
    void registerAll(const std::set<HotkeyAction>& actions) override {
        registered = actions;
        calls("hotkeys register " + std::to_string(actions.size()));
    }
    void unregisterAll() override {
        registered.clear();
        calls("hotkeys unregister");
    }
};

// A flag-keeping stand-in that also counts its restarts.
template <class Seam>
struct CountingRestarts : Seam {
    explicit CountingRestarts(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    Calls& calls;
    std::string name;
};

struct FakeSwitcher : CountingRestarts<WindowSwitcherSeam> {
    using CountingRestarts::CountingRestarts;
    void start() override { calls(name + " start"); }
};
struct FakeEdgeSnap : CountingRestarts<EdgeSnapWatcherSeam> {
    using CountingRestarts::CountingRestarts;
    void restart() override { calls(name + " restart"); }
};
struct FakeTitleBarMenu : CountingRestarts<TitleBarMenuWatcherSeam> {
    using CountingRestarts::CountingRestarts;
    // Compares the flag before the change with the current one and logs only a real switch: was
    // false and now enabled gives "title bar menu tap on", while equal values give no line.
    void start(bool was) override {
        if (was != isEnabled) calls(name + (isEnabled ? " tap on" : " tap off"));
    }
};
struct FakeStartKey : CountingRestarts<StartKeyMonitorSeam> {
    using CountingRestarts::CountingRestarts;
    void restart() override { calls(name + " restart"); }
};

struct FakeSwitch {
    bool on = false;
};
struct FakeExtras : MenuBarExtrasSeam, FakeSwitch {
    bool isRunning() const override { return on; }
    void start() override { on = true; }
    void stop() override { on = false; }
    std::vector<std::string> pressed;
    void press(const std::string& id) override { pressed.push_back(id); }
    // Holds the ids that `lists` confirms. It does not limit `press`, which records any id.
    std::set<std::string> listed;
    bool lists(const std::string& id) const override { return listed.count(id) > 0; }
};
struct FakeMeter : ResourceMeterSeam, FakeSwitch {
    std::optional<double> cpuValue, memoryValue;
    bool isActive() const override { return on; }
    void setActive(bool active) override { on = active; }
    std::optional<double> cpu() const override { return cpuValue; }
    std::optional<double> memory() const override { return memoryValue; }
};
struct FakeQuickLook : QuickLookPanelSeam {
    std::optional<QuickLookPanel> panel;
    // Counts every query, so a test can tell whether the panel was looked at, even when the answer
    // was empty.
    int reads = 0;
    std::optional<QuickLookPanel> current() override {
        ++reads;
        return panel;
    }
};
struct FakeStatusItem : StatusItemControllerSeam, FakeSwitch {
    std::optional<std::string> shownText;
    bool isVisible() const override { return on; }
    void setVisible(bool visible) override { on = visible; }
    // Returns a reference to the member, so a caller that holds on to it sees later changes by
    // `setText`.
    const std::optional<std::string>& text() const override { return shownText; }
    void setText(std::optional<std::string> text) override { shownText = std::move(text); }
};
struct FakeTaskManager : TaskManagerControllerSeam {
    explicit FakeTaskManager(Calls& calls) : calls(calls) {}
    Calls& calls;
    void show(std::optional<TaskManagerTab> tab) override {
        // Indexed by the enum's value, so the names must stay in the order of `TaskManagerTab`,
        // and a new tab needs a name here. Without a tab the line is just "task manager shown".
        static const char* names[] = {"apps", "processes", "performance"};
        calls(std::string("task manager shown") + (tab ? std::string(" on ") + names[static_cast<int>(*tab)] : ""));
    }
};
struct FakeFollower : MenuBarFollowerSeam, FakeSwitch {
    void update(bool value) override { on = value; }
    bool isOn() const override { return on; }
};

struct FakeAdjuster : WindowAdjusterSeam {
    explicit FakeAdjuster(Calls& calls) : calls(calls) {}
    Calls& calls;
    bool adjusting = false;
    bool isAdjusting() const override { return adjusting; }
    // Makes no log line; only `adjusting` tells that an adjustment has begun.
    void begin(const platform::AXUIElement&, Mode) override { adjusting = true; }
    // Each flag adds its own words: both true gives "adjuster end committed tap stopped", both
    // false gives "adjuster end". It logs even when no adjustment was running.
    void end(bool commit, bool stopTap) override {
        adjusting = false;
        calls(std::string("adjuster end") + (commit ? " committed" : "") + (stopTap ? " tap stopped" : ""));
    }
};

struct FakePopup : TrayPopupSeam {
    FakePopup(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    Calls& calls;
    std::string name;
    bool visible = true;
    bool isVisible() const override { return visible; }
    void show(TaskbarBarSeam&) override {
        visible = true;
        calls(name + " shown");
    }
    // The line is the same in both directions, so a test that cares which way it went reads
    // `visible`.
    void toggle(TaskbarBarSeam&) override {
        visible = !visible;
        calls(name + " toggled");
    }
    // Logs on every call, whether or not the popup was visible, so repeated closes show up in the
    // log.
    void close() override {
        visible = false;
        calls(name + " closed");
    }
};

// A bar that keeps what it is given; its frame is the display's bottom band. It hides itself
// when told to, or while auto-hide is on when it follows a store's setting.
struct FakeBar : TaskbarBarSeam {
    FakeBar(Calls& calls, DisplayInfo display, bool isMain) : calls(calls), info(std::move(display)), main(isMain) {}
    Calls& calls;
    DisplayInfo info;
    bool main = false;
    bool hides = false;
    // Borrowed from the coordinator's store and null unless `FakeBars` sets it; the store must
    // outlive the bar.
    const SettingsStore* followsAutoHide = nullptr;
    bool front = false;
    bool hiddenForFullScreen = false;
    bool onActiveSpace = true;
    std::optional<std::string> dragging;
    std::optional<double> startWidth, trayWidth;
    std::vector<TaskbarItem> shown, overflowed;
    // The width reported until the first `publish` replaces it.
    double labeled = 168;
    std::map<std::string, Rect> frames;  // screen frames by item id

    const DisplayInfo& display() const override { return info; }
    // Takes over the new display's id too, so later "bar front", "bar out" and "buttons" lines
    // carry that id and not the one from "bar made".
    void update(const DisplayInfo& display, bool isMain) override {
        info = display;
        main = isMain;
    }
    void orderFront() override {
        front = true;
        calls("bar front " + info.area.id);
    }
    void orderOut() override {
        front = false;
        calls("bar out " + info.area.id);
    }
    void startAutoHide() override {}
    void stopAutoHide() override {}
    void applyFrame(bool) override {}
    void applyMenuBarOffset(double) override {}
    bool isHiddenForFullScreen() const override { return hiddenForFullScreen; }
    void setHiddenForFullScreen(bool hidden) override { hiddenForFullScreen = hidden; }
    bool isOnActiveSpace() const override { return onActiveSpace; }
    // Either source is enough: `hides` set by the test, or the setting of the followed store. The
    // setting is read on each call, so a change takes effect without telling the bar.
    bool autoHides() const override { return hides || (followsAutoHide && followsAutoHide->settings().autoHide); }
    // Takes its left edge and width from the display, with y at 0 and a height of 48; a display
    // 1440 wide starting at x 0 gives a bar from (0, 0) to (1440, 48).
    Rect barFrame() const override {
        const Rect& f = info.area.frame;
        return {f.minX(), 0, f.width(), 48};
    }
    Rect panelFrame() const override { return barFrame(); }
    // Looks up by the target's id alone, not its kind. An id without an entry gives no frame,
    // which stands for a button that has not been laid out yet.
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        if (auto it = frames.find(target.id); it != frames.end()) return it->second;
        return std::nullopt;
    }
    bool isMainBar() const override { return main; }
    std::optional<std::string> draggingID() const override { return dragging; }
    std::optional<double> measuredStartWidth() const override { return startWidth; }
    std::optional<double> measuredTrayWidth() const override { return trayWidth; }
    const std::vector<TaskbarItem>& items() const override { return shown; }
    const std::vector<TaskbarItem>& overflow() const override { return overflowed; }
    double labeledWidth() const override { return labeled; }
    // Searches the shown buttons before the overflowed ones and returns a copy, so changing the
    // result does not change the bar. An id in neither list gives no item.
    std::optional<TaskbarItem> item(const std::string& id) const override {
        for (const auto* list : {&shown, &overflowed})
            for (const TaskbarItem& i : *list)
                if (i.id == id) return i;
        return std::nullopt;
    }
    // Replaces both lists and the width together, including anything a test wrote into them by
    // hand. Only the display id is logged; the buttons themselves are read from the bar.
    void publish(TaskbarFit fit) override {
        shown = fit.shown;
        overflowed = fit.overflow;
        labeled = fit.labeledWidth;
        calls("buttons " + info.area.id);
    }
};

struct FakeBars : BarFactory {
    // Keeps a reference to the flag, so a test may still set it after this factory was made. The
    // caller must pass a variable that lives on, not a temporary.
    FakeBars(Calls& calls, const bool& followAutoHide) : calls(calls), followAutoHide(followAutoHide) {}
    Calls& calls;
    const bool& followAutoHide;
    std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayInfo& display, bool isMain, SettingsStore& store,
                                            TaskbarBarOwner&) override {
        calls("bar made " + display.area.id);
        auto bar = std::make_unique<FakeBar>(calls, display, isMain);
        // The flag is looked at once per bar: switching it later affects bars made from then on,
        // not existing ones.
        if (followAutoHide) bar->followsAutoHide = &store;
        return bar;
    }
    void startClock() override { calls("clock start"); }
};

struct FakeWindowList : WindowListControllerSeam {
    explicit FakeWindowList(Calls& calls) : calls(calls) {}
    Calls& calls;
    WindowListModel content;
    std::optional<TaskbarItem> shown;
    WindowListModel& model() override { return content; }
    std::optional<std::string> visibleItemID() const override {
        return shown ? std::optional<std::string>(shown->id) : std::nullopt;
    }
    void hover(const TaskbarItem& item, TaskbarBarSeam&, const Rect&) override { calls("window list hover " + item.id); }
    void cancelPendingShow() override { calls("window list show cancelled"); }
    // The item is in place before `prepare` runs, so the hook can read it from the model, and the
    // "shown" line is written last, after any lines the hook causes.
    void show(const TaskbarItem& item, TaskbarBarSeam&, bool clickMode, const Rect&) override {
        shown = item;
        content.item = item;
        if (prepare) prepare(item);
        calls(std::string("window list shown ") + item.id + (clickMode ? " in click mode" : ""));
    }
    void place() override { calls("window list placed"); }
    // Does nothing while no list is open. A missing item or one with another id closes the list
    // and logs it; the same id silently takes over the newer item, while `content.item` keeps the
    // one given to `show`.
    void refresh(const std::optional<TaskbarItem>& item) override {
        if (!shown) return;
        if (!item || item->id != shown->id) {
            shown.reset();
            calls("window list hidden");
        } else {
            shown = item;
        }
    }
    // Logs only when a list was open, so "window list hidden" always marks a real change.
    void hide() override {
        if (shown) calls("window list hidden");
        shown.reset();
    }
};

struct FakeStartMenu : StartMenuControllerSeam {
    FakeStartMenu(Calls& calls, platform::Clock& clock) : calls(calls), clock(clock) {}
    Calls& calls;
    platform::Clock& clock;
    StartMenuModelSeam hooks;
    bool visible = false;
    // Uptime at the last `hide` that closed a visible menu; empty until then, and not cleared by
    // `show`.
    std::optional<double> hidden;
    StartMenuModelSeam& model() override { return hooks; }
    bool isVisible() const override { return visible; }
    std::optional<double> hiddenAt() const override { return hidden; }
    // A call while the menu is already hidden returns early, so it neither logs nor moves the time
    // stamp forward.
    void hide() override {
        if (!visible) return;
        visible = false;
        hidden = clock.uptime();
        calls("start menu hidden");
    }
    void show(TaskbarBarSeam&) override {
        visible = true;
        calls("start menu shown");
    }
    // Flips the state without a log line and without setting the hidden time, unlike `show` and
    // `hide`; check `visible` after it.
    void toggle() override { visible = !visible; }
};

struct FakeSearch : SearchControllerSeam {
    explicit FakeSearch(Calls& calls) : calls(calls) {}
    Calls& calls;
    bool visible = false;
    bool isVisible() const override { return visible; }
    std::optional<double> hiddenAt() const override { return std::nullopt; }
    void hide() override {
        if (visible) calls("search hidden");
        visible = false;
    }
    void show(TaskbarBarSeam&, const std::string&) override {
        visible = true;
        calls("search shown");
    }
};

// A bar owner that ignores what bars report.
struct QuietOwner : TaskbarBarOwner {
    std::optional<platform::MenuAppearance> menuAppearance() const override { return std::nullopt; }
    void activate(TaskbarBarSeam&, const HitTarget&, uint64_t) override {}
    void openNewWindow(const TaskbarItem&) override {}
    void closePopups() override {}
    // Always reports no popup, whatever the test has opened elsewhere.
    bool isAnyPopupVisible() override { return false; }
    void hideWindowList() override {}
    void scheduleRebuild() override {}
    void pinDraggedButton(TaskbarBarSeam&, const std::string&, int) override {}
    void commitButtonDrag(const std::string&, const std::vector<TaskbarItem>&) override {}
    void taskbarDraggedToEdge(TaskbarEdge) override {}
    void dragHoverActivate(TaskbarBarSeam&, const std::string&) override {}
    void openDroppedFiles(TaskbarBarSeam&, const std::vector<std::string>&, const std::string&) override {}
    void pinDroppedApps(const std::vector<std::string>&, int) override {}
};

// Hands the coordinator recording stand-ins and keeps pointers to them.
struct RecordingFactory : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    Calls calls;
    FakePermission* permission = nullptr;
    FakeRegistry* registry = nullptr;
    FakeDock* dock = nullptr;
    FakeHotkeys* hotkeys = nullptr;
    FakeSwitcher* switcher = nullptr;
    FakeEdgeSnap* edgeSnap = nullptr;
    FakeTitleBarMenu* titleBarMenu = nullptr;
    FakeStartKey* startKey = nullptr;
    FakeExtras* extras = nullptr;
    FakeMeter* meter = nullptr;
    FakeQuickLook* quickLook = nullptr;
    FakeWindowList* windowList = nullptr;
    FakeStartMenu* startMenu = nullptr;
    FakeSearch* search = nullptr;
    FakeActions* actions = nullptr;
    FakeStatusItem* statusItem = nullptr;
    FakeFollower* follower = nullptr;
    FakeAdjuster* adjuster = nullptr;
    std::map<Popup, FakePopup*> popups;

    template <class T, class... A>
    std::unique_ptr<T> keep(T*& slot, A&&... args) {
        // The raw pointer is taken before ownership moves to the caller. A second call for the
        // same slot makes it point to the newer object, and the slot is not reset when the owner
        // deletes the object.
        auto made = std::make_unique<T>(std::forward<A>(args)...);
        slot = made.get();
        return made;
    }

    std::unique_ptr<AccessibilityPermissionSeam> makePermission() override { return keep(permission); }
    std::unique_ptr<WindowRegistrySeam> makeWindowRegistry() override { return keep(registry, calls); }
    // No pointer is kept to the fitter, so a test sees it only through its log lines.
    std::unique_ptr<WindowFitterSeam> makeWindowFitter() override { return std::make_unique<FakeFitter>(calls); }
    std::unique_ptr<DockControlSeam> makeDockControl(SettingsStore&) override { return keep(dock, calls); }
    std::unique_ptr<HotkeyCenterSeam> makeHotkeyCenter() override { return keep(hotkeys, calls); }
    std::unique_ptr<WindowSwitcherSeam> makeWindowSwitcher(SettingsStore&) override { return keep(switcher, calls, "switcher"); }
    std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher() override { return keep(edgeSnap, calls, "edge snap"); }
    std::unique_ptr<TitleBarMenuWatcherSeam> makeTitleBarMenuWatcher() override {
        return keep(titleBarMenu, calls, "title bar menu");
    }
    std::unique_ptr<StartKeyMonitorSeam> makeStartKeyMonitor() override { return keep(startKey, calls, "start key"); }
    std::unique_ptr<MenuBarExtrasSeam> makeMenuBarExtras(const ScreenCaptureAccess&) override { return keep(extras); }
    std::unique_ptr<ResourceMeterSeam> makeResourceMeter() override { return keep(meter); }
    std::unique_ptr<QuickLookPanelSeam> makeQuickLookPanel() override { return keep(quickLook); }
    std::unique_ptr<WindowListControllerSeam> makeWindowList(SettingsStore&) override { return keep(windowList, calls); }
    std::unique_ptr<StartMenuControllerSeam> makeStartMenu(SettingsStore&, SearchModelSeam&, MemoryTrim&) override {
        // Shares the simulated platform's clock, so advancing the test loop can move time past the
        // hidden time that the menu records.
        return keep(startMenu, calls, *platform.clock);
    }
    std::unique_ptr<SearchControllerSeam> makeSearch(SettingsStore&, SearchModelSeam&) override {
        return keep(search, calls);
    }
    std::unique_ptr<WindowActionsSeam> makeWindowActions(std::function<void(const std::string&)>) override {
        return keep(actions, calls);
    }
    std::unique_ptr<StatusItemControllerSeam> makeStatusItem() override { return keep(statusItem); }
    FakeTaskManager* taskManager = nullptr;
    std::unique_ptr<TaskManagerControllerSeam> makeTaskManager(SettingsStore&, MemoryTrim&) override {
        return keep(taskManager, calls);
    }
    std::unique_ptr<MenuBarFollowerSeam> makeMenuBarFollower() override { return keep(follower); }
    std::unique_ptr<WindowAdjusterSeam> makeWindowAdjuster() override { return keep(adjuster, calls); }
    std::unique_ptr<TrayPopupSeam> makePopup(Popup popup, SettingsStore&) override {
        // Indexed by the enum's value, so the order has to match `Popup`; these names also begin
        // the popup's log lines.
        static const char* names[] = {"calendar", "quick settings", "weather popup", "hidden icons"};
        // `keep` is not used here because one method makes all the popups, and each goes under its
        // own key in the map.
        auto made = std::make_unique<FakePopup>(calls, names[static_cast<int>(popup)]);
        popups[popup] = made.get();
        return made;
    }
    // The bars hide themselves while auto-hide is on, as they will once they can.
    bool barsFollowAutoHide = false;
    std::unique_ptr<BarFactory> makeBarFactory() override {
        // Passes the member itself, since `FakeBars` holds a reference to it; a local copy would
        // be gone after the return.
        return std::make_unique<FakeBars>(calls, barsFollowAutoHide);
    }
    // Popups start visible so that closing them shows; a test sets what it needs.
    FakePopup& popup(Popup which) { return *popups.at(which); }

    // Stand-ins that only need counting.
    struct Updates : UpdateCheckerSeam {
        Calls& calls;
        explicit Updates(Calls& c) : calls(c) {}
        void checkIfDue() override { calls("update check"); }
        bool autoCheck() const override { return true; }
        void setAutoCheck(bool) override {}
        void check(bool manual) override { calls(manual ? "manual update check" : "automatic update check"); }
    };
    struct WhatsNew : WhatsNewControllerSeam {
        Calls& calls;
        explicit WhatsNew(Calls& c) : calls(c) {}
        // Both arguments end up in the line: a completed setup gives "what's new", the version and
        // "completed", otherwise the line ends in "first run".
        void showIfNeeded(const std::string& version, bool completed) override {
            calls("what's new " + version + (completed ? " completed" : " first run"));
        }
    };
    struct Onboarding : OnboardingWindowSeam {
        Calls& calls;
        bool shown = false;
        explicit Onboarding(Calls& c) : calls(c) {}
        void open(const std::string&, Step step, AppCoordinator*) override {
            shown = true;
            // Only the theme step has wording of its own; every other step is logged as the
            // permission step.
            calls(step == Step::theme ? "onboarding at theme" : "onboarding at permission");
        }
        void close() override {
            shown = false;
            calls("onboarding closed");
        }
        bool isOpen() const override { return shown; }
    };
    struct Previews : PreviewServiceSeam {
        Calls& calls;
        explicit Previews(Calls& c) : calls(c) {}
        // Requests waiting for their answer, in order.
        std::vector<std::function<void(PreviewService::Images)>> waiting;
        std::set<std::string> kept;
        void thumbnails(const std::vector<WindowRecord>& records,
                        std::function<void(PreviewService::Images)> completion) override {
            // All requested ids go on one line, such as "thumbnails 501:1 501:2"; an empty request
            // logs the bare word and still queues its completion.
            std::string line = "thumbnails";
            for (const WindowRecord& r : records) line += " " + r.id;
            calls(line);
            waiting.push_back(std::move(completion));
        }
        void refreshThumbnail(const WindowRecord& record) override { calls("capture " + record.id); }
        // Remembers only the ids of the latest call and makes no log line.
        void prune(const std::set<std::string>& ids) override { kept = ids; }
        // Images stored so far.
        uint64_t stored = 0;
        uint64_t storedImages() const override { return stored; }
        void clearCaches() override { calls("previews cleared"); }
    };
    struct FullScreen : FullScreenWatcherSeam {
        Calls& calls;
        explicit FullScreen(Calls& c) : calls(c) {}
        std::set<std::string> covered;
        std::set<std::string> coveredDisplayIDs() const override { return covered; }
        // Covers exactly these displays and says so.
        void cover(std::set<std::string> ids) {
            // The set is replaced before the callback, so a listener that reads
            // `coveredDisplayIDs` gets the new one. An empty set uncovers everything, and the
            // callback fires even if nothing changed.
            covered = std::move(ids);
            if (onChange) onChange();
        }
        void start() override { calls("full screen start"); }
        void stop() override { calls("full screen stop"); }
        void evaluate() override { calls("full screen evaluate"); }
    };
    struct Weather : TaskbarWeatherSeam {
        Calls& calls;
        explicit Weather(Calls& c) : calls(c) {}
        void start() override {}
        void fetch() override { calls("weather fetch"); }
    };
    struct Settings : SettingsWindowSeam {
        Calls& calls;
        explicit Settings(Calls& c) : calls(c) {}
        void show(const std::string&, SettingsNavigation& navigation, AppCoordinator&) override {
            // Reads the tab without checking it, so the navigation must have a tab chosen before
            // the window is shown.
            calls("settings " + std::string(toString(*navigation.tab)));
        }
        bool isOpen() const override { return false; }
    };
    struct JumpLists : JumpListServiceSeam {
        Calls& calls;
        explicit JumpLists(Calls& c) : calls(c) {}
        void save() override { calls("jump lists saved"); }
        std::vector<std::pair<std::string, std::string>> noted;
        // Overwrites the previous list, so `noted` holds just the latest call's documents, in the
        // order given.
        void noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override {
            noted = documents;
        }
        void startQuery(const std::string& bundleID, const std::optional<std::string>&) override {
            calls("jump list query " + bundleID);
        }
    };
    Onboarding* onboarding = nullptr;
    std::unique_ptr<UpdateCheckerSeam> makeUpdateChecker() override { return std::make_unique<Updates>(calls); }
    std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew() override { return std::make_unique<WhatsNew>(calls); }
    std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow() override { return keep(onboarding, calls); }
    Previews* previews = nullptr;
    std::unique_ptr<PreviewServiceSeam> makePreviewService(const ScreenCaptureAccess&) override {
        return keep(previews, calls);
    }
    FullScreen* fullScreen = nullptr;
    std::unique_ptr<FullScreenWatcherSeam> makeFullScreenWatcher() override { return keep(fullScreen, calls); }
    std::unique_ptr<TaskbarWeatherSeam> makeWeather(SettingsStore&) override { return std::make_unique<Weather>(calls); }
    std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() override { return std::make_unique<Settings>(calls); }
    JumpLists* jumpLists = nullptr;
    std::unique_ptr<JumpListServiceSeam> makeJumpListService() override { return keep(jumpLists, calls); }
};

// A coordinator over the recording stand-ins, made and started when a test says.
class Coordinator : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the coordinator goes first, then the factory with
    // its log, then the diagnostics and the simulated Mac. Moving one would let a service log
    // into, or call on, something already gone.
    sim::SimMac mac;
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;

    platform::UserDefaults& defaults() { return mac.defaults.standard(); }
    // Writes into the simulated defaults through the same code that `guard` reads with. A test
    // that wants the coordinator to start from this state stores it before `make` or `launch`.
    void storeGuard(int failures, bool inProgress) {
        StoredDefaults::saveLaunchGuard({failures, inProgress}, defaults(), diagnostics);
    }
    LaunchGuard guard() { return StoredDefaults::loadLaunchGuard(defaults()); }
    AppCoordinator& make() {
        // On a second call the new coordinator is built before the old one is destroyed, so the
        // old one's closing lines can come after the new one's in the log.
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
        return *coordinator;
    }
    AppCoordinator& launch() {
        make().start();
        // Runs the work that `start` queued, so a test sees a settled shell and can check the log
        // at once. With `make` alone nothing has been started.
        mac.loop.runUntilIdle();
        return *coordinator;
    }
    // Needs the full message text to match; level and other fields of the entry play no part.
    bool logged(const std::string& message) const {
        return std::any_of(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                           [&](const DiagnosticsEntry& e) { return e.message == message; });
    }
    // Edits a copy and stores it in one step, so several fields changed together reach the store
    // as one change. A coordinator must exist, and an empty function throws.
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = coordinator->store().settings();
        edit(s);
        coordinator->store().setSettings(s);
    }
};

}  // namespace tamsel::test
