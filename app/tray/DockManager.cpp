/*
 * Changes the system Dock by writing its preferences domain and then killing the Dock, so that the
 * new values are read when it starts again. The setters first save the live state in the program's
 * own defaults, build a target state and hand it to one function that compares, writes and
 * relaunches. Restoring runs the same path with the saved state as the target and then forgets it.
 * Because all state lives in the two defaults domains, a choice can be checked and applied again
 * at the next launch. The pinned applications are read from the Dock's domain too, without
 * changing it.
 */
#include "app/tray/DockManager.h"

#include <algorithm>
#include <set>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/KeepAside.h"
#include "core/Json.h"
#include "core/JumpList.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/ProcessLauncher.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace DockManager {

namespace {

platform::UserDefaults& dockPreferencesDomain(const Context& context) {
    return context.platform.defaults->domain(platform::DefaultsDomain::dock);
}
platform::UserDefaults& dockOwnDefaults(const Context& context) { return context.platform.defaults->standard(); }

// The Dock has no top position, so a taskbar at the top gives "bottom", as one at the bottom does.
std::string dockOrientationFor(TaskbarEdge edge) {
    switch (edge) {
        case TaskbarEdge::left: return "left";
        case TaskbarEdge::right: return "right";
        case TaskbarEdge::bottom:
        case TaskbarEdge::top: break;
    }
    return "bottom";
}

// The limit is 100 s, below the 1000 s written for a hidden Dock. A delay of 0.5 s, or none at
// all, counts as ordinary hiding.
bool isDockFullyHidden(const State& state) {
    return state.autoHide && state.autoHideDelay && *state.autoHideDelay >= 100.0;
}

// Saves the live state as the one to put back, unless a readable one is saved already; an
// unreadable one is kept aside first.
void saveDockOriginalOnce(const Context& context) {
    auto& defaults = dockOwnDefaults(context);
    // After the first change the live state is the program's own work; saving it again would lose
    // the state the user had before.
    if (dockSavedState(context)) return;
    KeepAside::defaultsValue(defaults, originalKey, context.diagnostics);
    const std::string text = dockRead(context).encoded();
    defaults.set(originalKey, platform::PropertyValue::Data(text.begin(), text.end()));
}

}  // namespace

State dockRead(const Context& context) {
    const auto& dock = dockPreferencesDomain(context);
    State state;
    // A missing hiding flag or orientation reads as false or "bottom". The delay and the effect
    // stay empty when missing, so that `dockApply` can remove their keys again and not write a
    // made-up value.
    state.autoHide = dock.boolValue("autohide").value.value_or(false);
    state.orientation = dock.string("orientation").value.value_or("bottom");
    state.autoHideDelay = dock.doubleValue("autohide-delay").value;
    state.minimizeEffect = dock.string("mineffect").value;
    return state;
}

std::optional<DockChoice> dockCurrentChoice(const Context& context) {
    const State state = dockRead(context);
    if (!state.autoHide) return std::nullopt;
    // Tested before the orientation, because a hidden Dock that follows a left taskbar is also at
    // "left": with a delay of 1000 it must give `hidden`, not `autoHideLeft`.
    if (isDockFullyHidden(state)) return DockChoice::hidden;
    if (state.orientation == "left") return DockChoice::autoHideLeft;
    return DockChoice::autoHide;
}

void dockApply(const Context& context, const State& target) {
    // Without this test each call would kill the Dock, which the user sees, even when nothing
    // changes.
    if (dockRead(context) == target) return;
    auto& dock = dockPreferencesDomain(context);
    dock.set("autohide", target.autoHide);
    dock.set("orientation", target.orientation);
    if (target.autoHideDelay) dock.set("autohide-delay", *target.autoHideDelay);
    else dock.remove("autohide-delay");
    if (target.minimizeEffect) dock.set("mineffect", *target.minimizeEffect);
    else dock.remove("mineffect");
    // The values must be written out before the Dock is killed, or the new Dock could start with
    // the old ones.
    dock.synchronize();
    // The Dock reads its preferences when it starts again; a failed start is dropped.
    context.platform.processes->launch("/usr/bin/killall", {"Dock"});
}

