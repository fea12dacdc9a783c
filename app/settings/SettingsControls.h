#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/SettingsMetrics.h"
#include "app/settings/SettingsPageContent.h"

namespace tamsel::SettingsControls {

// Shorthands for the controls the pages describe.

SettingsControl text(std::string text, double fontSize = 13, SettingsColor color = SettingsColor::label,
                     bool wraps = false);
SettingsControl button(std::string title, std::function<void()> action, bool enabled = true);
// A button drawn as a link, in the footnote size.
SettingsControl link(std::string title, std::function<void()> action);
SettingsControl toggle(std::string label, bool on, std::function<void(bool)> action, bool enabled = true,
                       std::string toolTip = {});
// A borderless symbol image with its tooltip.
SettingsControl symbolButton(std::string symbol, std::string toolTip, std::function<void()> action, bool enabled = true,
                             SettingsColor color = SettingsColor::label);
// Its children `spacing` apart, the row `inset` from the body's leading edge.
SettingsControl row(std::vector<SettingsControl> children, double inset = 0, double spacing = 8);
SettingsControl spacer();
SettingsControl separator();
// Its label, then arrows over a whole number within the range.
SettingsControl stepper(std::string label, int64_t value, int64_t minimum, int64_t maximum,
                        std::function<void(int64_t)> action);
// A menu picker `width` wide including its label, over option titles.
SettingsControl menuPicker(std::string label, double width, const std::vector<std::string>& titles,
                           std::optional<size_t> selected, std::function<void(size_t)> action, bool enabled = true);

}  // namespace tamsel::SettingsControls
