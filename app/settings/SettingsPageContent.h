#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "core/Geometry.h"
#include "platform/Icons.h"

namespace tamsel {

// The colours a settings page names; the painter resolves them in the window's appearance.
enum class SettingsColor { label, secondaryLabel, red, orange, green, accent, link };

// One option of a picker: its title and, for a two-line option, the explanation under it.
struct PickerOption {
    std::string title;
    std::optional<std::string> detail;
    friend bool operator==(const PickerOption&, const PickerOption&) = default;
};

// One shape of a drawing, in the drawing's own top-left space: a rounded rectangle filled and
// outlined in named colours, the outline centred on the edge.
struct SettingsShape {
    Rect frame;
    double cornerRadius = 0;
    SettingsColor fill = SettingsColor::accent;
    double fillOpacity = 1;
    SettingsColor stroke = SettingsColor::accent;
    double strokeOpacity = 1;
    double lineWidth = 0;
    friend bool operator==(const SettingsShape&, const SettingsShape&) = default;
};

// One control of a card as the page describes it: what it shows, whether it can be used, and
// what it does. Each action writes at once; the page then describes itself anew.
struct SettingsControl {
    enum class Kind {
        toggle,         // a switch with its label
        button,         // a push button
        menuPicker,     // a pop-up menu, its label to the left unless hidden
        radioPicker,    // a column of radio buttons without a label
        text,           // a line of text, wrapping when asked
        permissionRow,  // status symbol, title over detail, then "Allowed" or a button
        row,            // its children side by side, vertically centred (or top-aligned)
        column,         // its children stacked, leading-aligned (or centred)
        textField,      // an editable line of text, `label` its placeholder
        timePicker,     // hours and minutes, its label to the left
        symbol,         // a symbol image in a colour
        icon,           // an image 18 × 18
        menuButton,     // a symbol (else its label) that opens a menu of its children, or acts
                        // itself when it has none
        separator,      // a thin line across (in a menu: between items)
        spacer,         // flexible space in a row; the row then spans the body
        stepper,        // its label, then up and down arrows over a whole number
        segmentedPicker,  // its label, then one segment per option
        symbolButton,   // a borderless button showing a symbol
        drawing,        // shapes on a canvas of a fixed size
        grid,           // its children in adaptive columns, filled row by row, top-aligned
        placePreview,   // a display in miniature with a window's frame on it
        picture,        // a drawing at its own size; a plain button when it has an action
    };

    Kind kind = Kind::text;
    // The toggle's label, the button's title, the picker's label, the text, the row's title.
    std::string label;
    bool labelHidden = false;
    bool on = false;
    bool enabled = true;
    // A picker's width including its label, a text field's or a text's width; 0 lets it take
    // what it needs.
    double width = 0;
    std::vector<PickerOption> options;
    // The selected option; none selects nothing.
    std::optional<size_t> selected;
    // Text and permission rows.
    double fontSize = 13;
    SettingsColor color = SettingsColor::label;
    bool wraps = false;
    // A text in the monospaced system font; a text `width` wide set against its trailing edge.
    bool monospaced = false;
    bool alignTrailing = false;
    // A permission row's explanation, its status symbol and the symbol's colour (`on` is granted);
    // a symbol button's symbol.
    std::string detail;
    std::string symbol;
    SettingsColor symbolColor = SettingsColor::label;
    // A row's parts; a permission row's button when not granted; a menu button's items.
    std::vector<SettingsControl> children;
    // Between a row's, a column's or a grid's children (a grid's columns); a row's children are
    // top-aligned when asked, a column's centred when asked.
    double spacing = 8;
    bool topAligned = false;
    bool centred = false;
    // A grid's adaptive columns: as many as fit at their least width, each at most the greatest,
    // its rows `rowSpacing` apart.
    double columnMinimum = 0;
    double columnMaximum = 0;
    double rowSpacing = 8;
    // A button drawn as a link in the accent colour, in `fontSize`.
    bool isLink = false;
    // A place preview's size and the window's frame in it.
    Size previewSize;
    Rect previewWindow;
    // A row's leading inset from the body's edge.
    double inset = 0;
    // Shown while the pointer rests on the control; empty shows none.
    std::string toolTip;
    // A button that Return presses.
    bool isDefault = false;
    // A text field's text; it takes the keyboard focus when asked.
    std::string text;
    bool focused = false;
    // A drawing's shapes on a canvas `canvas` big, scaled by `scale` about the centre of a
    // frame `width` × `height` (the scaled canvas when 0).
    std::vector<SettingsShape> shapes;
    Size canvas;
    double scale = 1;
    double height = 0;
    // Names a text field among the page's redraws where its label does not (fields of several
    // items), so that it keeps the keyboard focus while its own edits redraw the page.
    std::string identifier;
    // A picture's drawing; its frame is the drawing's size.
    Drawing drawing;
    // A time picker's hour and minute.
    int hour = 0;
    int minute = 0;
    // A stepper's value and range.
    int64_t value = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
    // An icon's image.
    platform::Image image;

    std::function<void(bool)> onToggle;
    std::function<void()> onPress;
    std::function<void(size_t)> onChoose;
    std::function<void(const std::string&)> onText;
    std::function<void(int hour, int minute)> onTime;
    // A stepper's new value, within its range.
    std::function<void(int64_t)> onStep;
    // Return in a text field.
    std::function<void()> onSubmit;
};

// A titled card of a page.
struct SettingsCard {
    std::string title;
    std::optional<std::string> footer;
    std::vector<SettingsControl> content;
};

// A page: its cards top to bottom, or only its title while the page is not built.
struct SettingsPageContent {
    std::string title;
    std::vector<SettingsCard> cards;

    // The card with that title; none when absent.
    const SettingsCard* card(std::string_view title) const;
    // The first control with that label, searched through rows and permission rows in order;
    // none when absent.
    const SettingsControl* control(std::string_view label) const;
};

}  // namespace tamsel
