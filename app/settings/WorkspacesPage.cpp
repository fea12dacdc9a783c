/*
 * Shows the workspace engine's snapshots as rows and turns presses on them into engine calls. The
 * list itself is not kept here: content() reads it from the engine, and the engine's change signal
 * is passed on as changed. What the page does keep is the state of one open name field, in
 * renaming, newName and justSaved_. Since the engine does not know of that state, the methods that
 * open or close the field emit changed themselves.
 */
#include "app/settings/WorkspacesPage.h"

#include <memory>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "core/Localization.h"
#include "core/Text.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace tamsel {

WorkspacesPage::WorkspacesPage(Services services) : services_(std::move(services)) {
    observer_ = services_.engine.snapshots.changed.connect(
        [this](const std::vector<WorkspaceSnapshot>&) { changed.emit(); });
}

std::string WorkspacesPage::dateText(Date date, const std::string& localeIdentifier,
                                     const std::string& timeZoneIdentifier) {
    const icu::Locale locale(localeIdentifier.c_str());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    // Without a formatter the date is left empty, and the row still shows its window count.
    if (!format) return {};
    // The formatter takes ownership of the zone. ICU answers an identifier it does not know with a
    // zone that behaves as GMT, so the time is then shown in GMT.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneIdentifier)));
    icu::UnicodeString text;
    // ICU counts time in milliseconds since 1970 as a double: 1.5 seconds becomes 1500.
    format->format(date.unixSeconds() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

SettingsControl WorkspacesPage::row(const WorkspaceSnapshot& snapshot) {
    using namespace SettingsControls;
    SettingsControl row;
    row.kind = SettingsControl::Kind::row;
    row.spacing = 10;
    if (renaming == snapshot.id) {
        SettingsControl field;
        field.kind = SettingsControl::Kind::textField;
        // The typed text, not the snapshot's name, so that a redraw in the middle of a rename
        // keeps what has been typed.
        field.text = newName;
        field.width = 200;
        field.focused = true;
        field.onText = [this](const std::string& text) { setNewName(text); };
        field.onSubmit = [this, id = snapshot.id] { commitRename(id); };
        row.children.push_back(std::move(field));
    } else {
        SettingsControl names;
        names.kind = SettingsControl::Kind::column;
        names.spacing = 2;
        names.children.push_back(text(snapshot.name, SettingsMetrics::bodyFontSize, SettingsColor::label));
        names.children.push_back(text(
            trf("%ld windows · %@", {static_cast<long>(snapshot.windows.size()),
                                     dateText(snapshot.createdAt, services_.localeIdentifier,
                                              services_.timeZoneIdentifier)}),
            SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel));
        row.children.push_back(std::move(names));
    }
    row.children.push_back(spacer());
    // The snapshot is captured by value: the engine's list may change while the button exists.
    row.children.push_back(button(tr("Restore"), [this, snapshot] { restore(snapshot); }));
    SettingsControl more;
    more.kind = SettingsControl::Kind::menuButton;
    more.symbol = "ellipsis.circle";
    more.children = {
        button(tr("Update with Current Windows"), [this, snapshot] { updateWithCurrentWindows(snapshot); }),
        button(tr("Rename"), [this, snapshot] { startRename(snapshot); }), separator(),
        button(tr("Delete"), [this, id = snapshot.id] { deleteWorkspace(id); })};
    row.children.push_back(std::move(more));
    return row;
}

SettingsPageContent WorkspacesPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    SettingsCard card{tr("Workspaces"),
                      tr("Restoring is best effort: windows are matched by app and title. Apps that are closed can be "
                         "opened first; windows that cannot be found are listed afterwards."),
                      {}};
    const auto& snapshots = services_.engine.snapshots.get();
    if (snapshots.empty())
        card.content.push_back(
            text(tr("No workspaces yet. Arrange your windows, then save them here or from the taskbar menu."),
                 SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel, true));
    for (const WorkspaceSnapshot& snapshot : snapshots) card.content.push_back(row(snapshot));
    card.content.push_back(button(tr("Save Current Windows…"), [this] { saveCurrentWindows(); }));
    page.cards.push_back(std::move(card));
    return page;
}

void WorkspacesPage::saveCurrentWindows() {
    WorkspaceEngineSeam& engine = services_.engine;
    // The number is the present count plus one, so with two workspaces saved the proposal is
    // "Workspace 3".
    const std::string name = trf("Workspace %ld", {static_cast<long>(engine.snapshots->size() + 1)});
    const WorkspaceSnapshot snapshot = engine.capture(name);
    // An empty capture is dropped before anything is added, and no name field opens.
    if (snapshot.windows.empty()) return;
    engine.add(snapshot);
    newName = snapshot.name;
    renaming = snapshot.id;
    justSaved_ = snapshot.id;
    // Adding may already have caused a redraw, but before renaming was set. This one shows the new
    // row with its name field open.
    changed.emit();
}

void WorkspacesPage::restore(const WorkspaceSnapshot& snapshot) {
    // An empty function would throw when called, so without a restore service the press does
    // nothing.
    if (services_.restore) services_.restore(snapshot);
}

void WorkspacesPage::updateWithCurrentWindows(const WorkspaceSnapshot& snapshot) {
    // Kept even when the capture finds no window.
    services_.engine.update(snapshot.id, services_.engine.capture(snapshot.name));
}

void WorkspacesPage::startRename(const WorkspaceSnapshot& snapshot) {
    newName = snapshot.name;
    renaming = snapshot.id;
    // Forgets the fresh save, so a name cleared in this rename is handed to the engine rather than
    // ignored.
    justSaved_.reset();
    changed.emit();
}

void WorkspacesPage::setNewName(const std::string& name) {
    // The field shows what is typed; nothing else on the page depends on it.
    newName = name;
}

void WorkspacesPage::commitRename(const Uuid& id) {
    // Worked out before justSaved_ is reset below. Submitting "  " right after saving leaves
    // "Workspace 3" in place; submitting it after Rename passes it to the engine's rename.
    const bool keepsSavedName = justSaved_ == id && Text::trimmingSpaces(newName).empty();
    justSaved_.reset();
    if (!keepsSavedName) services_.engine.rename(id, newName);
    renaming.reset();
    // Needed even when the engine was not called or saw no difference, since the field closes only
    // on a redraw.
    changed.emit();
}

void WorkspacesPage::deleteWorkspace(const Uuid& id) { services_.engine.deleteWorkspace(id); }

}  // namespace tamsel
