/*
 * Works out the first pins from the installed applications, and reads and writes small records in
 * the user defaults. Pins come from workspace look-ups, so the result depends on what is installed
 * at the time of the call. Stored values are checked for their type, and a bad one leads to a
 * fallback instead of an error. The writers replace a record whole: the list of known shortcuts at
 * each reconcile, the launch guard at each save.
 */
#include "app/shell/StoredDefaults.h"

#include <limits>

#include "app/shell/HotkeyAction.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/KeepAside.h"
#include "core/PinnedApps.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/Workspace.h"

namespace tamsel::StoredDefaults {

namespace {

using platform::PropertyValue;

// Any web address will do: the workspace answers with the default browser.
constexpr const char* browserProbeURL = "https://www.example.com";

// The first Start menu: these applications, when installed, in this order.
constexpr const char* startPinIDs[] = {
    "com.apple.Safari",   "com.google.Chrome", "com.apple.mail",      "com.apple.iCal",
    "com.apple.Notes",    "com.apple.Photos",  "com.apple.Music",     "com.apple.AppStore",
    "com.apple.systempreferences", "com.apple.calculator", "com.apple.TextEdit", "com.apple.Terminal",
    "com.apple.finder",   fileManagerBundleID, audioUtilityBundleID,
};

// Before the list of known shortcuts was kept, these were the shortcuts there were.
constexpr size_t shortcutsBeforeKnownList = 11;

// The name is the display name of the file without its extension: "Notes.app" gives "Notes".
PinnedApp pinAt(const platform::Platform& platform, std::string bundleID, const std::string& path) {
    return {std::move(bundleID), path, Text::withoutAppExtension(platform.files->displayName(path))};
}

std::optional<PinnedApp> installedPin(const platform::Platform& platform, const std::string& bundleID) {
    const auto path = platform.workspace->urlForApplication(bundleID);
    if (!path) return std::nullopt;
    return pinAt(platform, bundleID, *path);
}

// Pairs the guard with a mark of whether reading lost anything; loadLaunchGuard drops the mark,
// saveLaunchGuard acts on it.
struct StoredGuard {
    LaunchGuard guard;
    // False when something stored could not be read.
    bool complete = true;
};

// Each key on its own: a count that is not a whole number in range reads as 0, an
// "inProgress" that is not a flag as false.
StoredGuard readGuard(const platform::UserDefaults& defaults) {
    StoredGuard result;
    const auto stored = defaults.dictionary(launchGuardKey);
    if (!stored.value) {
        // A missing key counts as complete, because there is nothing to keep aside; a value that
        // is present but no dictionary does not.
        result.complete = !stored.present;
        return result;
    }
    if (const auto it = stored.value->find("failures"); it != stored.value->end()) {
        const auto failures = it->second.asInteger();
        // The range is tested before the narrowing cast: 3 is taken as it is, while -1 or
        // 2147483648 leaves the count at 0 and marks the record incomplete.
        if (failures && *failures >= 0 && *failures <= std::numeric_limits<int>::max())
            result.guard.consecutiveFailures = static_cast<int>(*failures);
        else
            result.complete = false;
    }
    if (const auto it = stored.value->find("inProgress"); it != stored.value->end()) {
        const auto inProgress = it->second.asBool();
        result.guard.launchInProgress = inProgress.value_or(false);
        // Combined with the earlier result, so a good flag does not hide a bad count.
        result.complete = result.complete && inProgress.has_value();
    }
    return result;
}

}  // namespace

std::vector<PinnedApp> defaultTaskbarPins(const platform::Platform& platform) {
    std::vector<PinnedApp> pins;
    auto fileManager = installedPin(platform, fileManagerBundleID);
    if (!fileManager) fileManager = installedPin(platform, "com.apple.finder");
    if (fileManager) pins.push_back(std::move(*fileManager));

    if (const auto browser = platform.workspace->urlForApplicationToOpen(browserProbeURL)) {
        const auto bundle = platform.files->bundleInfo(*browser);
        const auto bundleID = bundle ? bundle->identifier() : std::nullopt;
        // A pin needs an identifier, so a browser whose bundle gives none is skipped and the file
        // manager stays alone.
        if (bundleID) pins = PinnedApps::pin(pinAt(platform, *bundleID, *browser), pins);
    }
    return pins;
}

std::vector<PinnedApp> defaultStartPins(const platform::Platform& platform) {
    std::vector<PinnedApp> pins;
    for (const char* bundleID : startPinIDs)
        if (auto pin = installedPin(platform, bundleID)) pins.push_back(std::move(*pin));
    return pins;
}

bool reconcileHotkeys(std::set<std::string>& enabled, platform::UserDefaults& defaults) {
    const auto actions = allCases<HotkeyAction>();
    // A list that is not all text reads as no list.
    std::set<std::string> known;
    bool readable = false;
    if (const auto stored = defaults.array(knownHotkeysKey); stored.value) {
        readable = true;
        for (const auto& element : *stored.value) {
            const auto id = element.asString();
            readable = readable && id.has_value();
            if (id) known.insert(*id);
        }
    }
    if (!readable) {
        // Drops the ids gathered around a bad element, so the fallback is exactly the first eleven
        // actions. It relies on their order: an action inserted among those eleven would count as
        // offered already.
        known.clear();
        for (size_t i = 0; i < shortcutsBeforeKnownList; ++i) known.emplace(toString(actions[i]));
    }

    bool inserted = false;
    PropertyValue::Array offered;
    for (const HotkeyAction action : actions) {
        const std::string id(toString(action));
        // A known shortcut missing from `enabled` is left out, so one that was turned off stays
        // off. Without a stored list the third action is known and untouched, while the twelfth is
        // inserted. If it was enabled already, insert reports false and the result does not
        // change.
        if (!known.contains(id)) inserted |= enabled.insert(id).second;
        offered.emplace_back(id);
    }
    // Written even when nothing was added, so the next call finds every current action known and
    // adds none again.
    defaults.set(knownHotkeysKey, std::move(offered));
    return inserted;
}

LaunchGuard loadLaunchGuard(const platform::UserDefaults& defaults) { return readGuard(defaults).guard; }

void saveLaunchGuard(const LaunchGuard& guard, platform::UserDefaults& defaults, DiagnosticsCenter& diagnostics) {
    // Must come before the set below, which overwrites the old value.
    if (!readGuard(defaults).complete) KeepAside::defaultsValue(defaults, launchGuardKey, diagnostics);
    defaults.set(launchGuardKey, PropertyValue::Dictionary{{"failures", guard.consecutiveFailures},
                                                           {"inProgress", guard.launchInProgress}});
}

std::optional<bool> dockRestoreOnQuit(const platform::UserDefaults& defaults) {
    return defaults.boolValue(dockRestoreOnQuitKey).value;
}

}  // namespace tamsel::StoredDefaults
