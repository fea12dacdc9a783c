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

SettingsControl toggle(std::string label, bool on, std::function<void(bool)> action, bool enabled) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::toggle;
    control.label = std::move(label);
    control.on = on;
    control.enabled = enabled;
    control.onToggle = std::move(action);
    return control;
}

SettingsControl symbolButton(std::string symbol, std::string toolTip, std::function<void()> action, bool enabled) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::symbolButton;
    control.symbol = std::move(symbol);
    control.toolTip = std::move(toolTip);
    control.enabled = enabled;
    control.onPress = std::move(action);
    return control;
}

SettingsControl row(std::vector<SettingsControl> children, double inset) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::row;
    control.children = std::move(children);
    control.inset = inset;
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

SettingsControl menuPicker(std::string label, double width, const std::vector<std::string>& titles,
                           std::optional<size_t> selected, std::function<void(size_t)> action) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::menuPicker;
    control.label = std::move(label);
    control.width = width;
    for (const auto& title : titles) control.options.push_back({title, std::nullopt});
    control.selected = selected;
    control.onChoose = std::move(action);
    return control;
}

}  // namespace tamsel::SettingsControls
