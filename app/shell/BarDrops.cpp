/*
 * Carries out what a drag or drop on a bar asks for, through the settings store, the button order
 * or the workspace. Methods given a bar look the button up by id at that moment, so one that has
 * gone gives no item and is turned down. Both button drags end in a refresh that rebuilds the bars
 * from what was stored.
 */
#include "app/shell/BarDrops.h"

#include "core/ButtonDrag.h"
#include "core/ClickPolicy.h"
#include "core/Text.h"
#include "platform/Beeper.h"
#include "platform/FileSystem.h"
#include "platform/Workspace.h"

namespace tamsel {

// The platform is held by value, the other four by reference, so those must outlive this object.
BarDrops::BarDrops(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services,
                   PopupSet& popups, ButtonRefresh& buttons)
    : platform_(platform), diagnostics_(diagnostics), services_(services), popups_(popups), buttons_(buttons) {}

void BarDrops::commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) {
    SettingsStore& store = services_.store();
    const ButtonDrag::Commit commit = ButtonDrag::commit(id, order, store.pinned());
    using Kind = ButtonDrag::Commit::Kind;
    switch (commit.kind) {
        // Nothing to store, yet the refresh below still runs: `refreshBar` passed over the bar
        // while it was dragged, so its buttons may be out of date.
        case Kind::none: break;
        case Kind::reorderPins: store.setPinned(commit.pins); break;
        case Kind::pin: store.pin(commit.app, commit.index); break;
        case Kind::moveOrder:
            buttons_.order().move(commit.key,
                                  commit.before ? std::optional<std::string_view>(*commit.before) : std::nullopt);
            break;
    }
    // Every bar, the dragged one too, gives up its working order for the committed one.
    buttons_.refreshButtons();
}

void BarDrops::pinDraggedButton(TaskbarBarSeam& bar, const std::string& id, int index) {
    const auto item = bar.item(id);
    if (!item || !item->bundleID || !item->appPath) {
        platform_.beeper->beep();
    } else {
        SettingsStore& store = services_.store();
        // An application already pinned only changes place; `pin` would record another usage event
        // for it.
        if (store.isPinned(*item->bundleID))
            store.movePinned(*item->bundleID, index);
        else
            store.pin(PinnedApp{*item->bundleID, *item->appPath, item->appName}, index);
    }
    // Runs after the beep too. A bar that still reports a `draggingID` is skipped, so the drag
    // must be cleared before this call.
    buttons_.refreshButtons();
}

void BarDrops::taskbarDraggedToEdge(TaskbarEdge edge) {
    popups_.windowList().hide();
    SettingsStore& store = services_.store();
    // The whole settings value is written back, so the copy carries the other settings over
    // unchanged.
    TaskbarSettings settings = store.settings();
    settings.edge = edge;
    store.setSettings(std::move(settings));
    diagnostics_.info("taskbar dragged to " + std::string(toString(edge)));
}

void BarDrops::dragHoverActivate(TaskbarBarSeam& bar, const std::string& itemID) {
    const auto item = bar.item(itemID);
    if (!item || !item->isRunning) return;
    // The primary window is preferred, then the process; with neither, nothing happens.
    if (const auto window = ClickPolicy::primaryWindow(*item))
        services_.actions().activate(window->id);
    else if (item->processID)
        services_.actions().activateApp(*item->processID);
}

void BarDrops::openDroppedFiles(TaskbarBarSeam& bar, const std::vector<std::string>& files, const std::string& itemID) {
    const auto item = bar.item(itemID);
    if (!item || !item->appPath) {
        platform_.beeper->beep();
        return;
    }
    std::vector<std::string> urls;
    urls.reserve(files.size());
    for (const auto& file : files) urls.push_back(Text::fileURL(file));
    platform::OpenConfiguration configuration;
    configuration.activates = true;
    // Whether the application opened them is not looked at.
    platform_.workspace->open(urls, *item->appPath, configuration, nullptr);
}

// Adding `k` keeps the drag order: three bundles dropped at 2 are pinned at 2, 3 and 4.
void BarDrops::pinDroppedApps(const std::vector<std::string>& applications, int index) {
    for (size_t k = 0; k < applications.size(); ++k) {
        const std::string& path = applications[k];
        const auto bundle = platform_.files->bundleInfo(path);
        const auto bundleID = bundle ? bundle->identifier() : std::nullopt;
        // Empty both for a path that is no bundle and for a bundle without an identifier, which a
        // pin needs.
        if (!bundleID) continue;
        // The Finder's name loses only a trailing ".app": "Web.app Tools.app" is "Web.app Tools".
        const std::string name = Text::withoutAppExtension(platform_.files->displayName(path));
        // Records the pin's usage event also when the application was pinned already.
        services_.store().pin(PinnedApp{*bundleID, path, name}, index + static_cast<int>(k));
    }
}

}  // namespace tamsel
