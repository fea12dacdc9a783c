#pragma once

#include <variant>
#include <vector>

#include "core/Color.h"
#include "app/taskbar/Fill.h"
#include "app/taskbar/VisualEffect.h"
#include "core/TaskbarEnums.h"
#include "platform/Appearance.h"

namespace tamsel {

// One layer of a background, back to front; each fills the whole surface.
using BackgroundLayer = std::variant<VisualEffect, Color, LinearGradient>;

// The colours and shapes of a theme in one appearance: every themed surface (the bar and its
// parts, the popups) draws with it. Built afresh by each user; nothing caches a style.
struct ThemeStyle {
    // How a running application is marked on its button; in the order of `TaskbarTheme`.
    enum class Indicator { pill, underline, glow, raisedButton };
    // Which Start button look is drawn; in the order of `TaskbarTheme`.
    enum class StartButton { emblem, emblemTile, orb, xpStart };

    TaskbarTheme theme = TaskbarTheme::windows11;
    bool dark = false;
    Color foreground;
    Color secondaryForeground;
    Color hoverFill;
    Color activeFill;
    Color pressedFill;
    double buttonCornerRadius = 0;
    Indicator indicator = Indicator::pill;
    Color accent;
    StartButton startButton = StartButton::emblem;
    double popupCornerRadius = 0;
    Color popupForeground;
    Color topBorder;
    Color runningMark;

    ThemeStyle() = default;
    // Only windows11 follows the colour scheme; the other themes are always dark.
    ThemeStyle(TaskbarTheme theme, platform::ColorScheme colorScheme);

    // The bar's background: one opaque colour with Reduce Transparency, else the theme's
    // material and fills.
    std::vector<BackgroundLayer> barBackground(bool reduceTransparency) const;
    // The background behind a popup's content; the popup clips it to `popupCornerRadius`.
    std::vector<BackgroundLayer> popupBackground(bool reduceTransparency) const;

    friend bool operator==(const ThemeStyle&, const ThemeStyle&) = default;
};

}  // namespace tamsel
