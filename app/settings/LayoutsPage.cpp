/*
 * Shows the split layouts as tiles and edits one of them at a time on a working copy. open() sets
 * `editing` and `editor` together, and the saving, cancelling and deleting paths clear them
 * together; the editor card exists only while both are set. The card's controls change the copy
 * through the page's methods, which emit `changed` so that labels, preview and enabled buttons can
 * be described again. The layout service sees a template only in save() and deleteLayout(), and
 * its list of custom templates reports back through the observer.
 */
#include "app/settings/LayoutsPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "core/Uuid.h"

namespace tamsel {

namespace {

// Taken off all four sides, so two zones that touch are drawn 3 apart.
constexpr double layoutZoneInset = 1.5;
constexpr double layoutZoneRadius = 2;
constexpr double layoutTileWidthMin = 140;
constexpr double layoutTileWidthMax = 150;

}  // namespace

namespace LayoutPreview {

// A zone framed 48 × 60 at the origin becomes a rectangle of 45 × 57 at (1.5, 1.5): the size loses
// the inset twice, once for each side.
std::vector<SettingsShape> shapes(const LayoutTemplate& layout) {
    std::vector<SettingsShape> result;
    const auto zones = layout.zones();
    for (size_t i = 0; i < zones.size(); ++i) {
        const Rect frame = zones[i].frame(Rect(0, 0, size.width, size.height));
        SettingsShape shape;
        shape.frame = Rect(frame.minX() + layoutZoneInset, frame.minY() + layoutZoneInset,
                           frame.width() - 2 * layoutZoneInset, frame.height() - 2 * layoutZoneInset);
        shape.cornerRadius = layoutZoneRadius;
        // Gives 0.25, 0.35 and 0.45 in turn, so neighbours in the zone order differ; the fourth
        // zone starts again at 0.25.
        shape.fillOpacity = 0.25 + 0.1 * static_cast<double>(i % 3);
        shape.lineWidth = 1;
        result.push_back(shape);
    }
    return result;
}

SettingsControl control(const LayoutTemplate& layout, double scale, Size frame) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::drawing;
    control.shapes = shapes(layout);
    control.canvas = size;
    control.scale = scale;
    control.width = frame.width;
    control.height = frame.height;
    return control;
}

}  // namespace LayoutPreview

void LayoutEditor::addColumn() {
    // A new column starts at the lower bound of both steppers: weight 1 and one row.
    if (canAddColumn()) layout.columns.push_back({1.0, 1});
}

void LayoutEditor::removeColumn() {
    // The last column goes with its weight and rows; adding one again brings back the starting
    // values, not the old ones.
    if (canRemoveColumn()) layout.columns.pop_back();
}

void LayoutEditor::setWeight(size_t column, long weight) {
    // An index past the end is ignored, as a control may still refer to a column that was removed.
    // A weight of 7 is stored as 4.
    if (column < layout.columns.size())
        layout.columns[column].weight = static_cast<double>(std::clamp(weight, minWeight, maxWeight));
}

void LayoutEditor::setRows(size_t column, long rows) {
    if (column < layout.columns.size())
        layout.columns[column].rows = static_cast<int>(std::clamp(rows, minRows, maxRows));
}

bool LayoutEditor::canSave() const { return !Text::trimmingSpaces(layout.name).empty(); }

long LayoutEditor::shownWeight(double weight) {
    // Comes first because a NaN fails both comparisons below and would reach the cast, whose
    // result is undefined for it.
    if (std::isnan(weight)) return 0;
    // Compared as doubles: the long range's ends are not all exact doubles.
    constexpr double top = 9223372036854775808.0;  // 2^63
    // 2^63 itself is already one more than the largest 64-bit long, hence >=. The negative end,
    // -2^63, is a valid long, so the next test excludes it with a plain <.
    if (weight >= top) return std::numeric_limits<long>::max();
    if (weight < -top) return std::numeric_limits<long>::min();
    // In range now, so the cast is defined: 2.7 gives 2 and -0.5 gives 0.
    return static_cast<long>(std::trunc(weight));
}

LayoutsPage::LayoutsPage(LayoutServiceSeam& layouts) : layouts_(layouts) {
    // The list passed in is not kept; content() reads the service's current list when it builds
    // the tiles.
    observer_ = layouts_.custom.changed.connect([this](const std::vector<LayoutTemplate>&) { changed.emit(); });
}

// Built-in templates get no links, so they cannot be edited or deleted from here. Edit captures a
// copy of the template as it was when the tile was built, while Delete needs just the id.
SettingsControl LayoutsPage::tile(const LayoutTemplate& layout) {
    using namespace SettingsControls;
    SettingsControl tile;
    tile.kind = SettingsControl::Kind::column;
    tile.centred = true;
    tile.spacing = 6;
    tile.children.push_back(LayoutPreview::control(layout));
    tile.children.push_back(text(layout.displayName(), SettingsMetrics::footnoteFontSize));
    if (!layout.isBuiltIn)
        tile.children.push_back(row({link(tr("Edit"), [this, layout] { edit(layout); }),
                                     link(tr("Delete"), [this, id = layout.id] { deleteLayout(id); })},
                                    0, 10));
    return tile;
}

