/*
 * Holds a list of profiles, copies settings between them and the store, and picks one by the state
 * of the computer. The repeating timer and the debounced check both end in evaluate, which builds
 * a context, lets ProfileSwitcher choose and asks autoSwitch_ whether to act; apply then changes
 * the store and marks the profile active. Changes to the list go through edit, which touches
 * config in memory alone, so its callers must write the file afterwards. Those that can alter the
 * automatic choice finish with saveAndRecheck instead of a plain write.
 */
#include "app/arrangement/ProfileService.h"

#include <algorithm>

#include "app/shell/Weakly.h"
#include "app/shell/support/CollectionFiles.h"
#include "core/ProfileSwitcher.h"
#include "platform/Clock.h"
#include "platform/PowerSources.h"

namespace tamsel {

ProfileService::ProfileService(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                               SettingsStore& store, AppRegistry& apps, DisplayCoordinator& displays)
    : platform_(platform),
      diagnostics_(diagnostics),
      store_(store),
      apps_(apps),
      displays_(displays),
      checkDebounce_(*platform.mainLoop, checkDelay) {
    isActive = [] { return false; };
    ProfileConfig loaded;
    if (const auto json = loadJSONFile(*platform_.files, diagnostics_, fileName)) {
        bool dropped = false;
        const auto read = ProfileConfig::fromJson(*json, dropped);
        // A file read in part still gives the profiles that could be read; with no usable file the
        // default configuration stands.
        if (read) loaded = *read;
        // Profiles that could not be read are kept aside before the next write replaces them.
        if (!read || dropped) detail::setAsideUndecodable(*platform_.files, diagnostics_, fileName);
    }
    config.set(std::move(loaded));
}

ProfileService::~ProfileService() {
    if (timer_) timer_->invalidate();
}

void ProfileService::write() { saveJSONFile(*platform_.files, diagnostics_, config.get(), fileName); }

// The change works on a copy, so pointers and iterators into the current config do not belong to
// the list it is given.
void ProfileService::edit(const std::function<void(ProfileConfig&)>& change) {
    ProfileConfig next = config.get();
    change(next);
    config.set(std::move(next));
}

// A second call replaces the timer instead of adding one. The first check comes after the 2 s
// debounce, not after the first 60 s tick.
void ProfileService::start() {
    if (timer_) timer_->invalidate();
    timer_ = platform_.mainLoop->scheduleTimer(checkInterval, true, weakly(alive_, [this] { evaluate(); }));
    scheduleEvaluation();
}

void ProfileService::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // A check already waiting would otherwise still run after the timer is gone.
    if (checkDebounce_.work) checkDebounce_.work->cancel();
    checkDebounce_.work.reset();
}

void ProfileService::scheduleEvaluation() { checkDebounce_.schedule(weakly(alive_, [this] { evaluate(); })); }

void ProfileService::evaluate() {
    if (!isActive()) return;
    const ProfileConfig& current = config.get();
    // Nothing could ever be chosen.
    if (!current.hasAutomaticProfile() && !current.fallbackID) return;
    const auto choice = ProfileSwitcher::choice(current, currentContext());
    if (const auto id = autoSwitch_.decide(choice, current.activeID)) apply(*id, ProfileSwitchReason::automatic);
}

ProfileContext ProfileService::currentContext() const {
    ProfileContext context;
    context.minuteOfDay = platform::minuteOfDay(*platform_.clock, platform_.clock->now());
    for (const DisplayArea& area : displays_.areas()) context.displays.push_back({area.id, area.name, area.isMain});
    context.onBattery = isOnBattery();
    for (const RunningApp& app : apps_.apps())
        if (app.bundleID) context.runningBundleIDs.insert(*app.bundleID);
    return context;
}

// An empty answer means the source is unknown, which is kept apart from false, a known source
// other than the battery.
std::optional<bool> ProfileService::isOnBattery() const {
    if (!platform_.power) return std::nullopt;
    const auto info = platform_.power->copyInfo();
    if (!info) return std::nullopt;
    const auto type = platform_.power->providingSourceType(*info);
    if (!type) return std::nullopt;
    return *type == platform::PowerSourceKey::batteryPower;
}

