#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/JsonFwd.h"
#include "core/PinnedApp.h"
#include "core/Signal.h"
#include "core/StartGroup.h"
#include "core/TaskbarSettings.h"
#include "core/Uuid.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

class DiagnosticsCenter;

namespace platform {
class UserDefaults;
}

// Where the user's choices live while the program runs: the taskbar settings, the taskbar and
// Start pins, the Start groups and recent applications, the enabled shortcuts and the forced
// safe mode. Everything is loaded once, at construction; each value is saved to the standard
// defaults the moment it changes, before anyone is told. Views observe `published`; the
// coordinator alone receives `onChange`. Main thread only.
class SettingsStore {
public:
    // The three changes that need work elsewhere.
    struct Change {
        enum class Kind { settings, pinned, hotkeys };
        Kind kind;
        // The settings before a `settings` change.
        std::optional<TaskbarSettings> old;

        static Change settingsChanged(TaskbarSettings old) { return {Kind::settings, std::move(old)}; }
        static Change pinnedChanged() { return {Kind::pinned, std::nullopt}; }
        static Change hotkeysChanged() { return {Kind::hotkeys, std::nullopt}; }
    };

    // Reads the Dock's own pinned applications, in Dock order.
    using DockPinsReader = std::function<std::vector<PinnedApp>()>;

    static constexpr int recentLimit = 12;
    static constexpr const char* settingsKey = "taskbar.settings.v1";
    static constexpr const char* pinnedKey = "taskbar.pinned.v1";
    static constexpr const char* startPinsKey = "startMenu.pinned.v1";
    static constexpr const char* startShowsDockAppsKey = "startMenu.dockApps.v1";
    static constexpr const char* hiddenDockAppsKey = "startMenu.hiddenDockApps.v1";
    static constexpr const char* startGroupsKey = "startMenu.groups.v1";
    static constexpr const char* recentAppsKey = "startMenu.recent.v1";
    static constexpr const char* launchCountsKey = "startMenu.launchCounts.v1";
    static constexpr const char* enabledHotkeysKey = "hotkeys.enabled.v1";
    static constexpr const char* safeModeKey = "advanced.safeMode";
    static constexpr const char* remoteAppsMark = "taskbar.remoteAppsAdded.v1";
    static constexpr const char* windowMenuMark = "taskbar.windowMenuDefaultOn.v1";
    static constexpr const char* dockMenuMark = "taskbar.dockMenuPrefetch.v1";
    static constexpr const char* dockMenuDefaultOffMark = "taskbar.dockMenuDefaultOff.v1";

    // Loads every value (falling back to the defaults of a first start), reconciles the
    // shortcuts and runs the one-time upgrades of older stored settings.
    SettingsStore(const platform::Platform& platform, DiagnosticsCenter& diagnostics, DockPinsReader dockPins = {});
    // Saves what waits (`flushPendingWrites`).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Told after one of the published values changed.
    Signal<> published;
    // Set once by the coordinator.
    std::function<void(const Change&)> onChange;

    // Published values.
    const TaskbarSettings& settings() const { return settings_; }
    const std::vector<PinnedApp>& pinned() const { return pinned_; }
    const std::vector<PinnedApp>& startPins() const { return startPins_; }
    bool startShowsDockApps() const { return startShowsDockApps_; }
    const std::vector<std::string>& hiddenDockApps() const { return hiddenDockApps_; }
    const std::vector<PinnedApp>& dockApps() const { return dockApps_; }
    const std::vector<StartGroup>& startGroups() const { return startGroups_; }
    const std::vector<std::string>& recentApps() const { return recentApps_; }
    // Raw values of `HotkeyAction`; identifiers of a newer version are kept as they are.
    const std::set<std::string>& enabledHotkeys() const { return enabledHotkeys_; }
    bool safeModeForced() const { return safeModeForced_; }

    // Assignments. `settings`, `pinned` and `startGroups` save only a different value;
    // `dockApps` and `recentApps` save nothing; the others save every time.
    void setSettings(TaskbarSettings value);
    void setPinned(std::vector<PinnedApp> value);
    void setStartPins(std::vector<PinnedApp> value);
    void setStartShowsDockApps(bool value);
    void setHiddenDockApps(std::vector<std::string> value);
    void setDockApps(std::vector<PinnedApp> value);
    void setStartGroups(std::vector<StartGroup> value);
    void setRecentApps(std::vector<std::string> value);
    void setEnabledHotkeys(std::set<std::string> value);
    void setSafeModeForced(bool value);

