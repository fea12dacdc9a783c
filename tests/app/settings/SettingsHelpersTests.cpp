/*
 * Checks two helpers of the settings pages: the list of running apps a rule can be made for, and
 * the texts of a Dock choice.
 */
#include <gtest/gtest.h>

#include "app/settings/SettingsHelpers.h"
#include "platform/ProcessInfo.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Names are compared by code point after composing accents. "Zulu" comes before "zebra" because Z
// is 0x5A and z is 0x7A, and é, U+00E9, comes after both. Uncomposed, "e" plus an accent would
// sort before "zebra". The app without a name comes first.
TEST(RunningAppChoices, RegularAppsWithABundleIDOtherThanThisOneSortedByCodePoint) {
    sim::SimMac mac;
    auto add = [&](int32_t pid, std::optional<std::string> bundleID, std::optional<std::string> name,
                   platform::ActivationPolicy policy = platform::ActivationPolicy::regular) {
        sim::SimApp app;
        app.pid = pid;
        app.bundleID = std::move(bundleID);
        app.name = std::move(name);
        app.policy = policy;
        mac.desktop.addRunning(app);
    };
    add(701, "com.example.zebra", "zebra");
    add(702, "com.example.Zulu", "Zulu");
    // "é" composed and decomposed are one name: these two keep the workspace's order.
    add(703, "com.example.e2", "e\xcc\x81t\xc3\xa9");
    add(704, "com.example.e1", "\xc3\xa9t\xc3\xa9");
    add(705, "com.example.Able", "Able");
    add(706, "com.example.nameless", std::nullopt);
    add(707, "com.example.menu", "Menu Extra", platform::ActivationPolicy::accessory);
    add(708, "com.example.daemon", "Daemon", platform::ActivationPolicy::prohibited);
    add(709, std::nullopt, "Bare Tool");
    // Carries the running program's own bundle ID, so it must be left out although it is a regular
    // app.
    add(710, *mac.processInfo.mainBundle().identifier(), "Tamsel");

    std::vector<std::string> ids;
    // Looks just at the pids added here, so apps the simulated Mac may already run don't disturb
    // the expected list.
    for (const auto& app : runningAppChoices(mac.platform()))
        if (app->processIdentifier() >= 701 && app->processIdentifier() <= 710) ids.push_back(*app->bundleIdentifier());
    EXPECT_EQ(ids, (std::vector<std::string>{"com.example.nameless", "com.example.Able", "com.example.Zulu",
                                             "com.example.zebra", "com.example.e2", "com.example.e1"}));
}

TEST(DockChoiceLabel, TitleOverItsExplanation) {
    const PickerOption label = dockChoiceLabel(DockChoice::hidden);
    EXPECT_EQ(label.title, "Hide the Dock completely");
    ASSERT_TRUE(label.detail);
    // Checks for the shortcut alone, so the rest of the explanation can be reworded freely.
    EXPECT_NE(label.detail->find("⌥⌘D"), std::string::npos);
}

}  // namespace
}  // namespace tamsel
