/*
 * Runs the first-run wizard as a small state machine: `step` says which page is up, and next and
 * back move it. Controls change the view's own fields or the stored settings, then emit `changed`,
 * after which the window can read the page again through the const methods. Settings go through
 * write, which notes the drawn values in shown_ before the store publishes, so storePublished
 * stays quiet about the wizard's own writes. Dock and login item choices wait in fields until next
 * applies them.
 */
#include "app/onboarding/OnboardingView.h"

#include <array>
#include <utility>

#include "app/settings/SettingsHelpers.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/LoginItem.h"
#include "app/tracking/PrivacySettings.h"
#include "core/Localization.h"
#include "platform/Accessibility.h"
#include "platform/LoginItems.h"

namespace tamsel {

namespace {

constexpr std::array<TaskbarTheme, 4> onboardingThemes = {TaskbarTheme::windows11, TaskbarTheme::windows10,
                                                          TaskbarTheme::windows7, TaskbarTheme::windowsXP};
// selectedEdge and selectedGrouping return positions in these arrays, so the order here must stay
// the order of the options offered.
constexpr std::array<TaskbarEdge, 4> onboardingEdges = {TaskbarEdge::bottom, TaskbarEdge::top, TaskbarEdge::left,
                                                        TaskbarEdge::right};
constexpr std::array<GroupingMode, 3> onboardingGroupings = {GroupingMode::groupByApp, GroupingMode::neverGroup,
                                                             GroupingMode::groupWhenFull};

// A value that is not listed gives 0, so the first option is marked. TaskbarEdge::left in
// onboardingEdges gives 2.
template <class Value, size_t N>
size_t onboardingIndex(const std::array<Value, N>& values, Value value) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return i;
    return 0;
}

}  // namespace

// Starts from what is stored, so a wizard opened at the permission step already knows whether the
// taskbar is off, which back depends on. shown_ is filled before the store is observed; otherwise
// the first publication could look like a change.
OnboardingView::OnboardingView(Services services, bool atPermissionStep) : services_(std::move(services)) {
    step = atPermissionStep ? Step::permission : Step::theme;
    theme = services_.store.settings().theme;
    // A Dock that is not hidden automatically gets the choice that keeps it clear of the bar.
    dockChoice = services_.dock.dockCurrentChoice().value_or(DockChoice::autoHideLeft);
    noTaskbar = !services_.store.settings().showTaskbar;
    shown_ = shownOf(services_.store.settings());
    trustObserver_ = services_.permission.trustChanged.connect([this](bool) { changed.emit(); });
    storeObserver_ = services_.store.published.connect([this] { storePublished(); });
}

OnboardingView::Shown OnboardingView::shownOf(const TaskbarSettings& s) {
    return {s.edge, s.grouping, s.showLabels, s.autoHide};
}

void OnboardingView::storePublished() {
    const Shown now = shownOf(services_.store.settings());
    if (now == shown_) return;
    shown_ = now;
    changed.emit();
}

void OnboardingView::write(TaskbarSettings settings) {
    // Known before the store tells of them: the caller tells `changed` once.
    shown_ = shownOf(settings);
    services_.store.setSettings(std::move(settings));
}

void OnboardingView::go(Step to) {
    step = to;
    changed.emit();
}

// Called by next on both ways to the permission step. An item already enabled is left alone, so
// going back and then forward does not register it again.
void OnboardingView::registerLoginItemIfAsked() {
    // Switching the toggle off never unregisters a login item that is there.
    if (!openAtLogin || services_.platform.loginItems->status() == platform::LoginItemStatus::enabled) return;
    setLaunchAtLogin(*services_.platform.loginItems, services_.diagnostics, true);
}

// Applies the current page's choices, then moves on. With a taskbar the path is theme, layout,
// dock, permission; without one it is theme, permission.
void OnboardingView::next() {
    switch (step) {
        case Step::theme: {
            TaskbarSettings settings = services_.store.settings();
            if (noTaskbar) {
                settings.showTaskbar = false;
                write(std::move(settings));
                registerLoginItemIfAsked();
                go(Step::permission);
            } else {
                // chooseTheme stored only the theme value; here the whole settings copy goes
                // through applyTheme. A user who touched no tile confirms the stored theme.
                settings.applyTheme(theme);
                settings.showTaskbar = true;
                write(std::move(settings));
                go(Step::layout);
            }
            return;
        }
        case Step::layout: go(Step::dock); return;
        // dockCurrentChoice is optional, and an empty one differs from every choice, so the Dock
        // is then set. If it already reports autoHideLeft and that is chosen, no call is made.
        case Step::dock: {
            // The Dock is touched only when it is not already as chosen.
            if (services_.dock.dockCurrentChoice() != dockChoice) services_.dock.dockSetChoice(dockChoice);
            registerLoginItemIfAsked();
            go(Step::permission);
            return;
        }
        // A missing permission is only recorded and does not hold the user back. finishOnboarding
        // closes the wizard, so nothing here touches the view after that call.
        case Step::permission:
            if (!services_.permission.isTrusted())
                services_.diagnostics.record(OrrinEvent::permissionDenied, "accessibility (onboarding)");
            if (services_.finishOnboarding) services_.finishOnboarding();
            return;
    }
}

