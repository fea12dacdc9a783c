/*
 * Turns bundle identifiers into application paths and opens what is found there. The lookup in
 * findApplication is the shared step: the installed check, the general open function and the
 * companion list all go through it, so they agree on what counts as installed. The Sound function
 * picks its target with the same check, while the activity monitor is looked up in the workspace
 * alone. Nothing is cached, so each call sees the present state of the disk.
 */
#include "app/tracking/LaunchHelpers.h"

#include "platform/FileSystem.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

constexpr const char* soundSettingsURL = "x-apple.systempreferences:com.apple.preference.sound";
constexpr const char* activityMonitorID = "com.apple.ActivityMonitor";

// The completion handler ignores its arguments, so callers get no word of whether the application
// opened.
void openAt(const platform::Platform& platform, const std::string& path) {
    platform.workspace->openApplication(path, platform::OpenConfiguration{}, [](auto, auto) {});
}

}  // namespace

const std::map<std::string, std::string>& companionAppNames() {
    static const std::map<std::string, std::string> names{
        {companionFileManagerID, "Tamsel Explorer"},
        {companionAudioUtilityID, "TamselKit"},
    };
    return names;
}

const std::vector<std::string>& companionAppIDs() {
    static const std::vector<std::string> ids{companionFileManagerID, companionAudioUtilityID};
    return ids;
}

std::optional<std::string> findApplication(const platform::Platform& platform, const std::string& bundleID) {
    if (auto url = platform.workspace->urlForApplication(bundleID)) return url;
    const auto& names = companionAppNames();
    const auto it = names.find(bundleID);
    // An identifier outside the companion table ends here; there is no file name to look for.
    if (it == names.end()) return std::nullopt;
    const std::string file = it->second + ".app";
    // The system-wide folder comes first, so it wins when a companion lies in both.
    for (const auto& folder : {std::string("/Applications"), platform.files->homeDirectory() + "/Applications"}) {
        const auto path = folder + "/" + file;
        if (platform.files->exists(path)) return path;
    }
    return std::nullopt;
}

bool isApplicationInstalled(const platform::Platform& platform, const std::string& bundleID) {
    return findApplication(platform, bundleID).has_value();
}

void openApplication(const platform::Platform& platform, const std::string& bundleID) {
    if (const auto path = findApplication(platform, bundleID)) openAt(platform, *path);
}

std::vector<std::pair<std::string, std::string>> installedCompanionApps(const platform::Platform& platform) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& id : companionAppIDs()) {
        // `at` throws for an unknown key, so an identifier added to the ordered list needs a name
        // in the table too.
        if (isApplicationInstalled(platform, id)) result.emplace_back(id, companionAppNames().at(id));
    }
    return result;
}

void openSoundSettings(const platform::Platform& platform) {
    if (isApplicationInstalled(platform, companionAudioUtilityID)) {
        openApplication(platform, companionAudioUtilityID);
    } else {
        platform.workspace->openURL(soundSettingsURL);
    }
}

void openActivityMonitor(const platform::Platform& platform) {
    if (const auto path = platform.workspace->urlForApplication(activityMonitorID)) openAt(platform, *path);
}

}  // namespace tamsel