// `editor` must hold a value, since it is read without a test; content() checks that before the
// call. The callbacks capture the column's index and not a reference into the layout, which may
// change before they run.
SettingsCard LayoutsPage::editorCard() {
    using namespace SettingsControls;
    const LayoutTemplate& layout = editor->layout;
    SettingsCard card{tr("Edit layout"), std::nullopt, {}};

    SettingsControl field;
    field.kind = SettingsControl::Kind::textField;
    field.label = tr("Name");
    field.text = layout.name;
    field.width = 220;
    field.onText = [this](const std::string& name) { setName(name); };
    // At 1.25 the 96 × 60 drawing measures 120 × 75, which leaves a margin of 2 at the sides and
    // 1.5 above and below in its frame.
    SettingsControl nameRow =
        row({std::move(field), spacer(), LayoutPreview::control(layout, 1.25, Size{124, 78})}, 0, 16);
    nameRow.topAligned = true;
    card.content.push_back(std::move(nameRow));

    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const LayoutTemplate::Column& column = layout.columns[i];
        SettingsControl label = text(trf("Column %ld", {static_cast<long>(i + 1)}));
        label.width = 70;
        // The label shows the stored weight and the stepper a bounded one: a weight of 9 reads
        // "Width 9" while the stepper stands at 4, and the next step goes through setWeight(),
        // which stores a value within the bounds.
        const long weight = LayoutEditor::shownWeight(column.weight);
        // The arrows step from a value within the bounds, whatever a hand-edited file holds.
        const long stepped = std::clamp(weight, LayoutEditor::minWeight, LayoutEditor::maxWeight);
        card.content.push_back(
            row({std::move(label),
                 stepper(trf("Width %ld", {weight}), stepped, LayoutEditor::minWeight, LayoutEditor::maxWeight,
                         [this, i](long value) { setWeight(i, value); }),
                 stepper(trf("Windows %ld", {static_cast<long>(column.rows)}), column.rows, LayoutEditor::minRows,
                         LayoutEditor::maxRows, [this, i](long value) { setRows(i, value); }),
                 spacer()},
                0, 12));
    }

    // The buttons use the same tests as the editor's own methods, so an enabled button is one
    // whose press has an effect.
    card.content.push_back(row({button(tr("Add Column"), [this] { addColumn(); }, editor->canAddColumn()),
                                button(tr("Remove Column"), [this] { removeColumn(); }, editor->canRemoveColumn())}));
    SettingsControl saveButton = button(tr("Save"), [this] { save(); }, editor->canSave());
    saveButton.isDefault = true;
    card.content.push_back(row({spacer(), button(tr("Cancel"), [this] { cancel(); }), std::move(saveButton)}));
    return card;
}

SettingsPageContent LayoutsPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    SettingsCard list{tr("Split layouts"),
                      tr("Right-click an empty part of the taskbar ▸ Apply layout to place the windows of that "
                         "display, front window first. Right-click a button ▸ Snap window for one window."),
                      {}};
    SettingsControl grid;
    grid.kind = SettingsControl::Kind::grid;
    grid.columnMinimum = layoutTileWidthMin;
    grid.columnMaximum = layoutTileWidthMax;
    grid.spacing = 10;
    grid.rowSpacing = 14;
    for (const LayoutTemplate& layout : LayoutTemplate::builtIns()) grid.children.push_back(tile(layout));
    // The user's templates follow the built-in ones, in the order the service holds them.
    for (const LayoutTemplate& layout : layouts_.custom.get()) grid.children.push_back(tile(layout));
    list.content.push_back(std::move(grid));
    list.content.push_back(button(tr("New Layout…"), [this] { newLayout(); }));
    page.cards.push_back(std::move(list));
    if (editing && editor) page.cards.push_back(editorCard());
    return page;
}

void LayoutsPage::open(LayoutTemplate layout) {
    // The same template keeps its unsaved edits; any other starts the editor afresh.
    if (!editor || editor->layout.id != layout.id) editor.emplace(layout);
    // The move comes last, because the id test and the working copy above still need the template.
    editing = std::move(layout);
    changed.emit();
}

void LayoutsPage::newLayout() {
    LayoutTemplate layout;
    // A fresh id matches no open editor, so open() starts a new working copy even when another new
    // layout is being edited.
    layout.id = Uuid::random().string();
    layout.name = tr("My layout");
    layout.columns = {{1.0, 1}, {1.0, 1}};
    layout.isBuiltIn = false;
    open(std::move(layout));
}

void LayoutsPage::edit(const LayoutTemplate& layout) { open(layout); }

void LayoutsPage::deleteLayout(const std::string& id) {
    // Deleting the template being edited closes its editor, so no later Save brings it back.
    if (editing && editing->id == id) {
        editing.reset();
        editor.reset();
    }
    // Called after the editor is closed: the service may report its changed list at once through
    // the observer, and the page must not show the old editor then.
    layouts_.deleteLayout(id);
    changed.emit();
}

void LayoutsPage::save() {
    if (!editor || !editor->canSave()) return;
    // Copied out first, since clearing the editor destroys the layout it holds.
    const LayoutTemplate layout = editor->layout;
    editing.reset();
    editor.reset();
    layouts_.save(layout);
    changed.emit();
}

void LayoutsPage::cancel() {
    editing.reset();
    editor.reset();
    changed.emit();
}

void LayoutsPage::setName(const std::string& name) {
    if (!editor) return;
    editor->layout.name = name;
    // The emit is needed while the user types, because whether Save is enabled depends on the
    // name.
    changed.emit();
}

void LayoutsPage::addColumn() {
    if (!editor) return;
    editor->addColumn();
    changed.emit();
}

void LayoutsPage::removeColumn() {
    if (!editor) return;
    editor->removeColumn();
    changed.emit();
}

void LayoutsPage::setWeight(size_t column, long weight) {
    if (!editor) return;
    editor->setWeight(column, weight);
    changed.emit();
}

void LayoutsPage::setRows(size_t column, long rows) {
    if (!editor) return;
    editor->setRows(column, rows);
    changed.emit();
}

}  // namespace tamsel
