/*
 * Builds the control descriptions that settings pages put together into cards. Each function
 * starts from a default SettingsControl, sets its kind and fills in the fields it has arguments
 * for, leaving the rest at their defaults. Nothing is drawn and no action runs here: callbacks are
 * only moved into the description for later use.
 */
#include "app/settings/SettingsControls.h"

namespace tamsel::SettingsControls {

SettingsControl text(std::string text, double fontSize, SettingsColor color, bool wraps) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::text;
    control.label = std::move(text);
    control.fontSize = fontSize;
    control.color = color;
    control.wraps = wraps;
    return control;
}

SettingsControl button(std::string title, std::function<void()> action, bool enabled) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::button;
    control.label = std::move(title);
    control.enabled = enabled;
    control.onPress = std::move(action);
    return control;
}

// The kind stays `button`; isLink is what tells the two apart. It cannot be created disabled
// through this function.
SettingsControl link(std::string title, std::function<void()> action) {
    SettingsControl control = button(std::move(title), std::move(action));
    control.isLink = true;
    control.fontSize = SettingsMetrics::footnoteFontSize;
    return control;
}

SettingsControl toggle(std::string label, bool on, std::function<void(bool)> action, bool enabled,
                       std::string toolTip) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::toggle;
    control.label = std::move(label);
    control.on = on;
    control.enabled = enabled;
    control.onToggle = std::move(action);
    control.toolTip = std::move(toolTip);
    return control;
}

// There is no label, so the tooltip carries the wording. The colour goes to symbolColor, not to
// the `color` field that text() sets.
SettingsControl symbolButton(std::string symbol, std::string toolTip, std::function<void()> action, bool enabled,
                             SettingsColor color) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::symbolButton;
    control.symbol = std::move(symbol);
    control.symbolColor = color;
    control.toolTip = std::move(toolTip);
    control.enabled = enabled;
    control.onPress = std::move(action);
    return control;
}

// The children are taken by value, so callers should move a large list in to avoid copying the
// whole tree below it.
SettingsControl row(std::vector<SettingsControl> children, double inset, double spacing) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::row;
    control.children = std::move(children);
    control.inset = inset;
    control.spacing = spacing;
    return control;
}

SettingsControl spacer() {
    SettingsControl control;
    control.kind = SettingsControl::Kind::spacer;
    return control;
}

SettingsControl separator() {
    SettingsControl control;
    control.kind = SettingsControl::Kind::separator;
    return control;
}

// The value is stored as given, without clamping, so the caller must keep it between minimum and
// maximum.
SettingsControl stepper(std::string label, int64_t value, int64_t minimum, int64_t maximum,
                        std::function<void(int64_t)> action) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::stepper;
    control.label = std::move(label);
    control.value = value;
    control.minimum = minimum;
    control.maximum = maximum;
    control.onStep = std::move(action);
    return control;
}

// Options are known by their place in `titles`: `selected` is an index into it, and none means no
// option is chosen. Callers that map the chosen index back to a value must keep that same order.
SettingsControl menuPicker(std::string label, double width, const std::vector<std::string>& titles,
                           std::optional<size_t> selected, std::function<void(size_t)> action, bool enabled) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::menuPicker;
    control.label = std::move(label);
    control.width = width;
    // The second member is the option's detail text, which these one-line options leave out.
    for (const auto& title : titles) control.options.push_back({title, std::nullopt});
    control.selected = selected;
    control.enabled = enabled;
    control.onChoose = std::move(action);
    return control;
}

}  // namespace tamsel::SettingsControls
