/*
 * Checks how ProfileService picks, applies, edits and stores taskbar profiles, using a simulated
 * desk, clock, power source and file system. Most tests write a profile list with stored(), which
 * also builds a new service over it, then start the service and advance the clock to its checks.
 * Results are read from the settings store, the diagnostics log and the service's config. A fresh
 * store has the windows11 theme, so that value means that no profile has been applied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/arrangement/ProfileService.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/AppSupportDirectory.h"
#include "tests/app/arrangement/ArrangementFixture.h"

namespace tamsel::test {
namespace {

// Only the theme differs from the default settings, so the theme alone tells which profile was
// applied last. Each call makes a new random id, so tests keep the returned profile to refer to it
// later.
TaskbarProfile profileWith(TaskbarTheme theme, std::string name = "Profile") {
    TaskbarProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.settings.theme = theme;
    return profile;
}

// A profile that switches by itself while Mail runs.
TaskbarProfile whileMailRuns(TaskbarTheme theme) {
    // Mail runs on the simulated desk from the start, so this trigger matches at the first check.
    TaskbarProfile profile = profileWith(theme, "Mail");
    profile.autoSwitch = true;
    profile.trigger.runningApp = "com.example.Mail";
    return profile;
}

PinnedApp profilePin(const std::string& name) { return PinnedApp{"com.example." + name, "/Applications/" + name + ".app", name}; }

// The store outlives each service: make() replaces the service but leaves the current settings and
// pins as they are. A test that needs the default theme must therefore reset the settings itself.
struct Profiles : TrackedDesk {
    SettingsStore store{mac.platform(), diagnostics};
    std::unique_ptr<ProfileService> service;
    bool active = true;
    std::vector<Uuid> restored;

    Profiles() {
        // Tracking starts before the first service is made, because the triggers depend on the
        // running applications.
        startTracking();
        make();
    }
    // A new service over "profiles.json" as it stands.
    void make() {
        service = std::make_unique<ProfileService>(mac.platform(), diagnostics, store, apps, displays);
        service->isActive = [this] { return active; };
        // Restoring is only recorded, so a test sees which workspace was asked for without any
        // window being moved.
        service->restoreWorkspace = [this](const Uuid& id) { restored.push_back(id); };
    }
    // Stores the profiles (and the active one) as the file, read by a new service.
    void stored(std::vector<TaskbarProfile> profiles, std::optional<Uuid> activeID = std::nullopt,
                std::optional<Uuid> fallbackID = std::nullopt) {
        ProfileConfig config;
        config.profiles = std::move(profiles);
        config.activeID = activeID;
        config.fallbackID = fallbackID;
        // The file must be written before make(), which reads it. Marking a profile active here
        // does not apply its settings; the theme stays what the store holds.
        mac.files.writeAtomically(appSupportDirectory(mac.files) + "/profiles.json", config.toJson().dump());
        make();
    }
    TaskbarTheme theme() const { return store.settings().theme; }
    int switches(const std::string& detail) const {
        int n = 0;
        // The comparison adds 1 for each log entry that matches exactly, so "auto" and "manual"
        // switches are counted apart.
        for (const auto& entry : diagnostics.log.entries) n += entry.message == "orrin_profile_switched " + detail;
        return n;
    }
    // Empty when the file does not exist, which lets a test prove that nothing was written.
    std::optional<std::string> file() { return mac.files.read(appSupportDirectory(mac.files) + "/profiles.json"); }
};

TEST_F(Profiles, AMatchingAutomaticProfileIsAppliedOnceTwoSecondsAfterStart) {
    const TaskbarProfile a = whileMailRuns(TaskbarTheme::windows7);
    for (const bool alreadyActive : {false, true}) {
        SCOPED_TRACE(alreadyActive ? "already active" : "not active");
        // Both the theme and the log carry over from the previous round, so each is reset before
        // the new service starts.
        store.setSettings(TaskbarSettings{});
        diagnostics.log.entries.clear();
        stored({a}, alreadyActive ? std::optional<Uuid>(a.id) : std::nullopt);
        service->start();
        advance(ProfileService::checkDelay - 0.1);
        EXPECT_EQ(theme(), TaskbarTheme::windows11);
        advance(0.1);
        // Two more intervals bring further checks with the same result, which must not apply the
        // profile again.
        advance(2 * ProfileService::checkInterval);
        EXPECT_EQ(switches("auto"), alreadyActive ? 0 : 1);
        // A profile that is already active is not applied again: the theme stays windows11
        // although the profile asks for windows7.
        EXPECT_EQ(theme(), alreadyActive ? TaskbarTheme::windows11 : TaskbarTheme::windows7);
        EXPECT_EQ(service->config->activeID, a.id);
    }
}

TEST_F(Profiles, AHandPickedProfileStaysUntilTheListIsSavedAgain) {
    const TaskbarProfile a = whileMailRuns(TaskbarTheme::windows7);
    const TaskbarProfile b = profileWith(TaskbarTheme::windowsXP, "B");
    stored({a, b});
    service->start();
    advance(ProfileService::checkDelay);
    ASSERT_EQ(theme(), TaskbarTheme::windows7);

    service->apply(b.id, ProfileSwitchReason::manual);
    EXPECT_EQ(theme(), TaskbarTheme::windowsXP);
    EXPECT_EQ(switches("manual"), 1);
    // A still matches at this check, but it was also the last automatic choice, so the choice made
    // by hand is not overruled.
    advance(ProfileService::checkInterval);
    EXPECT_EQ(theme(), TaskbarTheme::windowsXP);

    // Saving forgets the last choice: A is chosen again, against the active B.
    service->save(b);
    advance(ProfileService::checkDelay - 0.1);
    EXPECT_EQ(theme(), TaskbarTheme::windowsXP);
    advance(0.1);
    EXPECT_EQ(theme(), TaskbarTheme::windows7);
    // One automatic switch came after the start and one after the save.
    EXPECT_EQ(switches("auto"), 2);
}

TEST_F(Profiles, GoingOnBatterySwitchesAtTheNextCheck) {
    TaskbarProfile onBattery = profileWith(TaskbarTheme::windows10, "Battery");
    onBattery.autoSwitch = true;
    onBattery.trigger.power = PowerCondition::battery;
    stored({onBattery});
    // On mains power the condition does not match, so the first check leaves the theme alone.
    mac.power.providing = platform::PowerSourceKey::acPower;
    EXPECT_EQ(service->isOnBattery(), false);
    service->start();
    advance(ProfileService::checkDelay);
    EXPECT_EQ(theme(), TaskbarTheme::windows11);

    mac.power.providing = platform::PowerSourceKey::batteryPower;
    // The repeating check counts from start(), not from the first check: `checkDelay` has already
    // passed, so the rest of `checkInterval` is waited for. The change of power source does not
    // bring on a check by itself.
    advance(ProfileService::checkInterval - ProfileService::checkDelay - 0.1);
    EXPECT_EQ(theme(), TaskbarTheme::windows11);
    advance(0.1);
    EXPECT_EQ(theme(), TaskbarTheme::windows10);

    mac.power.available = false;
    // Without power information the answer is empty, which is different from a plain no.
    EXPECT_EQ(service->isOnBattery(), std::nullopt);
}

TEST_F(Profiles, ChecksDoNothingWhileInactiveOrWhenNothingCouldBeChosen) {
    const TaskbarProfile a = whileMailRuns(TaskbarTheme::windows7);
    TaskbarProfile manualOnly = whileMailRuns(TaskbarTheme::windowsXP);
    // Its trigger matches just as A's does, so only the switch keeps it from being chosen
    // automatically.
    manualOnly.autoSwitch = false;
    stored({a, manualOnly});
    active = false;
    service->start();
    advance(ProfileService::checkInterval);
    EXPECT_EQ(theme(), TaskbarTheme::windows11);
    // Being inactive stops the checks only; a profile picked by hand is still applied.
    service->apply(manualOnly.id, ProfileSwitchReason::manual);
    EXPECT_EQ(theme(), TaskbarTheme::windowsXP);

    // Without an automatic profile or a fallback the memory stays undecided.
    active = true;
    stored({manualOnly});
    service->evaluate();
    EXPECT_FALSE(service->autoSwitch().lastChoice);

    // A fallback is applied when nothing else matches, once.
    const TaskbarProfile fallback = profileWith(TaskbarTheme::windows10, "Home");
    // The active profile's trigger matches Mail, but it does not switch by itself, so the fallback
    // wins. The checks in the time below reach the same choice, and only the first one applies it.
    stored({manualOnly, fallback}, manualOnly.id, fallback.id);
    service->start();
    advance(ProfileService::checkDelay + 2 * ProfileService::checkInterval);
    EXPECT_EQ(theme(), TaskbarTheme::windows10);
    EXPECT_EQ(switches("auto"), 1);
}

TEST_F(Profiles, PinsChangeOnlyWithAListAndTheWorkspaceGoesToTheHook) {
    struct Case {
        const char* name;
        std::optional<std::vector<PinnedApp>> pinned;
        std::vector<PinnedApp> after;
    };
    const std::vector<PinnedApp> current = {profilePin("Mail"), profilePin("Notes")};
    // A missing list and an empty one mean different things: the first leaves the pins alone, the
    // second removes them all.
    const Case cases[] = {
        {"no list keeps the pins", std::nullopt, current},
        {"an empty list removes them", std::vector<PinnedApp>{}, {}},
        {"a list replaces them", std::vector<PinnedApp>{profilePin("Maps")}, {profilePin("Maps")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed the pins, so each starts from the same two.
        store.setPinned(current);
        TaskbarProfile profile = profileWith(TaskbarTheme::windows7);
        profile.pinned = c.pinned;
        profile.workspaceID = Uuid::random();
        restored.clear();
        stored({profile});
        service->apply(profile.id, ProfileSwitchReason::manual);
        EXPECT_EQ(store.pinned(), c.after);
        EXPECT_EQ(restored, std::vector<Uuid>{*profile.workspaceID});
    }
    // An unknown id changes nothing.
    store.setSettings(TaskbarSettings{});
    // The last case left the windows7 theme behind, hence the reset above; otherwise the theme
    // could not show that nothing was applied.
    service->apply(Uuid::random(), ProfileSwitchReason::manual);
    EXPECT_EQ(theme(), TaskbarTheme::windows11);
}

TEST_F(Profiles, ProfilesFromTheCurrentSettingsAreActiveAtOnceAndKeepNoPins) {
    store.setPinned({profilePin("Mail")});
    TaskbarSettings settings;
    settings.theme = TaskbarTheme::windows7;
    settings.edge = TaskbarEdge::top;
    store.setSettings(settings);
    const TaskbarProfile added = service->addProfileFromCurrentSettings("  Desk ");
    // The name is stored as given, with its spaces.
    EXPECT_EQ(added.name, "  Desk ");
    EXPECT_EQ(added.settings, ProfileSettings(settings));
    EXPECT_FALSE(added.pinned);
    EXPECT_EQ(service->config->activeID, added.id);
    EXPECT_FALSE(service->autoSwitch().lastChoice);

    // Updating takes the current settings, and the pins only for a profile that keeps pins.
    TaskbarProfile keeper = profileWith(TaskbarTheme::windowsXP, "Keeper");
    // An empty list is enough to mark a profile as one that keeps pins; the update below fills it
    // with the current pin, Mail.
    keeper.pinned = std::vector<PinnedApp>{};
    service->save(keeper);
    settings.theme = TaskbarTheme::windows10;
    store.setSettings(settings);
    service->updateFromCurrentSettings(added.id);
    service->updateFromCurrentSettings(keeper.id);
    // Reading the file again proves that both updates were written and not just held in memory.
    make();
    ASSERT_EQ(service->config->profiles.size(), 2u);
    EXPECT_EQ(service->config->profiles[0].settings.theme, TaskbarTheme::windows10);
    EXPECT_FALSE(service->config->profiles[0].pinned);
    EXPECT_EQ(service->config->profiles[1].pinned, std::vector<PinnedApp>{profilePin("Mail")});
}

TEST_F(Profiles, MovingAndDeletingRewriteTheListAndRecheck) {
    const TaskbarProfile a = profileWith(TaskbarTheme::windows7, "A");
    const TaskbarProfile b = profileWith(TaskbarTheme::windows10, "B");
    const TaskbarProfile c = profileWith(TaskbarTheme::windowsXP, "C");
    // B is both the active profile and the fallback, so deleting it later must clear two
    // references.
    stored({a, b, c}, b.id, b.id);
    auto order = [this] {
        std::string names;
        for (const TaskbarProfile& p : service->config->profiles) names += p.name;
        return names;
    };
    // Moves are held within the list: A is already first and stays there, and a move by 5 takes it
    // from the first place to the last.
    service->move(a.id, -1);
    EXPECT_EQ(order(), "ABC");
    service->move(a.id, 5);
    EXPECT_EQ(order(), "BCA");
    service->move(a.id, -1);
    EXPECT_EQ(order(), "BAC");
    // With the file removed, any write would bring it back, so its absence shows that an unknown
    // id writes nothing.
    mac.files.removeItem(appSupportDirectory(mac.files) + "/profiles.json");
    service->move(Uuid::random(), 1);
    EXPECT_FALSE(file());

    // Deleting the active fallback clears both; the recheck then finds nothing to apply.
    service->deleteProfile(b.id);
    EXPECT_EQ(order(), "AC");
    EXPECT_FALSE(service->config->activeID);
    EXPECT_FALSE(service->config->fallbackID);
    // The new service reads the file that the deletion wrote anew.
    make();
    EXPECT_EQ(order(), "AC");
}

TEST_F(Profiles, ProfilesThatCannotBeReadAreKeptAside) {
    // Valid JSON, but the profile has nothing except a name, so it cannot be read as one. The
    // service begins with an empty list, and the old content stays available under the second
    // name.
    mac.files.writeAtomically(appSupportDirectory(mac.files) + "/profiles.json", R"({"profiles": [{"name": "x"}]})");
    make();
    EXPECT_TRUE(service->config->profiles.empty());
    EXPECT_TRUE(mac.files.read(appSupportDirectory(mac.files) + "/profiles.json.unreadable"));
}

}  // namespace
}  // namespace tamsel::test
