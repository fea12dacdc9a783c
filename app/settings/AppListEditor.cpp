/*
 * Turns a list of bundle identifiers into settings rows and hands a complete new list to `write`
 * when the user removes or adds an entry. Nothing is edited in place: the remove and add callbacks
 * hold copies of the list as it was when the controls were built. The controls therefore have to
 * be built again after a write, or the next click would start from the old list.
 */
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
        const std::string name = applicationName(platform, bundleID);
        std::vector<SettingsControl> parts = {text(name)};
        // An app that is not installed is named by its identifier, which then needs no second line.
        if (name != bundleID) parts.push_back(text(bundleID, 10, SettingsColor::secondaryLabel));
        parts.push_back(spacer());
        parts.push_back(symbolButton("minus.circle", "", [list, bundleID, write] {
            auto changed = list;
            std::erase(changed, bundleID);
            write(std::move(changed));
        }));
        result.push_back(row(std::move(parts)));
    }
    SettingsControl add;
    add.kind = SettingsControl::Kind::menuButton;
    add.label = tr("Add Running App");
    // One item per process, read as the page is drawn.
    for (const auto& app : runningAppChoices(platform)) {
        const std::string bundleID = app->bundleIdentifier().value_or("");
        // The name shown falls back to the identifier when the application reports none.
        add.children.push_back(button(app->localizedName().value_or(bundleID), [list, bundleID, write] {
            // An application already in the list still has a menu item; choosing it writes
            // nothing.
            if (std::find(list.begin(), list.end(), bundleID) != list.end()) return;
            auto changed = list;
            changed.push_back(bundleID);
            write(std::move(changed));
        }));
    }
    result.push_back(std::move(add));
    return result;
}

}  // namespace tamsel::AppListEditor
