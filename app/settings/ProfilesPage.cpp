/*
 * Describes the profile list, the fallback picker and any open editor as cards, built anew on each
 * content() call, and hands the user's choices to the profile service. Changes to the profile
 * config, the workspace snapshots or the store emit `changed`, which tells the outside that the
 * last description is out of date. The open editor in editorHost_ outlives a single description,
 * so its card is added last and its lists are refreshed just before. Callbacks capture copies of
 * profiles and ids, because they run after content() has returned.
 */
#include "app/settings/ProfilesPage.h"

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/SettingsStore.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/Localization.h"

namespace tamsel {

// `services_` is declared first, so icons_ and editorHost_ read the member and not the parameter,
// which has been moved from by then.
ProfilesPage::ProfilesPage(Services services)
    : services_(std::move(services)),
      icons_(*services_.platform.icons),
      editorHost_(*services_.platform.mainLoop, changed) {
    // The three connections capture `this` and are declared last, so they are destroyed first and
    // cut off before the editor host and the services go.
    configObserver_ = services_.profiles.config.changed.connect([this](const ProfileConfig&) { changed.emit(); });
    workspacesObserver_ =
        services_.workspaces.snapshots.changed.connect([this](const std::vector<WorkspaceSnapshot>&) { changed.emit(); });
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

ProfilesPage::~ProfilesPage() = default;

// Only the id goes to the service, so settings in a row's older copy are not carried along.
void ProfilesPage::apply(const TaskbarProfile& profile) {
    services_.profiles.apply(profile.id, ProfileSwitchReason::manual);
}

void ProfilesPage::edit(const TaskbarProfile& profile) {
    // The same profile keeps its open editor and what was typed into it.
    if (editorHost_.edits(profile)) return;
    // The lists given here serve from the opening on; content() replaces them before each drawing
    // of the editor's card.
    editorHost_.open(profile,
                     std::make_unique<ProfileEditor>(
                         ProfileEditor::Services{services_.platform, services_.store, icons_}, profile,
                         services_.workspaces.snapshots.get(), services_.displays.areas(), services_.store.pinned(),
                         [this](const TaskbarProfile& saved) {
                             // `saved` is a reference handed over by the editor, so it is stored
                             // before that editor is closed.
                             services_.profiles.save(saved);
                             editorHost_.close();
                         },
                         [this] { editorHost_.close(); }));
}

void ProfilesPage::updateWithCurrentSettings(const TaskbarProfile& profile) {
    services_.profiles.updateFromCurrentSettings(profile.id);
}

// -1 moves the profile one place up and 1 one place down; the ends of the list are not checked
// here.
void ProfilesPage::move(const TaskbarProfile& profile, int offset) { services_.profiles.move(profile.id, offset); }

void ProfilesPage::deleteProfile(const TaskbarProfile& profile) {
    // An open editor for this profile is closed first, so its Save cannot bring the deleted
    // profile back. An editor for another profile stays open.
    if (editorHost_.edits(profile)) editorHost_.close();
    services_.profiles.deleteProfile(profile.id);
}

void ProfilesPage::newProfileFromCurrentSettings() {
    if (services_.saveSettingsAsProfile) services_.saveSettingsAsProfile();
}

// No id means that the current settings are kept. The config is changed as a copy and set as a
// whole before saveAndRecheck(), which therefore runs with the new fallback in place.
void ProfilesPage::chooseFallback(std::optional<Uuid> id) {
    ProfileConfig config = services_.profiles.config.get();
    config.fallbackID = id;
    services_.profiles.config.set(std::move(config));
    services_.profiles.saveAndRecheck();
}

SettingsPageContent ProfilesPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    const ProfileConfig& config = services_.profiles.config.get();
    const auto& profiles = config.profiles;

    SettingsCard list{
        tr("Profiles"),
        tr("A profile keeps the taskbar's theme, position, size, buttons and displays, and can also set the pinned "
           "apps and restore a workspace. Automatic profiles switch when their conditions start to hold; the first "
           "matching profile in the list wins. Settings you change by hand stay until the conditions change."),
        {}};
    if (profiles.empty())
        list.content.push_back(
            text(tr("No profiles yet. Set up the taskbar the way you like it, then save it as a profile."),
                 SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel, true));
    for (size_t index = 0; index < profiles.size(); ++index) {
        const TaskbarProfile& profile = profiles[index];
        const bool inUse = config.activeID == profile.id;
        SettingsControl row;
        row.kind = SettingsControl::Kind::row;
        row.spacing = 10;

        SettingsControl mark;
        mark.kind = SettingsControl::Kind::symbol;
        mark.symbol = inUse ? "checkmark.circle.fill" : "circle";
        mark.symbolColor = inUse ? SettingsColor::accent : SettingsColor::secondaryLabel;
        mark.toolTip = inUse ? tr("In use") : "";
        row.children.push_back(std::move(mark));

        SettingsControl lines;
        lines.kind = SettingsControl::Kind::column;
        lines.spacing = 2;
        lines.children.push_back(text(profile.displayName(), SettingsMetrics::bodyFontSize, SettingsColor::label));
        lines.children.push_back(
            text(profile.settings.summary(), SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true));
        // Both parts are needed: a profile with automatic switching on but no conditions is still
        // listed as switched by hand.
        const bool automatic = profile.autoSwitch && !profile.trigger.isEmpty();
        lines.children.push_back(
            text(automatic ? trf("Automatic: %@", {profile.trigger.summary()}) : tr("Switched by hand"),
                 SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true));
        row.children.push_back(std::move(lines));

        row.children.push_back(spacer());
        row.children.push_back(button(tr("Apply"), [this, profile] { apply(profile); }));
        row.children.push_back(button(tr("Edit"), [this, profile] { edit(profile); }));

        SettingsControl menu;
        menu.kind = SettingsControl::Kind::menuButton;
        menu.symbol = "ellipsis.circle";
        menu.symbolColor = SettingsColor::secondaryLabel;
        menu.children.push_back(
            button(tr("Update with Current Settings"), [this, profile] { updateWithCurrentSettings(profile); }));
        // The last argument enables the entry. Of three profiles, index 0 cannot move up, and
        // index 2 cannot move down because 2 + 1 is not below 3.
        menu.children.push_back(button(tr("Move Up"), [this, profile] { move(profile, -1); }, index > 0));
        menu.children.push_back(
            button(tr("Move Down"), [this, profile] { move(profile, 1); }, index + 1 < profiles.size()));
        menu.children.push_back(separator());
        menu.children.push_back(button(tr("Delete"), [this, profile] { deleteProfile(profile); }));
        row.children.push_back(std::move(menu));
        list.content.push_back(std::move(row));
    }
    list.content.push_back(
        button(tr("New Profile from Current Settings"), [this] { newProfileFromCurrentSettings(); }));
    page.cards.push_back(std::move(list));

    if (!profiles.empty()) {
        SettingsCard fallback{tr("When no automatic profile matches"), std::nullopt, {}};
        SettingsControl picker;
        picker.kind = SettingsControl::Kind::menuPicker;
        picker.label = tr("Use");
        picker.width = 360;
        // This entry takes position 0, so the profile at i sits at i + 1. With two profiles,
        // choosing 2 gives ids[1].
        picker.options.push_back({tr("Keep the current settings"), std::nullopt});
        if (!config.fallbackID) picker.selected = 0;
        std::vector<Uuid> ids;
        for (size_t i = 0; i < profiles.size(); ++i) {
            picker.options.push_back({profiles[i].displayName(), std::nullopt});
            ids.push_back(profiles[i].id);
            // A fallback id that matches no listed profile leaves `selected` untouched, so neither
            // a profile nor the first entry is marked for it.
            if (config.fallbackID == profiles[i].id) picker.selected = i + 1;
        }
        // The captured ids keep the order that was drawn, so an index still means the same profile
        // if the list is reordered meanwhile.
        picker.onChoose = [this, ids](size_t index) {
            chooseFallback(index >= 1 && index <= ids.size() ? std::optional(ids[index - 1]) : std::nullopt);
        };
        fallback.content.push_back(std::move(picker));
        page.cards.push_back(std::move(fallback));
    }

    if (ProfileEditor* editor = editorHost_.editor(); editor && editorHost_.editing()) {
        // The lists of the moment the page draws.
        editor->workspaces = services_.workspaces.snapshots.get();
        // Only the lists are replaced; the editor's working copy, with its unsaved edits, is left
        // alone.
        editor->displays = services_.displays.areas();
        editor->currentPins = services_.store.pinned();
        page.cards.push_back(editor->card());
    }
    return page;
}

}  // namespace tamsel
