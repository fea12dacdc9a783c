#pragma once

namespace tamsel::SettingsMetrics {

// The window's content, fixed.
inline constexpr double windowWidth = 780;
inline constexpr double windowHeight = 580;
// The sidebar, then a one-point divider, then the scrolling detail area.
inline constexpr double sidebarWidth = 190;
inline constexpr double dividerWidth = 1;
inline constexpr double detailWidth = 589;
inline constexpr double pagePadding = 24;
// What a page's cards get across.
inline constexpr double pageWidth = detailWidth - 2 * pagePadding;

// A sidebar row: the symbol centred in a frame of its own width, then the title.
inline constexpr double sidebarRowHeight = 28;
inline constexpr double sidebarInset = 10;
inline constexpr double sidebarTop = 10;
inline constexpr double sidebarSymbolWidth = 18;
inline constexpr double sidebarSpacing = 8;

// A card: title, body and footer stacked 8 apart, 18 of empty space below.
inline constexpr double sectionSpacing = 8;
inline constexpr double sectionBottomSpace = 18;
inline constexpr double sectionBodyPadding = 14;
inline constexpr double sectionBodySpacing = 10;
inline constexpr double sectionCornerRadius = 8;
inline constexpr double sectionOutlineWidth = 0.5;

// The system's text sizes.
inline constexpr double bodyFontSize = 13;
inline constexpr double footnoteFontSize = 11;

}  // namespace tamsel::SettingsMetrics
