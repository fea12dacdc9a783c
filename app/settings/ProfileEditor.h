#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "core/Date.h"
#include "core/DisplayArea.h"
#include "core/DisplayHint.h"
#include "core/PinnedApp.h"
#include "core/Signal.h"
#include "core/TaskbarProfile.h"
#include "core/WorkspaceSnapshot.h"
#include "platform/Platform.h"

namespace tamsel {

class IconCache;
class SettingsStore;

// The "Edit profile" card: a working copy of one profile that only "Save" hands back. Every
// control writes into the copy at once. Main thread.
class ProfileEditor {
public:
    // The two ends of the time range.
    enum class TimeEnd { from, to };

    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        IconCache& icons;
    };

    ProfileEditor(Services services, TaskbarProfile profile, std::vector<WorkspaceSnapshot> workspaces,
                  std::vector<DisplayArea> displays, std::vector<PinnedApp> currentPins,
                  std::function<void(const TaskbarProfile&)> onSave, std::function<void()> onCancel);

    // The working copy.
    TaskbarProfile profile;
    // What the page had when it last drew.
    std::vector<WorkspaceSnapshot> workspaces;
    std::vector<DisplayArea> displays;
    std::vector<PinnedApp> currentPins;
    std::function<void(const TaskbarProfile&)> onSave;
    std::function<void()> onCancel;

    // Fires when the copy changed in a way the card shows.
    Signal<> changed;

    // The connected displays, then a stored display that is not connected.
    std::vector<DisplayHint> displayOptions() const;
    // (bundle identifier, name) of the running applications, then a stored one not running.
    std::vector<std::pair<std::string, std::string>> appOptions() const;

    // The range's end as a time of today in the clock's calendar and zone.
    Date timeDate(TimeEnd end) const;
    // Stores the hour and minute of `date` as that end; the other end keeps its value.
    void setTime(TimeEnd end, Date date);

    void setName(std::string name);
    void useCurrentSettings();
    void setPinsOn(bool on);
    void useCurrentPins();
    void chooseWorkspace(std::optional<Uuid> id);
    void setAutoSwitch(bool on);
    void chooseDisplayCount(std::optional<DisplayCountCondition> count);
    void chooseDisplay(const std::optional<std::string>& id);
    void choosePower(std::optional<PowerCondition> power);
    void chooseApp(const std::optional<std::string>& bundleID);
    void setHoursOn(bool on);
    // Trims spaces and tabs off the name, then hands the copy over.
    void save();

    SettingsCard card();

private:
    void edited();

    Services services_;
};

}  // namespace tamsel
