/*
 * Builds the Start menu's context, group and power menus as items whose handlers run later, when a
 * choice is made. Titles and enabled states are read while a menu is built, so a built menu does
 * not follow later changes. Handlers hold pointers to the store, the model or the run loop, and
 * their own copies of entries, records and ids, so the builder's arguments may go once it returns.
 * Pin and group edits go to the store, opening and revealing go through the model's callbacks, and
 * a power action closes the menu first.
 */
#include "app/start/StartMenuActions.h"

#include <algorithm>

#include "app/shell/SettingsStore.h"
#include "app/start/StartMenuModel.h"
#include "core/Localization.h"
#include "core/StartGroups.h"
#include "platform/RunLoop.h"

namespace tamsel::StartMenuActions {

namespace {

platform::MenuItem startMenuItem(std::string title, std::function<void()> handler, bool enabled = true) {
    platform::MenuItem item;
    item.title = std::move(title);
    item.handler = std::move(handler);
    item.enabled = enabled;
    return item;
}

// Compares bundle identifiers alone, so a member whose name or URL differs from the record being
// added still counts as the same application.
bool groupHolds(const StartGroup& group, const std::string& bundleID) {
    return std::any_of(group.apps.begin(), group.apps.end(),
                       [&](const PinnedApp& member) { return member.bundleID == bundleID; });
}

}  // namespace

std::optional<PinnedApp> pinRecord(const AppEntry& entry) {
    if (!entry.bundleID) return std::nullopt;
    return PinnedApp{*entry.bundleID, entry.url, entry.name};
}

platform::Menu appContextMenu(const AppEntry& entry, const std::optional<StartGroup>& group, SettingsStore& store,
                              StartMenuModel& model) {
    SettingsStore* s = &store;
    StartMenuModel* m = &model;
    platform::Menu menu;
    menu.items.push_back(startMenuItem(tr("Open"), [m, entry] {
        if (m->onLaunch) m->onLaunch(entry);
    }));
    // Without a record the menu shrinks to Open and Show in Finder, since the items in between go
    // by bundle identifier.
    if (const auto app = pinRecord(entry)) {
        // Refers into the local record, but capturing it by value copies the string, so the
        // handlers below stay valid after this function returns.
        const std::string& id = app->bundleID;
        menu.items.push_back(startMenuItem(tr(store.isPinnedInStart(id) ? "Unpin from Start" : "Pin to Start"),
                                           [s, app = *app] { s->toggleStartPin(app); }));
        // The parent item gets an empty handler because the choice is made in its submenu, which
        // is built here at once rather than when it opens.
        platform::MenuItem add = startMenuItem(tr("Add to group"), {});
        add.submenu = addToGroupItems(*app, store, model);
        menu.items.push_back(std::move(add));
        if (group) {
            // The place decides which moves are enabled: of three members the first can only go
            // right (0 + 1 < 3), the last only left (2 + 1 < 3 fails), and a lone one neither way.
            // Adding to the position also avoids subtracting from an unsigned size of zero.
            const auto& apps = group->apps;
            const auto found = std::find_if(apps.begin(), apps.end(), [&](const PinnedApp& a) { return a.bundleID == id; });
            // Not found counts as the first place.
            const size_t position = found == apps.end() ? 0 : static_cast<size_t>(found - apps.begin());
            const Uuid groupID = group->id;
            menu.items.push_back(startMenuItem(
                tr("Move Left"), [s, id, groupID] { s->moveAppInStartGroup(id, groupID, -1); }, position > 0));
            menu.items.push_back(startMenuItem(
                tr("Move Right"), [s, id, groupID] { s->moveAppInStartGroup(id, groupID, 1); },
                position + 1 < apps.size()));
            menu.items.push_back(
                startMenuItem(tr("Remove from Group"), [s, id, groupID] { s->removeAppFromStartGroup(id, groupID); }));
        }
        // Unpinning needs only the identifier and goes straight to the store, while pinning hands
        // the whole entry to the model's callback and does nothing when that is unset.
        if (store.isPinned(id))
            menu.items.push_back(startMenuItem(tr("Unpin from taskbar"), [s, id] { s->unpin(id); }));
        else
            menu.items.push_back(startMenuItem(tr("Pin to taskbar"), [m, entry] {
                if (m->onPinToTaskbar) m->onPinToTaskbar(entry);
            }));
    }
    menu.items.push_back(startMenuItem(tr("Show in Finder"), [m, entry] {
        if (m->onRevealInFinder) m->onRevealInFinder(entry);
    }));
    return menu;
}

std::vector<platform::MenuItem> addToGroupItems(const PinnedApp& app, SettingsStore& store, StartMenuModel& model) {
    SettingsStore* s = &store;
    StartMenuModel* m = &model;
    std::vector<platform::MenuItem> items;
    // The list is read only while the items are built. Each handler keeps the group's id rather
    // than its place, so it still names the same group if the order changes before the choice.
    const auto& groups = store.startGroups();
    for (const StartGroup& group : groups)
        items.push_back(startMenuItem(
            store.startGroupName(group), [s, app, id = group.id] { s->addAppToStartGroup(app, id); },
            !groupHolds(group, app.bundleID)));
    if (!groups.empty()) items.push_back(platform::MenuItem::separator());
    // At the limit the item stays in the menu but is disabled.
    items.push_back(startMenuItem(
        tr("New Group"), [s, m, app] { createGroup(app, *s, *m); }, groups.size() < StartGroups::maxGroups));
    return items;
}

void createGroup(const PinnedApp& app, SettingsStore& store, StartMenuModel& model) {
    // The store returns only an id, so the new group is looked up in its list to get the record
    // that renaming starts from.
    const auto id = store.newStartGroup(app);
    if (!id) return;
    for (const StartGroup& group : store.startGroups())
        if (group.id == *id) return model.beginRenaming(group);
}

platform::Menu groupMenu(const StartGroup& group, size_t index, SettingsStore& store, StartMenuModel& model) {
    SettingsStore* s = &store;
    StartMenuModel* m = &model;
    // Bounds the downward move: with three groups, index 2 gives 2 + 1 < 3, which fails, so the
    // last group cannot go down and a single one can move neither way.
    const size_t count = store.startGroups().size();
    const Uuid id = group.id;
    platform::Menu menu;
    // Captures the whole group, so renaming starts from the name it had when the menu was built.
    menu.items.push_back(startMenuItem(tr("Rename Group"), [m, group] { m->beginRenaming(group); }));
    menu.items.push_back(startMenuItem(tr("Move Group Up"), [s, id] { s->moveStartGroup(id, -1); }, index > 0));
    menu.items.push_back(
        startMenuItem(tr("Move Group Down"), [s, id] { s->moveStartGroup(id, 1); }, index + 1 < count));
    menu.items.push_back(platform::MenuItem::separator());
    menu.items.push_back(startMenuItem(tr("Delete Group"), [s, id] { s->deleteStartGroup(id); }));
    return menu;
}

std::string powerSymbol(PowerAction action) {
    switch (action) {
        case PowerAction::sleep: return "moon";
        case PowerAction::lock: return "lock";
        case PowerAction::logOut: return "rectangle.portrait.and.arrow.right";
        case PowerAction::restart: return "arrow.clockwise";
        case PowerAction::shutDown: return "power";
    }
    // Reached only by a value outside the listed actions. The switch has no default, so a compiler
    // can warn when a new action lacks a symbol.
    return "power";
}

template <size_t N>
std::vector<platform::MenuItem> powerMenuItems(const std::array<PowerAction, N>& actions, StartMenuModel& model,
                                               platform::RunLoop& loop) {
    std::vector<platform::MenuItem> items;
    for (const PowerAction action : actions) {
        platform::MenuItem item = startMenuItem(PowerActions::title(action), [action, m = &model, l = &loop] {
            runPowerAction(action, *m, *l);
        });
        item.symbolName = powerSymbol(action);
        items.push_back(std::move(item));
    }
    return items;
}

// The template's body is visible only in this source, so each array length in use needs its own
// instantiation: five for the full list, four for the one without log out. A menu of another
// length would not link until it gets one too.
template std::vector<platform::MenuItem> powerMenuItems(const std::array<PowerAction, 5>&, StartMenuModel&,
                                                        platform::RunLoop&);
template std::vector<platform::MenuItem> powerMenuItems(const std::array<PowerAction, 4>&, StartMenuModel&,
                                                        platform::RunLoop&);

void runPowerAction(PowerAction action, StartMenuModel& model, platform::RunLoop& loop) {
    if (model.onClose) model.onClose();
    // A copy, so the queued call keeps its own callback and does not reach back into the model
    // when it runs. When none is set, the menu still closes and nothing is posted.
    auto perform = model.performPowerAction;
    if (perform) loop.post([perform, action] { perform(action); });
}

}  // namespace tamsel::StartMenuActions
