/*
 * Turns one bar button's item, theme style, metrics and pointer flags into a drawing made of
 * shapes, an image and text. The lengths start at baseWidth(); size() lays that along the bar's
 * axis, and the background, icon, badge, title and running mark are placed inside the resulting
 * rectangle. Everything here is const and computed afresh on each call, so there is no call order
 * to keep. Equal inputs describe equal geometry, and transition() compares two such values to pick
 * an animation.
 */
#include "app/taskbar/TaskbarButtonView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/taskbar/TaskbarAccessibility.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "core/WindowTitle.h"

namespace tamsel {

namespace {

using Indicator = ThemeStyle::Indicator;

// Fixed for all themes, unlike the other colours, which mostly come from the style.
const Color badgeRed = Color::rgb(0.86, 0.20, 0.20);

}  // namespace

double TaskbarButtonView::baseWidth() const {
    // Tested before showLabel, so a label never widens a launcher. A buttonWidth of 48 gives
    // 34.56, rounded to 35.
    if (item.isLauncher()) return std::round(metrics.buttonWidth * 0.72);
    if (showLabel) return labeledWidth > 0 ? labeledWidth : metrics.labeledButtonWidth;
    return metrics.buttonWidth;
}

Size TaskbarButtonView::size() const {
    const double base = baseWidth();
    // The axes swap here: the length along the bar becomes the height, so callers can place things
    // by width and height without asking for the edge again.
    if (isVertical(edge)) return {metrics.thickness(edge) - 4, base - 2};
    // A barHeight of 40 gives a button 34 tall in the windowsXP theme and 36 in the others.
    return {base, metrics.barHeight - (style.theme == TaskbarTheme::windowsXP ? 6 : 4)};
}

// With an iconSize of 20 a launcher's icon is 17.2 points and any other 22.
double TaskbarButtonView::iconSide() const { return metrics.iconSize * (item.isLauncher() ? 0.86 : 1.1); }

double TaskbarButtonView::iconScale() const { return style.theme == TaskbarTheme::windows11 && pressed ? 0.86 : 1; }

double TaskbarButtonView::iconOpacity() const {
    return style.theme == TaskbarTheme::windowsXP && !item.isRunning ? 0.95 : 1;
}

double TaskbarButtonView::opacity() const { return dragging ? 0.55 : 1; }

ShapeItem TaskbarButtonView::background() const {
    const Size s = size();
    // The fill, stroke and brightness start out empty or zero; each case below sets what its theme
    // needs.
    ShapeItem shape{Rect(0, 0, s.width, s.height), ShapeKind::roundedRectangle, style.buttonCornerRadius, {}, {}, 0};
    switch (style.indicator) {
    case Indicator::pill:
    case Indicator::underline:
        // The order is the precedence: a press shows over the active fill, and the active fill
        // over hover.
        shape.fill = pressed          ? style.pressedFill
                     : item.isActive ? style.activeFill
                     : hovered        ? style.hoverFill
                                      : Color::clear();
        break;
    case Indicator::glow:
        // Without a running application the button stays flat, and neither isActive nor pressed
        // changes its look.
        if (!item.isRunning) {
            shape.fill = hovered ? style.hoverFill : Color::clear();
            break;
        }
        shape.fill = LinearGradient::vertical(Color::white(item.isActive ? 0.35 : 0.20), Color::white(0.05));
        shape.stroke = Stroke{Color::white(item.isActive ? 0.60 : 0.35), 1};
        // The gradient already occupies the fill, so hover is shown by brightening instead of by
        // hoverFill.
        shape.brightness = hovered ? 0.08 : 0;
        break;
    case Indicator::raisedButton:
        if (!item.isRunning) {
            shape.fill = hovered ? style.hoverFill : Color::clear();
            break;
        }
        shape.fill = item.isActive
                         ? LinearGradient::vertical(Color::rgb(0.12, 0.27, 0.68), Color::rgb(0.17, 0.36, 0.80))
                         : LinearGradient::vertical(Color::rgb(0.36, 0.58, 0.98), Color::rgb(0.24, 0.47, 0.93));
        shape.stroke = Stroke{Color::black(0.25), 1};
        // The active button does not brighten under the pointer; only the lighter, inactive one
        // does.
        shape.brightness = hovered && !item.isActive ? 0.06 : 0;
        break;
    }
    return shape;
}

std::optional<ShapeItem> TaskbarButtonView::indicator() const {
    if (!item.isRunning) return std::nullopt;
    const Color mark = item.isActive ? style.accent : style.runningMark;
    const Size s = size();
    switch (style.indicator) {
    case Indicator::pill: {
        // A capsule 2 points in from the bar's screen edge, centred along the button.
        const double length = item.isActive ? 16 : 6, thickness = 3, inset = 2;
        Rect frame;
        switch (edge) {
        // For an active button 48 wide and 36 tall this is x (48 - 16) / 2 = 16 and y 36 - 2 - 3 =
        // 31, so a 16 by 3 capsule. On the left and right edges length and thickness trade places.
        case TaskbarEdge::bottom: frame = Rect((s.width - length) / 2, s.height - inset - thickness, length, thickness); break;
        case TaskbarEdge::top: frame = Rect((s.width - length) / 2, inset, length, thickness); break;
        case TaskbarEdge::left: frame = Rect(inset, (s.height - length) / 2, thickness, length); break;
        case TaskbarEdge::right: frame = Rect(s.width - inset - thickness, (s.height - length) / 2, thickness, length); break;
        }
        return ShapeItem{frame, ShapeKind::capsule, 0, Fill{mark}, {}, 0};
    }
    case Indicator::underline: {
        // Along the whole side when active, inset 6 points at both ends when only running.
        const double inset = item.isActive ? 0 : 6, thickness = 2;
        Rect frame;
        switch (edge) {
        // The inset is taken off both ends: a running, inactive button 48 by 36 gets a mark 36
        // wide at x 6, y 34.
        case TaskbarEdge::bottom: frame = Rect(inset, s.height - thickness, s.width - 2 * inset, thickness); break;
        case TaskbarEdge::top: frame = Rect(inset, 0, s.width - 2 * inset, thickness); break;
        case TaskbarEdge::left: frame = Rect(0, inset, thickness, s.height - 2 * inset); break;
        case TaskbarEdge::right: frame = Rect(s.width - thickness, inset, thickness, s.height - 2 * inset); break;
        }
        return ShapeItem{frame, ShapeKind::rectangle, 0, Fill{mark}, {}, 0};
    }
    case Indicator::glow:
    case Indicator::raisedButton: return std::nullopt;  // the background shows the running state
    }
    return std::nullopt;
}

std::string TaskbarButtonView::badgeKey(const std::string& appPath) {
    // Purely lexical: "/Applications/./Foo.app/" becomes "/Applications/Foo.app/" without touching
    // the disk, so symbolic links stay unresolved. The map's keys must have the same form or the
    // lookups below miss.
    std::string path = std::filesystem::path(appPath).lexically_normal().generic_string();
    // Normalizing keeps a trailing slash, which would make a different key. The size check leaves
    // the root "/" whole.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::string> TaskbarButtonView::badgeText() const {
    if (!item.appPath) return std::nullopt;
    const auto it = badges.find(badgeKey(*item.appPath));
    if (it == badges.end()) return std::nullopt;
    // Counts graphemes, not bytes, so an accented letter or an emoji is one character. "12" is
    // shown as it is; "1234" becomes the bullets.
    return Text::graphemeCount(it->second) <= 3 ? it->second : std::string("\u2022\u2022\u2022");
}

std::optional<std::string> TaskbarButtonView::badgeAccessibilityLabel() const {
    if (!item.appPath) return std::nullopt;
    const auto it = badges.find(badgeKey(*item.appPath));
    if (it == badges.end()) return std::nullopt;
    // Uses the stored text, not the shortened one, so "1234" is still read in full.
    return trf("%@ notifications", {it->second});
}

Drawing TaskbarButtonView::drawing(const Measure& measure, const platform::Image& icon) const {
    const Size s = size();
    Drawing result;
    result.size = s;
    result.opacity = opacity();
    // One element for assistive technologies; the badge's own label is not read out.
    result.accessibilityLabel = taskButtonAccessibilityLabel(item);
    // Items are listed from back to front: background, icon, badge, title, running mark.
    // Reordering the pushes changes what covers what.
    result.items.push_back(background());

    // The content row: icon, then with a label the title and a flexible space.
    const double padding = showLabel ? 8 : 0, spacing = 7, side = iconSide();
    // With a label the icon sits at the leading padding and the title's position follows from it;
    // without one it is centred in the whole button.
    const Rect iconFrame = showLabel ? Rect(padding, (s.height - side) / 2, side, side)
                                     : centered({side, side}, Rect(0, 0, s.width, s.height));
    result.items.push_back(ImageItem{iconFrame, icon, false, Color::clear(), iconOpacity(), iconScale()});

    if (const auto text = badgeText()) {
        const FontSpec font{9, FontSpec::Weight::bold, false, false};
        const Size textSize = measure.text(*text, font);
        // The minimum of 15 keeps a short text's capsule from becoming narrower than it is tall at
        // that height: a text 5 wide would need 13 and gets 15, one 12 wide gets 20.
        const double width = std::max(textSize.width + 8, 15.0), height = std::max(textSize.height, 15.0);
        // Bottom-trailing corner on the icon's, then 5 points right and 4 down.
        const Rect badge(iconFrame.maxX() + 5 - width, iconFrame.maxY() + 4 - height, width, height);
        result.items.push_back(ShapeItem{badge, ShapeKind::capsule, 0, Fill{badgeRed}, {}, 0});
        result.items.push_back(TextItem{badge, *text, font, Color::white(), TextAlignment::center, false, 1, {}});
    }

    if (showLabel) {
        const FontSpec font{12,
                            item.isActive && style.theme == TaskbarTheme::windowsXP ? FontSpec::Weight::semibold
                                                                                    : FontSpec::Weight::regular,
                            false, false};
        const double x = iconFrame.maxX() + spacing;
        // Spacing counts twice, before the title and before the flexible space after it. A button
        // 160 wide with a 22-point icon has x = 37 and leaves 160 - 8 - 7 - 37 = 108. The lower
        // bound of 0 keeps a narrow button from giving a negative width.
        const double width = std::max(0.0, s.width - padding - spacing - x);
        const double height = measure.text(item.title, font).height;
        // The title keeps its own direction: an override in it ends with it.
        result.items.push_back(TextItem{Rect(x, (s.height - height) / 2, width, height), WindowTitle::isolated(item.title),
                                        font, style.foreground, TextAlignment::leading, true, 1, {}});
    }

    if (auto mark = indicator()) result.items.push_back(*mark);
    return result;
}

std::optional<Transition> TaskbarButtonView::transition(const TaskbarButtonView& previous) const {
    // Checked first, so when the active state and the press scale change together the longer
    // easing applies. Changes in neither, such as hover alone, return nothing.
    if (previous.item.isActive != item.isActive) return Transition{0.12};
    if (previous.iconScale() != iconScale()) return Transition{0.1};
    return std::nullopt;
}

}  // namespace tamsel
