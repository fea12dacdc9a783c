/*
 * Gives the settings pages their shared work with applications and stored settings: listing
 * running applications, choosing and naming installed ones, and changing settings through a copy.
 * The functions keep no state and work only through the platform services or store passed to them.
 */
#include "app/settings/SettingsHelpers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/shell/SettingsStore.h"
#include "core/Text.h"
#include "platform/Bundle.h"
#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

std::vector<std::shared_ptr<platform::RunningApplication>> runningAppChoices(const platform::Platform& platform) {
    // Without process information there is no own identifier, and then no application is left out
    // on that ground.
    const auto own = platform.processInfo ? platform.processInfo->mainBundle().identifier() : std::nullopt;
    // UTF-8 bytes of composed text order as their code points do.
    std::vector<std::pair<std::string, std::shared_ptr<platform::RunningApplication>>> kept;
    for (auto& app : platform.workspace->runningApplications()) {
        if (!app || app->activationPolicy() != platform::ActivationPolicy::regular) continue;
        const auto bundleID = app->bundleIdentifier();
        if (!bundleID || (own && *bundleID == *own)) continue;
        // The name is read safely here although `app` is moved in the same call: std::move is only
        // a cast, and the pointer is taken after both arguments are evaluated.
        kept.emplace_back(Text::nfc(app->localizedName().value_or("")), std::move(app));
    }
    // The order is by bytes, not by language rules, so "Zoom" comes before "app". Equal names keep
    // the order the workspace gave them.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<platform::RunningApplication>> result;
    result.reserve(kept.size());
    for (auto& entry : kept) result.push_back(std::move(entry.second));
    return result;
}

// All of the edits made by `change` reach the store in one call. If it throws, the store has not
// been touched.
void changeSettings(SettingsStore& store, const std::function<void(TaskbarSettings&)>& change) {
    TaskbarSettings settings = store.settings();
    change(settings);
    store.setSettings(std::move(settings));
}

std::vector<PinnedApp> chooseApplications(const platform::Platform& platform, bool multiple) {
    platform::OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = false;
    options.allowsMultipleSelection = multiple;
    options.allowedContentTypes = {platform::ContentType::application};
    options.directory = "/Applications";
    const auto chosen = platform.panels->runOpenPanel(options);
    std::vector<PinnedApp> apps;
    if (!chosen) return apps;
    for (const auto& path : *chosen) {
        const auto bundle = platform.files->bundleInfo(path);
        if (!bundle) continue;
        auto bundleID = bundle->identifier();
        if (!bundleID || bundleID->empty()) continue;
        // Only a trailing ".app" goes: "Foo.apple Tool.app" is "Foo.apple Tool".
        apps.push_back({std::move(*bundleID), path, Text::withoutAppExtension(platform.files->displayName(path))});
    }
    return apps;
}

std::string applicationName(const platform::Platform& platform, const std::string& bundleID) {
    const auto url = platform.workspace->urlForApplication(bundleID);
    if (!url) return bundleID;
    return Text::withoutAppExtension(platform.files->displayName(*url));
}

// Unlike pickerOptionText(), this fills the second member too, which gives the option its
// explanation line.
PickerOption dockChoiceLabel(DockChoice choice) { return {DockChoices::title(choice), DockChoices::detail(choice)}; }

}  // namespace tamsel
