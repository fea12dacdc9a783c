/*
 * Turns the bar's model, the settings and other inputs, and the tray's sources into one laid-out
 * bar: a list of parts with views, labels, drawings and frames. `layout` gathers the leading
 * strip, then the weather button, then the tray area into a single vector, draws each part, places
 * the three groups as separate stacks and records a frame for each target. Views are plain values
 * that carry everything their drawing reads from the model, so comparing a view with the one at
 * the same index of the previous layout decides whether its drawing can be reused. Drawing has to
 * come before stacking, since the stacks are measured from the drawings' sizes. Both the label
 * reuse and the taking over of whole task buttons depend on that index, so the strip must stay
 * first in the vector.
 */
#include "app/taskbar/TaskbarRootView.h"

#include <algorithm>
#include <span>
#include <utility>

#include "app/taskbar/TaskbarAccessibility.h"
#include "core/Localization.h"
#include "core/ResourceMeterText.h"
#include "core/TaskbarRoom.h"
#include "core/TrayExtras.h"
#include "core/TrayFormatting.h"
#include "core/WeatherFormat.h"

namespace tamsel {

namespace {

using Kind = HitTarget::Kind;

constexpr double themeGap = 6;
constexpr double traySpacing = 2;
constexpr double weatherLeadingSpace = 6;
// The duration `itemAnimationDuration` hands out when the buttons changed and motion is allowed.
constexpr double itemAnimation = 0.18;

const Color warningYellow = Color::rgb255(255, 204, 0);

// Fills the fields that every part has; `crossLength`, `toolTip` and `selected` keep their
// defaults until the caller sets them on `parts.back()` after adding the part.
BarPart part(BarPart::Kind kind, std::optional<HitTarget> target, std::string label, BarPart::View view) {
    BarPart result;
    result.kind = kind;
    result.target = std::move(target);
    result.accessibilityLabel = std::move(label);
    result.view = std::move(view);
    return result;
}

// The part's extent along the bar and across it.
double along(const Size& size, bool vertical) { return vertical ? size.height : size.width; }
double across(const Size& size, bool vertical) { return vertical ? size.width : size.height; }

// One stack: the parts one after the other from `start` along the bar with `spacing` between
// them, each centred across the bar's `thickness`. A part wider than a side bar (the quick
// settings' row on a narrow one) stands within the bar, its drawing's edges cut by the bar's.
void stack(std::span<BarPart> parts, double start, double spacing, double thickness, bool vertical) {
    // `position` is the leading edge of the next part. With a start of 4, a spacing of 2 and two
    // parts 40 long, the frames begin at 4 and 46.
    double position = start;
    for (auto& p : parts) {
        const Size own = p.drawing.size;
        const double length = along(own, vertical);
        // `crossLength` overrides the drawing's own extent, and the bar's thickness caps both. On
        // a bar 48 thick, a part 40 across gets an offset of 4, while one 60 across is cut to 48
        // with an offset of 0, so no offset turns negative.
        const double width = std::min(p.crossLength.value_or(across(own, vertical)), thickness);
        const double offset = (thickness - width) / 2;
        p.frame = vertical ? Rect(offset, position, width, length) : Rect(position, offset, length, width);
        position += length + spacing;
    }
}

// The length of a stack of the parts.
double stackLength(std::span<const BarPart> parts, double spacing, bool vertical) {
    double length = 0;
    for (const auto& p : parts) length += along(p.drawing.size, vertical);
    // Spacing counts between parts and not after the last one: three parts of 40 with a spacing of
    // 2 make 124. The check for an empty span keeps `size() - 1` from wrapping around, so an empty
    // stack has length 0.
    if (!parts.empty()) length += spacing * static_cast<double>(parts.size() - 1);
    return length;
}

// The item of a button part, else null.
const TaskbarItem* buttonItem(const BarPart& part) {
    // Quick launch and task buttons share this view type, so a caller that has to tell them apart
    // must check the part's kind as well. The pointer leads into the part and lasts no longer than
    // the part does.
    const auto* button = std::get_if<TaskbarButtonView>(&part.view);
    return button ? &button->item : nullptr;
}

// The label of a button of `kind` for `item`: the one of the part at the same place before when
// that part is such a button and its item reads the same, else `make()`. Formatting the labels
// anew costs more than the rest of an unchanged button.
template <class Make>
std::string buttonLabel(const BarLayout* previous, size_t index, BarPart::Kind kind, const TaskbarItem& item,
                        Make make) {
    if (previous && index < previous->parts.size()) {
        const BarPart& was = previous->parts[index];
        // These are the item's fields a label is taken to depend on, besides the kind. If the text
        // made by either caller's `make` comes to read another field of the item, that field has
        // to be compared here too, or the old text would stay after a change.
        if (const TaskbarItem* before = buttonItem(was); before && was.kind == kind && before->kind == item.kind &&
                                                         before->isRunning == item.isRunning &&
                                                         before->windows.size() == item.windows.size() &&
                                                         before->title == item.title)
            return was.accessibilityLabel;
    }
    return make();
}

}  // namespace

std::string_view toString(BarPart::Kind kind) {
    // Indexed directly by the enum's numeric value without a range check, so the names must keep
    // the order of `BarPart::Kind`, and a new kind needs its name at the matching place.
    static constexpr std::string_view names[] = {
        "start",    "search",      "themeGap",   "dropMarker", "quickLaunchButton", "quickLaunchDivider",
        "taskButton", "overflow",  "permission", "hiddenIcons", "trayIcon",         "resources",
        "inputSource", "quickSettings", "audio", "clock",       "showDesktop",      "weather",
    };
    return names[static_cast<size_t>(kind)];
}

// Gives the first part of the kind in drawing order, which matters for kinds that occur many
// times, such as task buttons. The pointer leads into `parts` and is invalid once that vector
// reallocates or goes away.
const BarPart* BarLayout::find(BarPart::Kind kind) const {
    for (const auto& p : parts)
        if (p.kind == kind) return &p;
    return nullptr;
}

// Parts without a target, such as gaps, markers and dividers, can't match. Should two parts share
// a target, this gives the first, while `frames` holds the frame of the last.
const BarPart* BarLayout::find(const HitTarget& target) const {
    for (const auto& p : parts)
        if (p.target == target) return &p;
    return nullptr;
}

TaskbarRootView::TaskbarRootView(const BarModel& bar, TaskbarRootInputs inputs, const TraySources& tray)
    : bar_(bar), in_(std::move(inputs)), tray_(tray) {}

ThemeStyle TaskbarRootView::style() const { return ThemeStyle(in_.settings.theme, in_.colorScheme); }

TaskbarMetrics TaskbarRootView::metrics() const { return TaskbarMetrics(in_.settings.theme, in_.settings.size); }

bool TaskbarRootView::vertical() const { return isVertical(in_.settings.edge); }

double TaskbarRootView::thickness() const { return metrics().thickness(in_.settings.edge); }

// The setting is only a wish: the result also depends on the bar's direction and its current
// width, so it can change when the bar is resized. `leadingStrip` still tests the setting itself
// to decide whether the search is there at all.
SearchStyle TaskbarRootView::effectiveSearchStyle() const {
    return TaskbarRoom::effectiveSearchStyle(in_.settings.searchStyle, vertical(), bar_.width.get());
}

double TaskbarRootView::stripSpacing() const { return in_.settings.theme == TaskbarTheme::windowsXP ? 3 : 2; }

// Added in front of the strip and counted in its length when it is centred. With a padding of 0, a
// strip that isn't centred begins exactly at the end of the bar.
double TaskbarRootView::stripLeadingPadding() const { return in_.settings.theme == TaskbarTheme::windowsXP ? 0 : 4; }

// Gives none when either the app's or the system's setting reduces motion, or when the ids are the
// same in the same order. A pure reordering therefore animates, while a change of title or state
// under the same ids does not.
std::optional<double> TaskbarRootView::itemAnimationDuration(const std::vector<std::string>& previousIDs) const {
    if (in_.settings.reduceMotion || in_.systemReduceMotion) return std::nullopt;
    const auto& items = bar_.items.get();
    // The form of `std::equal` with both ends compares the lengths too, so an added or removed
    // item counts as a change and neither range is read past its end.
    if (std::equal(items.begin(), items.end(), previousIDs.begin(), previousIDs.end(),
                   [](const TaskbarItem& item, const std::string& id) { return item.id == id; }))
        return std::nullopt;
    return itemAnimation;
}

bool TaskbarRootView::isHovered(const HitTarget& target) const { return bar_.hovered.get() == target; }

bool TaskbarRootView::isPressed(const HitTarget& target) const { return bar_.pressed.get() == target; }

// Points from the bar's edge into the screen: up for a bar at the bottom, right for one on the
// left. The overflow button and the hidden icons button share it.
std::string TaskbarRootView::chevron() const {
    switch (in_.settings.edge) {
        case TaskbarEdge::bottom: return "chevron.up";
        case TaskbarEdge::top: return "chevron.down";
        case TaskbarEdge::left: return "chevron.right";
        case TaskbarEdge::right: return "chevron.left";
    }
    // Reached only if the edge holds a value outside the four cases.
    return "chevron.up";
}

// Without a previous layout each label is formatted anew and no part is taken over.
std::vector<BarPart> TaskbarRootView::leadingStrip() const { return leadingStrip(nullptr); }

// `previous` is only read, for labels, while `takeFrom` loses the parts that are moved out of it.
// `takeFrom` and `taken` belong together: if the first is given, the second must be too, with one
// flag for each of its parts, as the index is checked against the parts alone.
std::vector<BarPart> TaskbarRootView::leadingStrip(const BarLayout* previous, BarLayout* takeFrom,
                                                   std::vector<bool>* taken) const {
    const TaskbarSettings& settings = in_.settings;
    const ThemeStyle st = style();
    const TaskbarMetrics m = metrics();
    const bool vert = vertical();
    // On a side bar, Start and search get the full thickness as their extent across, so their
    // frames reach from one side to the other; the others keep the extent of their drawings.
    const std::optional<double> crossLength = vert ? std::optional<double>(thickness()) : std::nullopt;
    std::vector<BarPart> parts;
    // The buttons and at most eight other parts (Start, search, gap, markers, divider, overflow).
    parts.reserve(bar_.items.get().size() + 8);

    const HitTarget start = HitTarget::plain(Kind::start);
    parts.push_back(part(BarPart::Kind::start, start, tr("Start"), StartButtonView{st, m, isHovered(start), isPressed(start)}));
    parts.back().crossLength = crossLength;

    // Whether the search exists follows the setting; how it looks follows the bar.
    if (settings.searchStyle != SearchStyle::hidden) {
        const HitTarget search = HitTarget::plain(Kind::search);
        parts.push_back(part(BarPart::Kind::search, search, tr("Search"),
                             SearchButtonView{st, m, effectiveSearchStyle(), isHovered(search), tray_.searchIsActive()}));
        parts.back().crossLength = crossLength;
    }

    if (settings.theme == TaskbarTheme::windows7 || settings.theme == TaskbarTheme::windowsXP)
        parts.push_back(part(BarPart::Kind::themeGap, std::nullopt, {}, GapView{themeGap, vert}));

    // The items are split into two groups, each keeping the model's order. The pointers lead into
    // the model's list, which must not change until the strip is built.
    std::vector<const TaskbarItem*> quickLaunch, tasks;
    for (const auto& item : bar_.items.get()) (item.isLauncher() ? quickLaunch : tasks).push_back(&item);
    // Counts among the quick launch buttons alone, not among all parts. With three launchers, 1
    // puts the marker between the first and the second, and 3 means behind the last, which the
    // divider's block below handles. A negative index gives no marker.
    const std::optional<int> dropIndex = bar_.quickLaunchDropIndex.get();
    const DockBadgeTexts badges = tray_.badges();
    // Each value passed here has its counterpart in `unchanged` below. A further one must be
    // compared there as well, or a task button would be taken over with its old look.
    auto button = [&](const TaskbarItem& item, bool showLabel, double labeledWidth) {
        const HitTarget target = HitTarget::item(item.id);
        return TaskbarButtonView{item,
                                 st,
                                 m,
                                 settings.edge,
                                 showLabel,
                                 isHovered(target),
                                 isPressed(target),
                                 bar_.draggingID.get() == item.id,
                                 labeledWidth,
                                 badges};
    };

    for (size_t offset = 0; offset < quickLaunch.size(); ++offset) {
        const TaskbarItem& item = *quickLaunch[offset];
        if (dropIndex && *dropIndex >= 0 && static_cast<size_t>(*dropIndex) == offset)
            parts.push_back(part(BarPart::Kind::dropMarker, std::nullopt, {}, QuickLaunchDropMarker{st, m, vert}));
        // `parts.size()` is the index the button is about to get, so the label must be looked up
        // after a marker is added and before the button is. A marker shifts the buttons behind it
        // by one; they then compare with their former neighbour and usually get a freshly
        // formatted label.
        std::string label = buttonLabel(previous, parts.size(), BarPart::Kind::quickLaunchButton, item,
                                        [&] { return trf("%@, Quick Launch", {item.title}); });
        parts.push_back(part(BarPart::Kind::quickLaunchButton, HitTarget::item(item.id), std::move(label),
                             button(item, false, 0)));
    }

    // The divider is drawn even without any quick launch buttons, and is told so, which leaves a
    // place for the marker when the first one is dropped at index 0.
    if (settings.separateQuickLaunch && bar_.isMainBar.get()) {
        if (dropIndex && *dropIndex >= 0 && static_cast<size_t>(*dropIndex) == quickLaunch.size())
            parts.push_back(part(BarPart::Kind::dropMarker, std::nullopt, {}, QuickLaunchDropMarker{st, m, vert}));
        parts.push_back(part(BarPart::Kind::quickLaunchDivider, std::nullopt, {},
                             QuickLaunchDivider{st, m, quickLaunch.empty(), vert}));
    }

    // Whether the part at `index` of the previous layout is this button as it would be made now.
    const auto unchanged = [&](size_t index, const TaskbarItem& item, bool showLabel) {
        // A flagged part has been moved from and its contents must not be read again.
        if (!takeFrom || index >= takeFrom->parts.size() || (*taken)[index]) return false;
        const BarPart& was = takeFrom->parts[index];
        const auto* view = std::get_if<TaskbarButtonView>(&was.view);
        // Compares kind and id directly, so no `HitTarget` has to be made for each button just to
        // test it.
        const auto isItem = [&](const std::optional<HitTarget>& target) {
            return target && target->kind == Kind::item && target->id == item.id;
        };
        // The kind is tested because a quick launch button holds the same view type but has
        // another label. Everything else that shapes the button is compared: item, style, metrics,
        // edge, label, pointer state, width and badges.
        return was.kind == BarPart::Kind::taskButton && view && view->item == item && view->style == st &&
               view->metrics == m && view->edge == settings.edge && view->showLabel == showLabel &&
               view->hovered == isItem(bar_.hovered.get()) && view->pressed == isItem(bar_.pressed.get()) &&
               view->dragging == (bar_.draggingID.get() == item.id) &&
               view->labeledWidth == bar_.labeledWidth.get() && view->badges == badges;
    };

    for (const TaskbarItem* task : tasks) {
        const TaskbarItem& item = *task;
        // Text appears only on running items of a horizontal bar; a side bar shows bare buttons
        // whatever the setting says.
        const bool showLabel = settings.showLabels && item.isRunning && !vert;
        // Most buttons are as they were: the part moves over whole, with its drawing.
        if (const size_t index = parts.size(); unchanged(index, item, showLabel)) {
            // The part keeps its label, target and drawing but also its old frame, which `stack`
            // replaces later. The flag set next tells `draw` to leave the part alone and stops the
            // old one from being read again.
            parts.push_back(std::move(takeFrom->parts[index]));
            (*taken)[index] = true;
            continue;
        }
        std::string label = buttonLabel(previous, parts.size(), BarPart::Kind::taskButton, item,
                                        [&] { return taskButtonAccessibilityLabel(item); });
        parts.push_back(part(BarPart::Kind::taskButton, HitTarget::item(item.id), std::move(label),
                             button(item, showLabel, bar_.labeledWidth.get())));
        parts.back().selected = item.isActive;
    }

    const auto& overflow = bar_.overflow.get();
    if (!overflow.empty()) {
        const HitTarget target = HitTarget::plain(Kind::overflow);
        parts.push_back(part(BarPart::Kind::overflow, target,
                             trf("%ld more apps", {static_cast<long>(overflow.size())}),
                             IconButtonView{chevron(), st, m, isHovered(target), std::nullopt}));
    }
    return parts;
}

std::vector<BarPart> TaskbarRootView::trayArea() const {
    const TaskbarSettings& settings = in_.settings;
    const ThemeStyle st = style();
    const TaskbarMetrics m = metrics();
    const bool vert = vertical();
    std::vector<BarPart> parts;

    // First in the tray, so the warning stands at its leading end, ahead of the icons.
    if (!in_.isTrusted) {
        const HitTarget target = HitTarget::plain(Kind::permission);
        parts.push_back(part(BarPart::Kind::permission, target, tr("Window switching needs the Accessibility permission"),
                             IconButtonView{"exclamationmark.triangle.fill", st, m, isHovered(target), warningYellow}));
    }

    // The shown extras that are pinned get icons; the chevron needs only whether some other
    // one is shown, which the first such answers. Telling which are shown costs more than the
    // rest of the tray, and every layout asks.
    std::vector<MenuBarExtra> pinned;
    // Starts out true when there are Tamsel apps, so the chevron is there even if no extra is
    // hidden; in that case the unpinned extras need no test at all.
    bool hidesSome = in_.hasTamselApps;
    if (bar_.isMainBar.get() && settings.trayMenuBarIcons) {
        for (auto& extra : tray_.extras()) {
            const bool isPinned = TrayExtras::isPinned(extra.id, settings);
            // The loop goes on after the answer is known, because pinned extras may still follow.
            // With no Tamsel apps and the extras A (unpinned, shown), B (unpinned) and C (pinned),
            // A is tested and sets the flag, B is skipped, and C is tested and kept.
            if (!isPinned && hidesSome) continue;
            if (!TrayExtras::isShown(extra.identifier, extra.bundleID, settings)) continue;
            if (isPinned)
                pinned.push_back(std::move(extra));
            else
                hidesSome = true;
        }
    }

    if (hidesSome) {
        const HitTarget target = HitTarget::plain(Kind::hiddenIcons);
        parts.push_back(part(BarPart::Kind::hiddenIcons, target, tr("Show hidden icons"),
                             IconButtonView{chevron(), st, m, isHovered(target), std::nullopt}));
    }

    for (const MenuBarExtra& extra : pinned) {
        const HitTarget target = HitTarget::trayIcon(extra.id);
        const MenuBarExtraImage image = tray_.image(extra);
        parts.push_back(part(BarPart::Kind::trayIcon, target, extra.name,
                             TrayExtraView{image.image, image.isTemplate, st, m, isHovered(target)}));
        parts.back().toolTip = extra.name;
    }

    if (settings.showResourceMeter) {
        const HitTarget target = HitTarget::plain(Kind::resources);
        ResourceMeterView meter{tray_.cpu(), tray_.memory(), st, m, isHovered(target), vert};
        // Must be read before `meter` is moved into the part. The same text serves as label and
        // tool tip.
        const std::string toolTip = meter.toolTip();
        parts.push_back(part(BarPart::Kind::resources, target, toolTip, std::move(meter)));
        parts.back().toolTip = toolTip;
    }

    if (settings.showInputSource) {
        const HitTarget target = HitTarget::plain(Kind::inputSource);
        parts.push_back(part(BarPart::Kind::inputSource, target, trf("Input source: %@", {tray_.inputName()}),
                             InputSourceView{tray_.inputMark(), st, m, isHovered(target)}));
    }

    if (settings.showQuickSettings) {
        const HitTarget target = HitTarget::plain(Kind::quickSettings);
        parts.push_back(part(BarPart::Kind::quickSettings, target, tray_.helpText(),
                             QuickSettingsButtonView{tray_.network(), tray_.volume(), tray_.muted(), tray_.battery(), st,
                                                     m, isHovered(target)}));
    }

    // The shortcut stands in for the quick settings button, which shows the volume itself, so the
    // two don't appear together.
    if (settings.showAudioShortcut && !settings.showQuickSettings && in_.tamselKitInstalled) {
        const HitTarget target = HitTarget::plain(Kind::audio);
        parts.push_back(part(BarPart::Kind::audio, target, tr("Audio in TamselKit"),
                             IconButtonView{"speaker.wave.2.fill", st, m, isHovered(target), std::nullopt}));
    }

    if (settings.showClock) {
        const HitTarget target = HitTarget::plain(Kind::clock);
        // No label of its own: a screen reader reads the time it shows.
        parts.push_back(part(BarPart::Kind::clock, target, {},
                             ClockView{in_.now, st, m, isHovered(target), vert, in_.localeIdentifier,
                                       in_.timeZoneIdentifier}));
    }

    if (settings.showDesktopButton) {
        const HitTarget target = HitTarget::plain(Kind::showDesktop);
        parts.push_back(part(BarPart::Kind::showDesktop, target, tr("Show desktop"),
                             ShowDesktopStrip{st, m, isHovered(target), vert, thickness()}));
    }
    return parts;
}

// Exists only on the main bar, when it is horizontal and centred: there the strip leaves the
// leading end, where this button is placed. `helpText` is read before the view is moved away.
std::optional<BarPart> TaskbarRootView::weatherButton() const {
    if (vertical() || in_.settings.alignment != TaskbarAlignment::center) return std::nullopt;
    if (!bar_.isMainBar.get() || !WeatherFormat::showsWeather(in_.settings)) return std::nullopt;
    const HitTarget target = HitTarget::plain(Kind::weather);
    WeatherButtonView view{tray_.weather(), in_.settings.temperatureUnit, style(), metrics(), isHovered(target)};
    const std::string label = view.helpText();
    return part(BarPart::Kind::weather, target, label, std::move(view));
}

BarLayout TaskbarRootView::layout(Size size, const Measure& measure, const IconSource& icons,
                                  const BarLayout* previous) const {
    return layout(size, measure, icons, previous, nullptr, nullptr);
}

// Reuses more than the overload above, at the price of `previous`: the parts flagged in `taken`
// are moved out of it and stand at the same index in the result. Afterwards the caller may read
// only the unflagged parts of `previous`. Old contents of `taken` are discarded.
BarLayout TaskbarRootView::layout(Size size, const Measure& measure, const IconSource& icons, BarLayout& previous,
                                  std::vector<bool>& taken) const {
    taken.assign(previous.parts.size(), false);
    return layout(size, measure, icons, &previous, &previous, &taken);
}

// Does the work for both public overloads. In the one that takes parts over, `previous` and
// `takeFrom` are the same layout, which is why each read of an old part has to respect the flags.
BarLayout TaskbarRootView::layout(Size size, const Measure& measure, const IconSource& icons,
                                  const BarLayout* previous, BarLayout* takeFrom, std::vector<bool>* taken) const {
    const bool vert = vertical();
    const double length = vert ? size.height : size.width;
    const double across = vert ? size.width : size.height;
    BarLayout result;
    result.size = size;
    result.style = style();

    // A line one unit thick on the side that faces the screen's middle: at y 0 for a bar at the
    // bottom, at y 47 for a bar at the top that is 48 high.
    switch (in_.settings.edge) {
        case TaskbarEdge::bottom: result.borderLine = Rect(0, 0, size.width, 1); break;
        case TaskbarEdge::top: result.borderLine = Rect(0, size.height - 1, size.width, 1); break;
        case TaskbarEdge::left: result.borderLine = Rect(size.width - 1, 0, 1, size.height); break;
        case TaskbarEdge::right: result.borderLine = Rect(0, 0, 1, size.height); break;
    }

    // The parts stand in the order the bar draws them in: the strip, the weather, the tray. They
    // are made in place, as moving a button's part costs about as much as making it.
    result.parts = leadingStrip(previous, takeFrom, taken);
    // Taken before anything else is added, as it marks where the strip ends and the weather or the
    // tray begins.
    const size_t stripCount = result.parts.size();
    std::vector<BarPart> tray = trayArea();
    std::optional<BarPart> weather = weatherButton();
    const size_t weatherCount = weather ? 1 : 0;
    result.parts.reserve(stripCount + weatherCount + tray.size());
    if (weather) result.parts.push_back(std::move(*weather));
    for (auto& p : tray) result.parts.push_back(std::move(p));
    // The spans point into the vector's storage, so no part may be added or removed from here on;
    // a reallocation would leave all of them dangling.
    const std::span<BarPart> all(result.parts);
    const std::span<BarPart> strip = all.first(stripCount);
    const std::span<BarPart> weatherPart = all.subspan(stripCount, weatherCount);
    const std::span<BarPart> trayParts = all.subspan(stripCount + weatherCount);

    auto draw = [&](BarPart& p, size_t index) {
        // A part taken over brought its drawing along.
        if (taken && index < taken->size() && (*taken)[index]) return;
        // Relies on `measure` and `icons` giving the same results as for the previous layout,
        // since neither is part of the comparison. A part that moved to another index is drawn
        // again even if its view is the same.
        if (previous && index < previous->parts.size()) {
            const BarPart& was = previous->parts[index];
            if (was.kind == p.kind && was.view == p.view) {
                p.drawing = was.drawing;
                return;
            }
        }
        p.drawing = drawPart(p.view, measure, icons);
    };
    for (size_t index = 0; index < all.size(); ++index) draw(all[index], index);

    const double padding = stripLeadingPadding(), spacing = stripSpacing();
    const double stripLength = padding + stackLength(strip, spacing, vert);
    // Centred: the strip stands in the middle of the whole bar, whatever the tray and the
    // weather take; otherwise it starts at the leading end.
    const bool centred = !vert && in_.settings.alignment == TaskbarAlignment::center;
    // In a bar 1000 long, three parts of 40 with a spacing of 2 and a padding of 4 give a strip
    // length of 128, so the first part begins at (1000 - 128) / 2 + 4 = 440 and the last ends at
    // 564.
    const double stripStart = (centred ? (length - stripLength) / 2 : 0) + padding;
    stack(strip, stripStart, spacing, across, vert);
    // The tray keeps its ideal length at the trailing end.
    stack(trayParts, length - stackLength(trayParts, traySpacing, vert), traySpacing, across, vert);
    // Holds one part at most, so the spacing of 0 has no effect, and an empty span leaves nothing
    // to place.
    stack(weatherPart, weatherLeadingSpace, 0, across, vert);

    // Each part reports its frame; a later report of the same target wins.
    result.frames.reserve(result.parts.size());
    // Must follow the stacking, which sets the frames. Parts without a target are left out and so
    // can't be found through `frames`.
    for (const auto& p : result.parts)
        if (p.target) result.frames.insert_or_assign(*p.target, p.frame);
    return result;
}

void TaskbarRootView::activate(const HitTarget& target) const { performAccessibilityAction(bar_.onActivate, target); }

// Picks the call that suits each view type at compile time. A new view falls into the last branch,
// which needs a `drawing()` without arguments; one that measures text has to be added to the list
// above it.
Drawing drawPart(const BarPart::View& view, const Measure& measure, const TaskbarRootView::IconSource& icons) {
    return std::visit(
        [&](const auto& v) -> Drawing {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, GapView>) {
                // A gap has a length but no extent across the bar: 6 becomes a size of 6 by 0 on a
                // horizontal bar and 0 by 6 on a side bar.
                return Drawing{v.vertical ? Size{0, v.length} : Size{v.length, 0}, 1, {}, {}};
            } else if constexpr (std::is_same_v<V, TaskbarButtonView>) {
                // `icons` may be an empty function, which calling would make throw; the button is
                // then drawn with a default image.
                return v.drawing(measure, icons ? icons(v.item.appPath) : platform::Image{});
            } else if constexpr (std::is_same_v<V, StartButtonView> || std::is_same_v<V, SearchButtonView> ||
                                 std::is_same_v<V, ResourceMeterView> || std::is_same_v<V, QuickSettingsButtonView> ||
                                 std::is_same_v<V, ClockView> || std::is_same_v<V, WeatherButtonView>) {
                return v.drawing(measure);
            } else {
                return v.drawing();
            }
        },
        view);
}

}  // namespace tamsel
