/*
 * Edits one window rule in a working copy and describes the card that shows it. The setters change
 * `rule` and emit `changed`, except the title filter, which is stored silently. The frame is held
 * as fractions of a display, and the position menu, the percentages and the preview are all
 * derived from it, so they cannot disagree. Saving passes on a normalized copy, so limits that
 * involve two sides at once, such as left plus width, are enforced only then.
 */
#include "app/settings/RuleEditor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsMetrics.h"
#include "core/EnumText.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr double ruleFieldWidth = 300;
// In fractions, so one percentage point. A stored 0.33 would match a preset side of 1/3, being
// 0.0033 away, while a side moved by one step of 5 no longer matches.
constexpr double ruleMatchTolerance = 0.01;
constexpr int ruleStep = 5;
constexpr const char* ruleCustom = "custom";
// The order must match the labels of the "Display" menu in card(), which translates a menu index
// through this array.
constexpr std::array<WindowRule::DisplayChoice, 3> ruleDisplayChoices = {
    WindowRule::DisplayChoice::current, WindowRule::DisplayChoice::main, WindowRule::DisplayChoice::specific};

// The whole-percentage range of each edge: left and top may go to 95, width and height from 5.
std::pair<int, int> ruleRange(RuleEditor::Edge edge) {
    // Left at 95 leaves exactly the smallest width of 5. The ranges do not look at each other:
    // left 60 with width 60 is possible here and is cut in normalized().
    return edge == RuleEditor::Edge::left || edge == RuleEditor::Edge::top ? std::pair{0, 95} : std::pair{5, 100};
}

}  // namespace

// All four sides must lie within the tolerance. If several targets do, the first in the order of
// allCases wins; no result means a custom frame.
std::optional<SnapTarget> rulePreset(const NormalizedRect& frame) {
    const auto near = [](double a, double b) { return std::abs(a - b) < ruleMatchTolerance; };
    for (const SnapTarget target : allCases<SnapTarget>()) {
        const NormalizedRect r = rect(target);
        if (near(r.x, frame.x) && near(r.y, frame.y) && near(r.width, frame.width) && near(r.height, frame.height))
            return target;
    }
    return std::nullopt;
}

// Very small windows are enlarged to the minimum side so they stay visible. The origin is not
// shifted to make up for it, so one near the right or bottom edge can reach past the preview.
Rect RulePreview::windowRect() const {
    const Rect r = frame.frame(Rect(0, 0, width, height));
    return {r.minX(), r.minY(), std::max(r.width(), minimumSide), std::max(r.height(), minimumSide)};
}

// The parameters share their names with the members: inside the parentheses the name means the
// parameter.
RuleEditor::RuleEditor(WindowRule rule, std::vector<DisplayArea> displays,
                       std::function<std::optional<RulePlacement>(const std::string&)> frontWindow,
                       std::function<void(const WindowRule&)> onSave, std::function<void()> onCancel)
    : rule(std::move(rule)),
      displays(std::move(displays)),
      frontWindow(std::move(frontWindow)),
      onSave(std::move(onSave)),
      onCancel(std::move(onCancel)) {}

// Worked out from the frame on each call and not stored, so a step away from a preset turns the
// selection to custom by itself.
std::string RuleEditor::presetSelection() const {
    const auto preset = rulePreset(rule.frame);
    return preset ? std::string(toString(*preset)) : ruleCustom;
}

// Text that names no target leaves the frame as it is but still emits `changed`, so the menu can
// go back to what the frame really matches.
void RuleEditor::setPresetSelection(std::string_view raw) {
    if (const auto preset = fromString<SnapTarget>(raw)) rule.frame = rect(*preset);
    edited();
}

// Rounds because fractions are inexact: 0.29 * 100 comes out just below 29, and a plain cast would
// give 28.
int RuleEditor::percent(double fraction) { return static_cast<int>(std::round(fraction * 100)); }

// Returns a reference so that step() can write through it. Height is handled after the switch,
// which gives every path a return.
double& RuleEditor::value(Edge edge) {
    switch (edge) {
        case Edge::left: return rule.frame.x;
        case Edge::top: return rule.frame.y;
        case Edge::width: return rule.frame.width;
        case Edge::height: break;
    }
    return rule.frame.height;
}

int RuleEditor::percent(Edge edge) const {
    switch (edge) {
        case Edge::left: return percent(rule.frame.x);
        case Edge::top: return percent(rule.frame.y);
        case Edge::width: return percent(rule.frame.width);
        case Edge::height: break;
    }
    return percent(rule.frame.height);
}