std::optional<State> dockSavedState(const Context& context) {
    const auto data = dockOwnDefaults(context).data(originalKey).value;
    if (!data) return std::nullopt;
    return State::decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void dockSetChoice(const Context& context, DockChoice choice) {
    // Stored first, so the choice is kept for the next launch even if the Dock already matches and
    // `dockApply` does nothing.
    dockOwnDefaults(context).set(desiredKey, std::string(DockChoices::rawValue(choice)));
    saveDockOriginalOnce(context);
    // Taken from the saved original and not from the live Dock, which an earlier choice may have
    // changed. If the original was at "bottom" without a delay and the Dock is now hidden at
    // "left" with 1000, `autoHide` goes back to "bottom" without a delay.
    const State base = dockSavedState(context).value_or(dockRead(context));
    State target;
    target.autoHide = true;
    target.minimizeEffect = std::string(rawValue(MinimizeEffect::scale));
    switch (choice) {
        case DockChoice::autoHide:
            target.orientation = base.orientation;
            target.autoHideDelay = base.autoHideDelay;
            break;
        case DockChoice::autoHideLeft:
            target.orientation = "left";
            target.autoHideDelay = base.autoHideDelay;
            break;
        case DockChoice::hidden:
            // Calling an empty `std::function` throws, so a context without an edge source falls
            // back to the bottom.
            target.orientation = dockOrientationFor(context.taskbarEdge ? context.taskbarEdge() : TaskbarEdge::bottom);
            target.autoHideDelay = hiddenDelay;
            break;
    }
    dockApply(context, target);
    context.diagnostics.info("dock set to " + std::string(DockChoices::rawValue(choice)));
}

// Starts from the live state, so the hiding, orientation and delay stay as they are. The original
// is saved before the change, so `dockRestore` undoes the effect as well.
void dockSetMinimizeEffect(const Context& context, MinimizeEffect effect) {
    saveDockOriginalOnce(context);
    State target = dockRead(context);
    target.minimizeEffect = std::string(rawValue(effect));
    dockApply(context, target);
}

void dockReapplyAtLaunch(const Context& context) {
    const auto raw = dockOwnDefaults(context).string(desiredKey).value;
    if (!raw) return;
    const auto choice = DockChoices::fromRawValue(*raw);
    // An unknown stored value is ignored and left in place. A Dock that still matches the choice
    // is not relaunched at each start of the program.
    if (!choice || dockCurrentChoice(context) == choice) return;
    dockSetChoice(context, *choice);
    context.diagnostics.info("dock applied again at launch: " + *raw);
}

void dockFollowTaskbarEdge(const Context& context, TaskbarEdge edge) {
    State target = dockRead(context);
    // Only a fully hidden Dock takes its side from the taskbar; the other choices have an
    // orientation of their own that must not be moved.
    if (!isDockFullyHidden(target)) return;
    target.orientation = dockOrientationFor(edge);
    dockApply(context, target);
}

void dockRestore(const Context& context, bool keepDesired) {
    auto& defaults = dockOwnDefaults(context);
    // With `keepDesired` the choice stays stored, so `dockReapplyAtLaunch` sets it again at the
    // next launch; without it the restore is lasting.
    if (!keepDesired) defaults.remove(desiredKey);
    const auto saved = dockSavedState(context);
    if (!saved) return;
    dockApply(context, *saved);
    // Once put back, the original is forgotten, so that the next change saves whatever state the
    // user has by then.
    defaults.remove(originalKey);
    context.diagnostics.info("dock restored");
}

std::vector<PinnedApp> dockPinnedApps(const Context& context) {
    auto& dock = dockPreferencesDomain(context);
    // Another process writes this domain, so it is synchronized before the tiles are read.
    dock.synchronize();
    const auto tiles = dock.array("persistent-apps").value;
    if (!tiles) return {};
    // One entry that is not a dictionary gives an empty result for the whole list; a tile that
    // merely lacks usable data is skipped further down.
    if (std::any_of(tiles->begin(), tiles->end(), [](const auto& tile) { return !tile.asDictionary(); })) return {};
    std::vector<PinnedApp> result;
    std::set<std::string> seen;
    const platform::FileSystem& files = *context.platform.files;
    for (const auto& tile : *tiles) {
        const auto& dictionary = *tile.asDictionary();
        const auto dataIt = dictionary.find("tile-data");
        const auto* data = dataIt == dictionary.end() ? nullptr : dataIt->second.asDictionary();
        if (!data) continue;
        std::optional<std::string> location;
        // The identifier is asked first, as it finds an application that has moved since it was
        // pinned; the stored URL is the fallback.
        if (const auto id = data->find("bundle-identifier"); id != data->end())
            if (const auto text = id->second.asString()) location = context.platform.workspace->urlForApplication(*text);
        if (!location) {
            const auto fileData = data->find("file-data");
            const auto* file = fileData == data->end() ? nullptr : fileData->second.asDictionary();
            const auto url = file && file->count("_CFURLString") ? file->at("_CFURLString").asString() : std::nullopt;
            if (url) location = url->starts_with("file:") ? JumpList::documentPath(*url) : *url;
        }
        if (!location || !files.exists(*location)) continue;
        const auto bundle = files.bundleInfo(*location);
        const auto bundleID = bundle ? bundle->identifier() : std::nullopt;
        // The identifier comes from the bundle found on disk, not from the tile. Of two tiles that
        // lead to the same one, the first keeps its place.
        if (!bundleID || !seen.insert(*bundleID).second) continue;
        result.push_back({*bundleID, *location, Text::withoutAppExtension(files.displayName(*location))});
    }
    return result;
}

}  // namespace DockManager

}  // namespace tamsel
