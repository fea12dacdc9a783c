#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsPage.h"
#include "core/LayoutTemplate.h"

namespace tamsel {

class LayoutServiceSeam;

// The drawing of one template: its zones as rounded rectangles in the accent colour, inset from
// their whole-point frames in a 96 × 60 area, at three opacities in turn.
namespace LayoutPreview {

inline constexpr Size size{96, 60};
std::vector<SettingsShape> shapes(const LayoutTemplate& layout);
// The drawing as a control, scaled about the centre of a frame (the scaled size when empty).
SettingsControl control(const LayoutTemplate& layout, double scale = 1, Size frame = {});

}  // namespace LayoutPreview

// The editor card's working copy of one template: nothing reaches the service before Save.
class LayoutEditor {
public:
    static constexpr size_t maxColumns = 4;
    static constexpr long minWeight = 1, maxWeight = 4;
    static constexpr long minRows = 1, maxRows = 3;

    explicit LayoutEditor(LayoutTemplate layout) : layout(std::move(layout)) {}

    LayoutTemplate layout;

    bool canAddColumn() const { return layout.columns.size() < maxColumns; }
    bool canRemoveColumn() const { return layout.columns.size() > 1; }
    // Refused past the limits.
    void addColumn();
    void removeColumn();
    // Kept within the steppers' bounds.
    void setWeight(size_t column, long weight);
    void setRows(size_t column, long rows);
    // Not for a name of spaces and tabs only; the name is saved as typed.
    bool canSave() const;

    // The weight as the "Width" stepper shows it: truncated toward zero. A hand-edited weight
    // that is not a number shows 0; one beyond the range of whole numbers shows the nearest end.
    static long shownWeight(double weight);
};

// The Layouts page: the six built-in templates and the user's own as small drawings, and the
// editor card that creates and changes the user's ones. Main thread.
class LayoutsPage final : public SettingsPage {
public:
    explicit LayoutsPage(LayoutServiceSeam& layouts);

    // The template the editor card was opened with; none while it is closed.
    std::optional<LayoutTemplate> editing;
    // The editor's working copy, kept while the same template stays open.
    std::optional<LayoutEditor> editor;

    SettingsPageContent content() override;

    void newLayout();
    void edit(const LayoutTemplate& layout);
    void deleteLayout(const std::string& id);
    void save();
    void cancel();
    // The editor's controls.
    void setName(const std::string& name);
    void addColumn();
    void removeColumn();
    void setWeight(size_t column, long weight);
    void setRows(size_t column, long rows);

private:
    void open(LayoutTemplate layout);
    SettingsControl tile(const LayoutTemplate& layout);
    SettingsCard editorCard();

    LayoutServiceSeam& layouts_;
    Signal<const std::vector<LayoutTemplate>&>::ScopedConnection observer_;
};

}  // namespace tamsel
