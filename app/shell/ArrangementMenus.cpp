/*
 * Builds the arrangement items and submenus from the services' present state and runs the dialogs
 * behind them. The menus are snapshots: titles, check marks and enabled states are fixed when an
 * item is built, and its handler acts later through the services, the front-window operations or
 * the settings window. Saving a workspace asks for a name, captures and then stores. Restoring may
 * ask about missing applications, hands the work to the engine and gets a report in a callback,
 * which can lead back into another restore.
 */
#include "app/shell/ArrangementMenus.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/shell/Weakly.h"
#include "app/shell/support/ClosureMenuItem.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"

namespace tamsel {

using platform::MenuItem;

namespace {

// Built-in layouts are titled by their id; a template that is not one of them by its name.
std::string layoutMenuTitle(const LayoutTemplate& layout, bool builtIn) {
    return builtIn ? layout.displayName() : layout.name;
}

std::string joinedArrangementNames(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes before each name but the first, so "A" and "B" give "A, B" and an empty
    // list gives an empty text.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A parent item with no action of its own; the caller fills its submenu before adding it to the
// menu.
MenuItem submenuItem(const std::string& title) {
    MenuItem item = ClosureMenuItem(title, "", {});
    return item;
}

}  // namespace

ArrangementMenus::ArrangementMenus(const platform::Platform& platform, ShellServices& services, FrontWindowOps& front,
                                   ShellWindows& windows)
    : platform_(platform), services_(services), front_(front), windows_(windows) {}

void ArrangementMenus::arrangementMenuItems(std::vector<MenuItem>& menu, const DisplayArea& display) {
    // Trust is read once for the whole menu, so a change shows only in a menu built afterwards.
    const bool trusted = services_.permission().isTrusted();
    const std::pair<WindowArrangement, const char*> arrangements[] = {
        {WindowArrangement::cascade, "Cascade windows"},
        {WindowArrangement::sideBySide, "Show windows side by side"},
        {WindowArrangement::stacked, "Show windows stacked"},
    };
    for (const auto& [arrangement, title] : arrangements) {
        // The handler runs long after this loop, so it takes its own copies of the arrangement and
        // the display. It also uses this object, which may be gone by then, hence the weak hold on
        // alive_.
        ClosureMenuItem item(tr(title), "", weakly(alive_, [this, arrangement = arrangement, display] {
                                 front_.arrangeWindows(arrangement, display);
                             }));
        item.enabled = trusted;
        menu.push_back(std::move(item));
    }
    MenuItem layouts = submenuItem(tr("Apply layout"));
    layoutPresetMenu(layouts.submenu, trusted, display);
    menu.push_back(std::move(layouts));
    MenuItem workspaces = submenuItem(tr("Workspaces"));
    workspacesMenu(workspaces.submenu, trusted);
    menu.push_back(std::move(workspaces));
    MenuItem profiles = submenuItem(tr("Profiles"));
    // Takes no trust flag: choosing a profile stays possible without trust, and
    // restoreProfileWorkspace checks trust itself before it moves windows.
    profilesMenu(profiles.submenu);
    menu.push_back(std::move(profiles));
}

void ArrangementMenus::layoutPresetMenu(std::vector<MenuItem>& submenu, bool trusted, const DisplayArea& display) {
    // The flag remembers which list a template came from, as the title depends on it. Built-in
    // layouts come first, then the user's own in their stored order.
    std::vector<std::pair<LayoutTemplate, bool>> templates;
    for (const LayoutTemplate& layout : LayoutTemplate::builtIns()) templates.emplace_back(layout, true);
    for (const LayoutTemplate& layout : services_.layouts().custom.get()) templates.emplace_back(layout, false);
    for (const auto& [layout, builtIn] : templates) {
        ClosureMenuItem item(layoutMenuTitle(layout, builtIn), "",
                             weakly(alive_, [this, layout = layout, display] { front_.applyLayout(layout, display); }));
        item.enabled = trusted;
        submenu.push_back(std::move(item));
    }
    submenu.push_back(MenuItem::separator());
    submenu.push_back(ClosureMenuItem(tr("Edit layouts…"), "",
                                      weakly(alive_, [this] { windows_.openSettings(SettingsTab::layouts); })));
}

void ArrangementMenus::workspacesMenu(std::vector<MenuItem>& submenu, bool trusted) {
    ClosureMenuItem save(tr("Save current windows…"), "", weakly(alive_, [this] { saveWorkspaceDialog(); }));
    save.enabled = trusted;
    submenu.push_back(std::move(save));
    const auto& snapshots = services_.workspaces().snapshots.get();
    // With no saved workspace this separator is left out, because the one before "Manage
    // workspaces…" follows at once and two would stand together.
    if (!snapshots.empty()) submenu.push_back(MenuItem::separator());
    for (const WorkspaceSnapshot& snapshot : snapshots) {
        // The item carries a copy of the whole snapshot, so it restores what was stored when the
        // menu was built, even if the list changes before the click.
        ClosureMenuItem item(snapshot.name, "", weakly(alive_, [this, snapshot] { restoreWorkspace(snapshot); }));
        item.enabled = trusted;
        submenu.push_back(std::move(item));
    }
    submenu.push_back(MenuItem::separator());
    submenu.push_back(ClosureMenuItem(tr("Manage workspaces…"), "",
                                      weakly(alive_, [this] { windows_.openSettings(SettingsTab::workspaces); })));
}

void ArrangementMenus::profilesMenu(std::vector<MenuItem>& submenu) {
    const ProfileConfig& config = services_.profiles().config.get();
    for (const TaskbarProfile& profile : config.profiles) {
        // Only the id is captured, unlike the workspace items, so the profile's contents are not
        // frozen in the menu.
        ClosureMenuItem item(profile.displayName(), "", weakly(alive_, [this, id = profile.id] {
                                 services_.profiles().apply(id, ProfileSwitchReason::manual);
                             }));
        if (config.activeID == profile.id) item.state = platform::MenuItemState::on;
        submenu.push_back(std::move(item));
    }
    if (!config.profiles.empty()) submenu.push_back(MenuItem::separator());
    submenu.push_back(ClosureMenuItem(tr("Save Current Settings as Profile…"), "",
                                      weakly(alive_, [this] { saveSettingsAsProfile(); })));
    submenu.push_back(ClosureMenuItem(tr("Manage profiles…"), "",
                                      weakly(alive_, [this] { windows_.openSettings(SettingsTab::profiles); })));
}

std::optional<std::string> ArrangementMenus::askName(const std::string& message, const std::string& informative,
                                                     const std::string& placeholder,
                                                     const std::function<std::string()>& fallback) {
    // Brings the program to the front first, as the menu can be used while another application is
    // active and the alert needs the keyboard for its name field.
    platform_.application->activate(true);
    platform::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    // The fallback name is filled in from the start, so pressing "Save" at once accepts it.
    alert.accessoryText = fallback();
    alert.accessoryPlaceholder = placeholder;
    alert.buttons = {tr("Save"), tr("Cancel")};
    const platform::AlertResponse response = platform_.alerts->runModal(alert);
    // Answers are indexes into alert.buttons, so 0 is "Save". Reordering the buttons means
    // changing this test.
    if (response.button != 0) return std::nullopt;
    std::string name = Text::trimmingSpaces(response.accessoryText);
    // The count may have changed while the alert was open.
    return name.empty() ? fallback() : name;
}

void ArrangementMenus::saveWorkspaceDialog() {
    WorkspaceEngineSeam& engine = services_.workspaces();
    const auto name = askName(
        tr("Save current windows as a workspace"),
        tr("Windows are found again later by app, title and position. Windows of apps that are closed can be "
           "reopened when you restore."),
        tr("Workspace name"), [&engine] {
            // Offers a number one above the count: with two stored workspaces the name is
            // "Workspace 3". The cast gives the argument the type that %ld expects.
            return Format::string(tr("Workspace %ld"), {static_cast<long>(engine.snapshots->size() + 1)});
        });
    if (!name) return;
    // The windows are captured after the name dialog has closed, so they are those open at that
    // moment. The capture is not stored yet, which lets an empty one be dropped below without a
    // trace in the list.
    const WorkspaceSnapshot snapshot = engine.capture(*name);
    if (snapshot.windows.empty()) {
        platform::Alert alert;
        alert.messageText = tr("No windows to save on this desktop.");
        platform_.alerts->runModal(alert);
        return;
    }
    engine.add(snapshot);
}

void ArrangementMenus::restoreWorkspace(const WorkspaceSnapshot& snapshot) {
    WorkspaceEngineSeam& engine = services_.workspaces();
    const std::vector<std::string> missing = engine.missingApps(snapshot);
    bool openMissingApps = false;
    if (!missing.empty()) {
        // The engine answers with identifiers, while the question shows names. Going through the
        // snapshot's applications and keeping the missing ones gives the names in the snapshot's
        // order.
        const std::set<std::string> missingIDs(missing.begin(), missing.end());
        std::vector<std::string> names;
        for (const WorkspaceSnapshot::App& app : snapshot.apps())
            if (missingIDs.contains(app.bundleID)) names.push_back(app.name);
        platform_.application->activate(true);
        platform::Alert alert;
        alert.messageText = tr("Open the apps that are not running?");
        alert.informativeText = joinedArrangementNames(names);
        alert.buttons = {tr("Open and Arrange"), tr("Arrange Open Windows Only"), tr("Cancel")};
        const size_t answer = platform_.alerts->runModal(alert).button;
        // Button 0 opens the missing applications, 1 arranges only what is open, and anything
        // higher cancels before the engine is called.
        if (answer > 1) return;
        openMissingApps = answer == 0;
    }
    // The report comes after this method has returned, so the callback owns a copy of the
    // snapshot, which "Try Again" needs. With nothing missing the question is skipped and
    // openMissingApps stays false.
    engine.restore(snapshot, openMissingApps, weakly(alive_, [this, snapshot](const WorkspaceRestoreReport& report) {
                       showWorkspaceRestoreResult(report.placed, report.total, report.missingApps, report.refused,
                                                  snapshot);
                   }));
}

void ArrangementMenus::showWorkspaceRestoreResult(int placed, int total, const std::vector<std::string>& missingApps,
                                                  int refused, const WorkspaceSnapshot& snapshot) {
    // The test on total matters for an empty workspace: 0 of 0 would count as complete, but it
    // goes on to "No windows could be placed". A result of 2 of 3 reads "Placed 2 of 3 windows".
    if (total >= 1 && placed == total) return;
    platform_.application->activate(true);
    platform::Alert alert;
    alert.messageText = placed >= 1 ? Format::string(tr("Placed %ld of %ld windows"),
                                                     {static_cast<long>(placed), static_cast<long>(total)})
                                    : tr("No windows could be placed");
    std::vector<std::string> lines;
    if (!missingApps.empty()) lines.push_back(Format::string(tr("Not found: %@"), {joinedArrangementNames(missingApps)}));
    if (refused > 0)
        lines.push_back(Format::string(tr("%ld windows did not allow moving."), {static_cast<long>(refused)}));
    // Joins the lines with a break between them; with no missing application and no refusal the
    // informative text stays empty.
    for (const std::string& line : lines) alert.informativeText += (alert.informativeText.empty() ? "" : "\n") + line;
    alert.buttons = {tr("Try Again"), tr("Skip")};
    // Starts over from the top, so applications that are still missing are asked about again.
    if (platform_.alerts->runModal(alert).button == 0) restoreWorkspace(snapshot);
}

void ArrangementMenus::saveSettingsAsProfile() {
    ProfileServiceSeam& profiles = services_.profiles();
    const auto name = askName(
        tr("Save the current taskbar settings as a profile"),
        tr("A profile keeps the theme, position, size, buttons and displays of the taskbar. Pins, a workspace and "
           "automatic switching can be added in Settings ▸ Profiles."),
        tr("Profile name"), [&profiles] {
            return Format::string(tr("Profile %ld"), {static_cast<long>(profiles.config->profiles.size() + 1)});
        });
    // On "Cancel" there is no name and the settings are not saved as a profile.
    if (name) profiles.addProfileFromCurrentSettings(*name);
}

void ArrangementMenus::restoreProfileWorkspace(const Uuid& workspaceID) {
    if (!services_.permission().isTrusted()) return;
    const auto& snapshots = services_.workspaces().snapshots.get();
    const auto it = std::find_if(snapshots.begin(), snapshots.end(),
                                 [&](const WorkspaceSnapshot& s) { return s.id == workspaceID; });
    // A profile may name a workspace that is no longer in the list; then nothing is restored and
    // nothing is shown.
    if (it == snapshots.end()) return;
    // Started on a later turn, as the profile's switch finishes first.
    platform_.mainLoop->post(weakly(alive_, [this, snapshot = *it] {
        // Passing false keeps missing applications closed, and the empty callback drops the
        // report, so an automatic switch never raises a dialog from here.
        services_.workspaces().restore(snapshot, false, [](const WorkspaceRestoreReport&) {});
    }));
}

}  // namespace tamsel
