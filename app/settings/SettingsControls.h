#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/settings/SettingsPageContent.h"

namespace tamsel::SettingsControls {

// Shorthands for the controls the pages describe.

SettingsControl text(std::string text, double fontSize = 13, SettingsColor color = SettingsColor::label,
                     bool wraps = false);
SettingsControl button(std::string title, std::function<void()> action, bool enabled = true);
SettingsControl toggle(std::string label, bool on, std::function<void(bool)> action, bool enabled = true);
// A borderless symbol image with its tooltip.
SettingsControl symbolButton(std::string symbol, std::string toolTip, std::function<void()> action,
                             bool enabled = true);
SettingsControl row(std::vector<SettingsControl> children, double inset = 0);
SettingsControl spacer();
SettingsControl separator();
// A menu picker `width` wide including its label, over option titles.
SettingsControl menuPicker(std::string label, double width, const std::vector<std::string>& titles,
                           std::optional<size_t> selected, std::function<void(size_t)> action);

}  // namespace tamsel::SettingsControls