// Starts from the rounded percentage, so a left edge of 1/3 counts as 33 and goes to 38. Results
// are clamped: left 93 goes up to 95, not 98, and width 8 goes down to 5, not 3. The other sides
// keep their values.
void RuleEditor::step(Edge edge, int direction) {
    const auto [low, high] = ruleRange(edge);
    const int next = std::clamp(percent(edge) + (direction < 0 ? -ruleStep : ruleStep), low, high);
    value(edge) = next / 100.0;
    edited();
}

void RuleEditor::setTitleContains(std::string text) {
    // Nothing else in the card shows the filter, so the card is not described anew.
    rule.titleContains = std::move(text);
}

void RuleEditor::useWindowPlacement() {
    // An empty function and a function without a result are treated alike: the rule stays as it
    // was and noWindow makes card() show the hint.
    const auto placement = frontWindow ? frontWindow(rule.bundleID) : std::nullopt;
    if (!placement) {
        noWindow = true;
        edited();
        return;
    }
    rule.frame = placement->frame;
    // With a single display, a rule that is not tied to a particular one stays that way and takes
    // over only the frame.
    if (placement->display && (rule.displayChoice == WindowRule::DisplayChoice::specific || displays.size() >= 2)) {
        rule.displayChoice = WindowRule::DisplayChoice::specific;
        rule.display = placement->display;
    }
    noWindow = false;
    edited();
}

// The stored display is kept when the choice changes, so going back to a particular display finds
// the earlier one.
void RuleEditor::setDisplayChoice(WindowRule::DisplayChoice choice) {
    rule.displayChoice = choice;
    edited();
}

void RuleEditor::setApplyToNewWindows(bool on) {
    rule.applyToNewWindows = on;
    edited();
}

void RuleEditor::setApplyOnDisplayChange(bool on) {
    rule.applyOnDisplayChange = on;
    edited();
}

std::vector<DisplayHint> RuleEditor::displayOptions() const {
    std::vector<DisplayHint> options;
    for (const auto& area : displays) options.push_back({area.id, area.name, area.isMain});
    // A stored display that is not connected is added last, so the menu can still show it as
    // selected. The comparison by id keeps a connected one from being listed twice.
    if (const auto& stored = rule.display;
        stored && std::none_of(options.begin(), options.end(), [&](const DisplayHint& h) { return h.id == stored->id; }))
        options.push_back(*stored);
    return options;
}

std::string RuleEditor::displayLabel(const DisplayHint& hint) const {
    const bool connected =
        std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& area) { return area.id == hint.id; });
    return connected ? hint.name : trf("%@ (not connected)", {hint.name});
}

// Without a stored display the main one is shown as selected although the rule holds none yet;
// normalized() fills it in on saving. With no main display the result is empty and nothing is
// preselected.
std::string RuleEditor::displaySelection() const {
    if (rule.display) return rule.display->id;
    for (const auto& area : displays)
        if (area.isMain) return area.id;
    return {};
}

void RuleEditor::setDisplaySelection(const std::string& id) {
    rule.display.reset();
    for (const auto& hint : displayOptions())
        if (hint.id == id) {
            rule.display = hint;
            break;
        }
    edited();
}

WindowRule RuleEditor::normalized(const WindowRule& rule, const std::vector<DisplayArea>& displays) {
    WindowRule result = rule;
    NormalizedRect& f = result.frame;
    // The origin comes first because the size limits depend on it. With x at most 0.95, at least
    // 0.05 of width always remains. For example, x 0.6 and width 0.6 become x 0.6 and width 0.4.
    f.x = std::clamp(f.x, 0.0, 0.95);
    f.y = std::clamp(f.y, 0.0, 0.95);
    if (f.width <= 0.05) f.width = 0.05;
    if (f.width > 1 - f.x) f.width = 1 - f.x;
    if (f.height <= 0.05) f.height = 0.05;
    if (f.height > 1 - f.y) f.height = 1 - f.y;
    result.titleContains = result.titleFilter();
    // A particular display was asked for but never picked: take the main one, or the first if none
    // is main. With no displays connected the rule is saved without one.
    if (result.displayChoice == WindowRule::DisplayChoice::specific && !result.display && !displays.empty()) {
        const auto main = std::find_if(displays.begin(), displays.end(), [](const DisplayArea& a) { return a.isMain; });
        const DisplayArea& chosen = main != displays.end() ? *main : displays.front();
        result.display = DisplayHint{chosen.id, chosen.name, chosen.isMain};
    }
    return result;
}

void RuleEditor::save() {
    if (onSave) onSave(normalized(rule, displays));
}

void RuleEditor::edited() { changed.emit(); }

