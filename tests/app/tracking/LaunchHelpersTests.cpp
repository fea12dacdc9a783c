/*
 * Runs the application lookup and open helpers against a simulated Mac and reads back the open
 * requests that its workspace recorded. A test can put a bare bundle folder on the simulated disk,
 * or also register the app with the simulated desktop, and the difference shows which lookup gave
 * the answer. State and recorded requests build up within a test, so later expectations depend on
 * earlier steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/tracking/LaunchHelpers.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

struct Launching : ::testing::Test {
    // Declared first because the members below are built from it, and members are constructed in
    // declaration order.
    sim::SimMac mac;
    test::Recorded recorded{mac};
    platform::Platform platform = mac.platform();
    const std::string home = mac.files.homeDirectory();

    // Copies a bundle into a folder without telling the workspace.
    void copyBundle(const std::string& path) { ASSERT_TRUE(mac.files.createDirectory(path)); }
    // Registers the app with the desktop and also creates its folder. A failed assertion in
    // copyBundle returns from copyBundle only, so the test itself would carry on.
    void install(const std::string& bundleID, const std::string& name, const std::string& path) {
        sim::InstalledApp app;
        app.bundleID = bundleID;
        app.name = name;
        app.path = path;
        mac.desktop.install(app);
        copyBundle(path);
    }
    // Keeps the order of the requests. A URL request becomes "url " plus its first URL, so it must
    // hold at least one; other requests give the application path.
    std::vector<std::string> openedApplications() const {
        std::vector<std::string> result;
        for (const auto& r : mac.workspace.requests())
            result.push_back(r.kind == sim::SimWorkspace::Request::Kind::url ? "url " + r.urls[0] : r.application);
        return result;
    }
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(Launching, CompanionAppsAreFoundInTheApplicationsFoldersSystemFolderFirst) {
    EXPECT_EQ(findApplication(platform, companionFileManagerID), std::nullopt);

    copyBundle(home + "/Applications/Tamsel Explorer.app");
    EXPECT_EQ(findApplication(platform, companionFileManagerID), home + "/Applications/Tamsel Explorer.app");

    // The copy in the home folder is still there, so the changed answer proves that the system
    // folder is tried first.
    copyBundle("/Applications/Tamsel Explorer.app");
    EXPECT_EQ(findApplication(platform, companionFileManagerID), "/Applications/Tamsel Explorer.app");

    // The workspace's answer wins over both folders.
    install(companionFileManagerID, "Tamsel Explorer", "/Applications/Tools/Tamsel Explorer.app");
    EXPECT_EQ(findApplication(platform, companionFileManagerID), "/Applications/Tools/Tamsel Explorer.app");
}

TEST_F(Launching, OtherApplicationsAreOnlyFoundThroughTheWorkspace) {
    // A companion app would be found in this folder, but this bundle ID is not.
    copyBundle("/Applications/Notes.app");
    EXPECT_EQ(findApplication(platform, "com.example.Notes"), std::nullopt);
    EXPECT_FALSE(isApplicationInstalled(platform, "com.example.Notes"));

    // Opening an unknown application does nothing: no request and no beep.
    openApplication(platform, "com.example.Notes");
    EXPECT_TRUE(openedApplications().empty());
    EXPECT_EQ(mac.beeper.beeps, 0);

    install("com.example.Notes", "Notes", "/Applications/Notes.app");
    openApplication(platform, "com.example.Notes");
    EXPECT_EQ(openedApplications(), (std::vector<std::string>{"/Applications/Notes.app"}));
    EXPECT_EQ(mac.workspace.requests()[0].configuration, platform::OpenConfiguration{});
}

TEST_F(Launching, InstalledCompanionAppsComeInDisplayOrder) {
    EXPECT_EQ(installedCompanionApps(platform), Pairs{});
    // Copied in the reverse of display order, so the final list cannot simply follow the order of
    // arrival.
    copyBundle(home + "/Applications/TamselKit.app");
    EXPECT_EQ(installedCompanionApps(platform), (Pairs{{companionAudioUtilityID, "TamselKit"}}));
    copyBundle("/Applications/Tamsel Explorer.app");
    EXPECT_EQ(installedCompanionApps(platform),
              (Pairs{{companionFileManagerID, "Tamsel Explorer"}, {companionAudioUtilityID, "TamselKit"}}));
}

TEST_F(Launching, SoundSettingsOpenTheAudioUtilityElseTheSoundPane) {
    openSoundSettings(platform);
    copyBundle("/Applications/TamselKit.app");
    openSoundSettings(platform);
    // The URL comes from the first call, made before the utility's bundle existed.
    EXPECT_EQ(openedApplications(), (std::vector<std::string>{"url x-apple.systempreferences:com.apple.preference.sound",
                                                              "/Applications/TamselKit.app"}));
}

TEST_F(Launching, ActivityMonitorOpensOnlyWhenTheWorkspaceKnowsIt) {
    openActivityMonitor(platform);
    EXPECT_TRUE(openedApplications().empty());
    install("com.apple.ActivityMonitor", "Activity Monitor", "/System/Applications/Utilities/Activity Monitor.app");
    openActivityMonitor(platform);
    EXPECT_EQ(openedApplications(), (std::vector<std::string>{"/System/Applications/Utilities/Activity Monitor.app"}));
}
