/*
 * Turns the Start menu's requests about one application into calls on the menu, the window
 * actions, the settings store and the workspace, and keeps no state of its own.
 */
#include "app/shell/StartMenuHooks.h"

#include "app/shell/SettingsStore.h"
#include "app/shell/StartServicesSeam.h"
#include "app/shell/TrackingSeam.h"
#include "platform/Workspace.h"

namespace tamsel::StartMenuHooks {

void launch(StartMenuControllerSeam& menu, WindowActionsSeam& actions, const AppEntry& entry) {
    menu.hide();
    actions.launchApp(entry.bundleID, entry.url, false);
}

void pinToTaskbar(SettingsStore& store, const AppEntry& entry) {
    // The identifier is tested first because both isPinned and the new pin dereference it.
    if (!entry.bundleID || store.isPinned(*entry.bundleID)) return;
    store.pin(PinnedApp{*entry.bundleID, entry.url, entry.name});
}

void revealInFinder(StartMenuControllerSeam& menu, platform::Workspace& workspace, const AppEntry& entry) {
    menu.hide();
    workspace.activateFileViewerSelecting({entry.url});
}

}  // namespace tamsel::StartMenuHooks
