#include "app/settings/SettingsHelpers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Text.h"
#include "platform/Bundle.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

std::vector<std::shared_ptr<platform::RunningApplication>> runningAppChoices(const platform::Platform& platform) {
    const auto own = platform.processInfo ? platform.processInfo->mainBundle().identifier() : std::nullopt;
    // UTF-8 bytes of composed text order as their code points do.
    std::vector<std::pair<std::string, std::shared_ptr<platform::RunningApplication>>> kept;
    for (auto& app : platform.workspace->runningApplications()) {
        if (!app || app->activationPolicy() != platform::ActivationPolicy::regular) continue;
        const auto bundleID = app->bundleIdentifier();
        if (!bundleID || (own && *bundleID == *own)) continue;
        kept.emplace_back(Text::nfc(app->localizedName().value_or("")), std::move(app));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<platform::RunningApplication>> result;
    result.reserve(kept.size());
    for (auto& entry : kept) result.push_back(std::move(entry.second));
    return result;
}

PickerOption dockChoiceLabel(DockChoice choice) { return {DockChoices::title(choice), DockChoices::detail(choice)}; }

}  // namespace tamsel