// Without a taskbar next skips layout and Dock, so the way back leads straight to the tiles. What
// next has already written or applied is not undone.
void OnboardingView::back() {
    if (noTaskbar) {
        go(Step::theme);
        return;
    }
    switch (step) {
        case Step::theme: return;
        case Step::layout: go(Step::theme); return;
        case Step::dock: go(Step::layout); return;
        case Step::permission: go(Step::dock); return;
    }
}

// Works on a full copy, so fields that `change` leaves alone are written back as they were.
// `change` runs before this returns, which lets the setters capture their argument by reference.
void OnboardingView::changeSettings(const std::function<void(TaskbarSettings&)>& change) {
    TaskbarSettings settings = services_.store.settings();
    change(settings);
    write(std::move(settings));
    changed.emit();
}

// Clears noTaskbar but leaves the stored showTaskbar alone; next turns that on when the theme step
// is left.
void OnboardingView::chooseTheme(TaskbarTheme chosen) {
    theme = chosen;
    noTaskbar = false;
    changeSettings([&](TaskbarSettings& s) { s.theme = chosen; });
}

void OnboardingView::chooseNoTaskbar() {
    noTaskbar = true;
    changed.emit();
}

void OnboardingView::requestAccessibility() {
    if (!services_.platform.accessibility->isProcessTrustedWithOptions(true))
        openAccessibilitySettings(*services_.platform.workspace);
    services_.permission.refresh();
    changed.emit();
}

void OnboardingView::setOpenAtLogin(bool on) {
    openAtLogin = on;
    changed.emit();
}

void OnboardingView::chooseDock(DockChoice choice) {
    dockChoice = choice;
    changed.emit();
}

void OnboardingView::setEdge(TaskbarEdge edge) {
    changeSettings([&](TaskbarSettings& s) { s.edge = edge; });
}

void OnboardingView::setGrouping(GroupingMode grouping) {
    changeSettings([&](TaskbarSettings& s) { s.grouping = grouping; });
}

void OnboardingView::setShowLabels(bool on) {
    changeSettings([&](TaskbarSettings& s) { s.showLabels = on; });
}

void OnboardingView::setAutoHide(bool on) {
    changeSettings([&](TaskbarSettings& s) { s.autoHide = on; });
}

// Step values start at 0, so dock (2) reads "Step 3 of 4". The total is fixed: without a taskbar
// the counter goes from 1 to 4.
std::string OnboardingView::stepCounter() const {
    return trf("Step %ld of %ld", {static_cast<long>(step) + 1, stepCount});
}

std::string OnboardingView::nextTitle() const { return step == Step::permission ? tr("Done") : tr("Next"); }

// `theme` keeps its value when no taskbar is chosen, so the theme tiles must test noTaskbar too;
// otherwise two tiles could be marked at once.
std::vector<OnboardingView::Tile> OnboardingView::tiles() const {
    std::vector<Tile> result;
    for (const TaskbarTheme t : onboardingThemes) {
        const bool modern = t == TaskbarTheme::windows11;
        result.push_back({t, modern ? "rectangle.bottomthird.inset.filled" : "rectangle.bottomhalf.inset.filled",
                          title(t), modern ? tr("Centered icons") : tr("Start on the left"), !noTaskbar && theme == t});
    }
    result.push_back({std::nullopt, "macwindow", tr("Mac as it is"), tr("No taskbar, window features only"), noTaskbar});
    return result;
}

std::vector<PickerOption> OnboardingView::edgeOptions() const {
    std::vector<PickerOption> options;
    for (const TaskbarEdge e : onboardingEdges)
        options.push_back(pickerOptionText(e, [](TaskbarEdge v) { return title(v); }));
    return options;
}

size_t OnboardingView::selectedEdge() const { return onboardingIndex(onboardingEdges, services_.store.settings().edge); }

std::vector<PickerOption> OnboardingView::groupingOptions() const {
    std::vector<PickerOption> options;
    for (const GroupingMode g : onboardingGroupings)
        options.push_back(pickerOptionText(g, [](GroupingMode v) { return title(v); }));
    return options;
}

size_t OnboardingView::selectedGrouping() const {
    return onboardingIndex(onboardingGroupings, services_.store.settings().grouping);
}

std::vector<PickerOption> OnboardingView::dockOptions() const {
    std::vector<PickerOption> options;
    for (const DockChoice choice : DockChoices::allCases) options.push_back(dockChoiceLabel(choice));
    return options;
}

// Walks the same array as dockOptions, so the index fits that list. It reads the pending
// dockChoice, not the Dock, which changes only on next.
size_t OnboardingView::selectedDock() const {
    for (size_t i = 0; i < std::size(DockChoices::allCases); ++i)
        if (DockChoices::allCases[i] == dockChoice) return i;
    return 0;
}

bool OnboardingView::showLabels() const { return services_.store.settings().showLabels; }
bool OnboardingView::autoHide() const { return services_.store.settings().autoHide; }
bool OnboardingView::isTrusted() const { return services_.permission.isTrusted(); }

}  // namespace tamsel