    // Derived values.
    bool isPinned(std::optional<std::string_view> bundleID) const;
    // Dock applications the user did not hide (when Start shows them), then the Start pins;
    // each bundle identifier once, at its first place.
    std::vector<PinnedApp> startMenuPins() const;
    bool isPinnedInStart(std::string_view bundleID) const;
    // Launch counts by bundle identifier; an entry that is not a whole number is skipped.
    std::map<std::string, int64_t> launchCounts() const;
    // The group's trimmed name, or the localized "Group" when nothing is left.
    std::string startGroupName(const StartGroup& group) const;

    // Taskbar pins.
    void pin(const PinnedApp& app, std::optional<int> at = std::nullopt);
    void movePinned(std::string_view bundleID, int to);
    void unpin(std::string_view bundleID);

    // Recent applications and launch counts. An application coming to the front is noted at
    // once and saved `recentAppsSaveDelay` seconds after the last such note, so switching
    // between applications does not write the defaults every time.
    static constexpr double recentAppsSaveDelay = 2.0;
    void noteRecentApp(const std::string& bundleID);
    void recordLaunch(const std::string& bundleID);
    void clearStartHistory();
    // Saves at once what waits to be saved (at stop and before the process ends).
    void flushPendingWrites();

    void refreshDockApps();
    // "Pin to Start" / "Unpin from Start".
    void toggleStartPin(const PinnedApp& app);

    // Start groups. A new group is named "Group", "Group 2", ...; none is made when 12 exist.
    std::optional<Uuid> newStartGroup(const std::optional<PinnedApp>& app = std::nullopt);
    void addAppToStartGroup(const PinnedApp& app, const Uuid& groupID);
    void removeAppFromStartGroup(std::string_view bundleID, const Uuid& groupID);
    void moveAppInStartGroup(std::string_view bundleID, const Uuid& groupID, int offset);
    void moveStartGroup(const Uuid& groupID, int offset);
    void renameStartGroup(const Uuid& groupID, std::string_view name);
    void setStartGroupCollapsed(const Uuid& groupID, bool collapsed);
    void deleteStartGroup(const Uuid& groupID);

    // Stores compact JSON as data under the key; also used for other subsystems' keys. A
    // value that could not be read under the key is kept aside first.
    void saveJSON(const OrderedJson& value, const std::string& key);

    // Reads what `saveJSON` stored under the key: `decode(text, complete)` gives the value or
    // none, and clears `complete` when it passed over part of the text. None when the key is
    // absent, holds no data or does not decode; nothing is reported, the caller falls back to
    // its default. A stored value that was not read whole is kept aside (key + ".unreadable")
    // before the next `saveJSON` under the key writes over it.
    template <class T, class Decode>
    std::optional<T> defaultsDecodeJSON(const std::string& key, Decode&& decode) {
        const auto text = storedData(key);
        if (!text) return std::nullopt;
        bool complete = true;
        std::optional<T> value = decode(std::string_view(*text), complete);
        if (!value || !complete) unreadable_.insert(key);
        return value;
    }

private:
    void load();
    void runUpgrades();
    void assignSettings(TaskbarSettings value, bool notify);
    void saveStringArray(const std::vector<std::string>& value, const char* key);
    void saveEnabledHotkeys();
    void saveFlag(bool value, const char* key);
    void keepAsideIfUnreadable(const std::string& key);
    // Keeps an unreadable value aside at once and removes it, so that the next load finds
    // nothing to keep aside again.
    void setAsideNowIfUnreadable(const std::string& key);
    // The data stored under the key as text; none when there is none (a value of another type
    // is remembered as unreadable).
    std::optional<std::string> storedData(const std::string& key);
    void send(const Change& change);

    platform::Platform platform_;
    platform::UserDefaults& defaults_;
    DiagnosticsCenter& diagnostics_;
    DockPinsReader dockPins_;
    // Keys whose stored value could not be read at load and has not been written over yet.
    std::set<std::string, std::less<>> unreadable_;

    TaskbarSettings settings_;
    std::vector<PinnedApp> pinned_;
    std::vector<PinnedApp> startPins_;
    bool startShowsDockApps_ = true;
    std::vector<std::string> hiddenDockApps_;
    std::vector<PinnedApp> dockApps_;
    std::vector<StartGroup> startGroups_;
    std::vector<std::string> recentApps_;
    // The recent applications wait to be saved; the save is due on the main run loop.
    bool recentAppsUnsaved_ = false;
    std::shared_ptr<platform::WorkItem> recentAppsSave_;
    std::set<std::string> enabledHotkeys_;
    bool safeModeForced_ = false;
};

}  // namespace tamsel
