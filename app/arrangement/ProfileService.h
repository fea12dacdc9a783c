#pragma once

#include <memory>
#include <optional>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/ProfileAutoSwitch.h"
#include "core/ProfileContext.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Keeps the taskbar profiles in "profiles.json", applies one to the settings store (its
// fourteen settings, its pins when it has a list, its workspace through the hook) and switches
// automatically: every 60 s, and 2.0 s after the displays, the running applications or the list
// change, it asks which profile the conditions call for and applies it when that choice
// changes, so a profile picked by hand stays while the automatic choice stays the same.
// Main thread.
class ProfileService final : public ProfileServiceSeam {
public:
    static constexpr const char* fileName = "profiles.json";
    static constexpr double checkInterval = 60;
    static constexpr double checkDelay = 2.0;

    ProfileService(const platform::Platform& platform, DiagnosticsCenter& diagnostics, SettingsStore& store,
                   AppRegistry& apps, DisplayCoordinator& displays);
    ~ProfileService() override;
    ProfileService(const ProfileService&) = delete;
    ProfileService& operator=(const ProfileService&) = delete;

    void start() override;
    void stop() override;
    void scheduleEvaluation() override;
    void evaluate() override;
    void apply(const Uuid& id, ProfileSwitchReason reason) override;
    TaskbarProfile addProfileFromCurrentSettings(const std::string& name) override;
    void save(const TaskbarProfile& profile) override;
    void saveAndRecheck() override;
    void updateFromCurrentSettings(const Uuid& id) override;
    void deleteProfile(const Uuid& id) override;
    void move(const Uuid& id, int offset) override;

    // The state of the computer the conditions are tested against, now.
    ProfileContext currentContext() const;
    // None when the system gives no power-source information.
    std::optional<bool> isOnBattery() const;
    const ProfileAutoSwitch& autoSwitch() const { return autoSwitch_; }

private:
    void write();
    void edit(const std::function<void(ProfileConfig&)>& change);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    SettingsStore& store_;
    AppRegistry& apps_;
    DisplayCoordinator& displays_;
    ProfileAutoSwitch autoSwitch_;
    std::shared_ptr<platform::Timer> timer_;
    Debouncer checkDebounce_;
    // The timer's ticks and the scheduled checks hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