SettingsCard RuleEditor::card() {
    using namespace SettingsControls;
    SettingsCard card{trf("Rule for %@", {rule.appName}), std::nullopt, {}};

    SettingsControl form;
    form.kind = SettingsControl::Kind::column;
    form.spacing = 10;
    auto& controls = form.children;

    SettingsControl filter;
    filter.kind = SettingsControl::Kind::textField;
    filter.label = tr("Only windows whose title contains (optional)");
    filter.text = rule.titleContains;
    filter.width = ruleFieldWidth;
    filter.onText = [this](const std::string& text) { setTitleContains(text); };
    controls.push_back(std::move(filter));

    // Menu index i stands for targets[i]. "Custom" follows at index targets.size(), and the
    // callback relies on that to tell it apart.
    const auto targets = allCases<SnapTarget>();
    std::vector<std::string> positions;
    std::optional<size_t> positionSelected;
    const std::string selection = presetSelection();
    for (size_t i = 0; i < targets.size(); ++i) {
        positions.push_back(title(targets[i]));
        if (toString(targets[i]) == selection) positionSelected = i;
    }
    positions.push_back(tr("Custom"));
    if (!positionSelected) positionSelected = targets.size();
    controls.push_back(
        menuPicker(tr("Position"), ruleFieldWidth, std::move(positions), positionSelected, [this, targets](size_t i) {
            setPresetSelection(i < targets.size() ? toString(targets[i]) : std::string_view(ruleCustom));
        }));

    // `shown` is captured as drawn and serves only to find the direction: from 50, a request for
    // 51 leads to 55 and one for 49 to 45.
    auto edgeStepper = [this](Edge edge, const char* format) {
        const int shown = percent(edge);
        const auto [low, high] = ruleRange(edge);
        // The arrows ask for one more or one less: one step of 5 either way.
        return stepper(trf(format, {static_cast<long>(shown)}), shown, low, high,
                       [this, edge, shown](int64_t to) { step(edge, to > shown ? 1 : -1); });
    };
    controls.push_back(row({edgeStepper(Edge::left, "Left %ld%%"), edgeStepper(Edge::top, "Top %ld%%")}, 0, 12));
    controls.push_back(
        row({edgeStepper(Edge::width, "Width %ld%%"), edgeStepper(Edge::height, "Height %ld%%")}, 0, 12));

    std::vector<SettingsControl> placement{button(tr("Use Where the Window Is Now"), [this] { useWindowPlacement(); })};
    if (noWindow)
        placement.push_back(text(trf("Open a %@ window first.", {rule.appName}), SettingsMetrics::footnoteFontSize,
                                 SettingsColor::orange));
    controls.push_back(row(std::move(placement)));

    std::optional<size_t> choiceSelected;
    for (size_t i = 0; i < ruleDisplayChoices.size(); ++i)
        if (ruleDisplayChoices[i] == rule.displayChoice) choiceSelected = i;
    controls.push_back(
        menuPicker(tr("Display"), ruleFieldWidth,
                   {tr("The display the window opens on"), tr("Main display"), tr("A particular display")},
                   choiceSelected, [this](size_t i) {
                       if (i < ruleDisplayChoices.size()) setDisplayChoice(ruleDisplayChoices[i]);
                   }));
    if (rule.displayChoice == WindowRule::DisplayChoice::specific) {
        // The callback keeps its own copy of the options, so an index means the display that was
        // listed even if `displays` is replaced later.
        const auto options = displayOptions();
        const std::string chosen = displaySelection();
        std::vector<std::string> labels;
        std::optional<size_t> selected;
        for (size_t i = 0; i < options.size(); ++i) {
            labels.push_back(displayLabel(options[i]));
            if (options[i].id == chosen) selected = i;
        }
        controls.push_back(
            menuPicker(tr("Which display"), ruleFieldWidth, std::move(labels), selected, [this, options](size_t i) {
                if (i < options.size()) setDisplaySelection(options[i].id);
            }));
    }
    controls.push_back(
        toggle(tr("When a new window opens"), rule.applyToNewWindows, [this](bool on) { setApplyToNewWindows(on); }));
    controls.push_back(toggle(tr("When displays are connected or rearranged"), rule.applyOnDisplayChange,
                              [this](bool on) { setApplyOnDisplayChange(on); }));

    SettingsControl preview;
    preview.kind = SettingsControl::Kind::placePreview;
    preview.previewSize = {RulePreview::width, RulePreview::height};
    // The preview uses the frame as edited, before normalized() limits it.
    preview.previewWindow = RulePreview{rule.frame}.windowRect();
    SettingsControl top = row({std::move(form), std::move(preview)}, 0, 20);
    top.topAligned = true;
    card.content.push_back(std::move(top));

    auto saveButton = button(tr("Save"), [this] { save(); });
    saveButton.isDefault = true;
    card.content.push_back(row({spacer(), button(tr("Cancel"), [this] {
                                    if (onCancel) onCancel();
                                }),
                                std::move(saveButton)}));
    return card;
}

}  // namespace tamsel
