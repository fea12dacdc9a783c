#pragma once

#include <functional>

#include "app/settings/SettingsPageContent.h"
#include "core/TaskbarEnums.h"
#include "platform/Appearance.h"

namespace tamsel {

// One preview card of the Theme page: a small desktop with a taskbar drawn in the card's theme
// by the taskbar's own style, and the theme's title under it. Built anew on every redraw.
struct ThemeCard {
    static constexpr double previewWidth = 150;
    static constexpr double previewHeight = 90;
    static constexpr double cornerRadius = 6;
    static constexpr double barHeight = 18;
    static constexpr double titleSpacing = 8;
    static constexpr double titleHeight = 16;

    TaskbarTheme theme = TaskbarTheme::windows11;
    bool selected = false;
    std::function<void()> action;
    platform::ColorScheme colorScheme = platform::ColorScheme::light;

    // The preview clipped to its rounded corners, its outline, then the title.
    Drawing drawing(const platform::Appearance& appearance) const;
    // The card as a control that runs `action` when clicked.
    SettingsControl control(const platform::Appearance& appearance) const;
};

}  // namespace tamsel
