#include "app/settings/AppListEditor.h"

#include <algorithm>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "core/Localization.h"

namespace tamsel::AppListEditor {

std::vector<SettingsControl> controls(const platform::Platform& platform, const std::vector<std::string>& list,
                                      std::function<void(std::vector<std::string>)> write) {
    using namespace SettingsControls;
    std::vector<SettingsControl> result;
    for (const auto& bundleID : list) {
        result.push_back(row({text(applicationName(platform, bundleID)),
                              text(bundleID, 10, SettingsColor::secondaryLabel), spacer(),
                              symbolButton("minus.circle", "", [list, bundleID, write] {
                                  auto changed = list;
                                  std::erase(changed, bundleID);
                                  write(std::move(changed));
                              })}));
    }
    SettingsControl add;
    add.kind = SettingsControl::Kind::menuButton;
    add.label = tr("Add Running App");
    std::vector<std::string> choices;
    for (const auto& app : runningAppChoices(platform)) {
        const std::string bundleID = app->bundleIdentifier().value_or("");
        add.options.push_back({app->localizedName().value_or(bundleID), std::nullopt});
        choices.push_back(bundleID);
    }
    add.onChoose = [list, choices, write](size_t index) {
        if (index >= choices.size()) return;
        if (std::find(list.begin(), list.end(), choices[index]) != list.end()) return;
        auto changed = list;
        changed.push_back(choices[index]);
        write(std::move(changed));
    };
    result.push_back(std::move(add));
    return result;
}

}  // namespace tamsel::AppListEditor