void ProfileService::apply(const Uuid& id, ProfileSwitchReason reason) {
    const auto profile = config->profile(id);
    if (!profile) return;
    // Starts from the current settings, so whatever the profile does not carry keeps its value;
    // likewise the pins stay when the profile has no list of its own.
    TaskbarSettings settings = store_.settings();
    profile->settings.apply(settings);
    store_.setSettings(std::move(settings));
    if (profile->pinned) store_.setPinned(*profile->pinned);
    edit([&](ProfileConfig& c) { c.activeID = profile->id; });
    write();
    if (profile->workspaceID && restoreWorkspace) restoreWorkspace(*profile->workspaceID);
    diagnostics_.record(OrrinEvent::profileSwitched, reason == ProfileSwitchReason::automatic ? "auto" : "manual");
}

TaskbarProfile ProfileService::addProfileFromCurrentSettings(const std::string& name) {
    TaskbarProfile profile;
    profile.id = Uuid::random();
    profile.name = name;
    profile.settings = ProfileSettings(store_.settings());
    edit([&](ProfileConfig& c) {
        c.profiles.push_back(profile);
        // The new profile matches the settings in use, so it is marked active without being
        // applied.
        c.activeID = profile.id;
    });
    write();
    return profile;
}

void ProfileService::save(const TaskbarProfile& profile) {
    edit([&](ProfileConfig& c) {
        const auto it = std::find_if(c.profiles.begin(), c.profiles.end(),
                                     [&](const TaskbarProfile& p) { return p.id == profile.id; });
        if (it != c.profiles.end()) *it = profile;
        else c.profiles.push_back(profile);
    });
    saveAndRecheck();
}

void ProfileService::saveAndRecheck() {
    write();
    // Clears the earlier automatic decision before the check, so the edited list is judged afresh
    // even if the same profile is chosen.
    autoSwitch_.reset();
    scheduleEvaluation();
}

void ProfileService::updateFromCurrentSettings(const Uuid& id) {
    const auto& profiles = config->profiles;
    // Leaves an unknown id without a write, and ensures that the search inside edit finds a
    // profile to dereference.
    if (std::none_of(profiles.begin(), profiles.end(), [&](const TaskbarProfile& p) { return p.id == id; })) return;
    edit([&](ProfileConfig& c) {
        auto it = std::find_if(c.profiles.begin(), c.profiles.end(), [&](const TaskbarProfile& p) { return p.id == id; });
        it->settings = ProfileSettings(store_.settings());
        // Pins are refreshed just for a profile that already has a list; one without stays
        // without.
        if (it->pinned) it->pinned = store_.pinned();
    });
    write();
}

void ProfileService::deleteProfile(const Uuid& id) {
    edit([&](ProfileConfig& c) {
        std::erase_if(c.profiles, [&](const TaskbarProfile& p) { return p.id == id; });
        // Neither the fallback nor the active id may go on naming a profile that is gone.
        if (c.fallbackID == id) c.fallbackID.reset();
        if (c.activeID == id) c.activeID.reset();
    });
    saveAndRecheck();
}

void ProfileService::move(const Uuid& id, int offset) {
    const auto& profiles = config->profiles;
    const auto found = std::find_if(profiles.begin(), profiles.end(), [&](const TaskbarProfile& p) { return p.id == id; });
    if (found == profiles.end()) return;
    // An index is kept rather than the iterator, since edit works on a copy of the list.
    const long from = found - profiles.begin();
    edit([&](ProfileConfig& c) {
        TaskbarProfile moved = c.profiles[size_t(from)];
        c.profiles.erase(c.profiles.begin() + from);
        // Clamped against the list after the removal, where the size is a valid place to insert:
        // of three profiles, moving the first by 5 gives min(5, 2) = 2, the end, and moving the
        // last by -5 gives 0.
        const long to = std::clamp<long>(from + offset, 0, static_cast<long>(c.profiles.size()));
        c.profiles.insert(c.profiles.begin() + to, std::move(moved));
    });
    saveAndRecheck();
}

}  // namespace tamsel
