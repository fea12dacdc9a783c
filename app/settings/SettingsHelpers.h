#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "app/shell/DockTypes.h"
#include "core/PinnedApp.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tamsel {

class SettingsStore;
struct TaskbarSettings;

// The running applications a page offers in an application menu: regular ones with a bundle
// identifier other than this program's, sorted stably by name in code-point order (names
// compared composed, a missing name as the empty text). Asked anew on every call.
std::vector<std::shared_ptr<platform::RunningApplication>> runningAppChoices(const platform::Platform& platform);

// Writes the store's settings with `change` made to a copy; the store saves only a different value.
void changeSettings(SettingsStore& store, const std::function<void(TaskbarSettings&)>& change);

// One option of a picker over a settings enumeration: the value's title. Its place among the
// picker's options is its tag.
template <class Value, class Title>
PickerOption pickerOptionText(Value value, Title title) {
    return {title(value), std::nullopt};
}

// The two-line label of a Dock choice: its title, then its explanation in small secondary text.
PickerOption dockChoiceLabel(DockChoice choice);

// Asks for applications in a modal open panel limited to application bundles, starting in
// "/Applications". Each chosen bundle becomes a pinned application named by its display name
// without a trailing ".app", in the panel's order; an item that is no bundle or has no bundle
// identifier is skipped. Empty when the user cancels.
std::vector<PinnedApp> chooseApplications(const platform::Platform& platform, bool multiple);

// The name of an installed application: its display name without a trailing ".app"; the
// bundle identifier itself when the workspace knows no such application.
std::string applicationName(const platform::Platform& platform, const std::string& bundleID);

}  // namespace tamsel
