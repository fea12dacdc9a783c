/*
 * Describes the first settings page from fields that mirror the system's state, and carries out
 * what its controls ask for. The actions share one path: change the platform, the Dock service or
 * a default, bring the affected fields up to date, then emit `changed` to announce that content()
 * has something new to describe. The Dock choice takes a detour: chooseDock() holds it in the page
 * until applyDock() passes it on. Some values, such as the Accessibility trust and the quit
 * answer, have no field and are read while content() runs.
 */
#include "app/settings/GeneralPage.h"

#include <array>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/LoginItem.h"
#include "app/shell/support/Relaunch.h"
#include "app/tracking/PrivacySettings.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "core/Localization.h"
#include "platform/Accessibility.h"
#include "platform/LoginItems.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

// `allow` is used only for a permission not yet granted; a granted row has a plain text in place
// of the button, so there is nothing left to press.
SettingsControl permissionRow(std::string title, std::string detail, bool granted, std::function<void()> allow) {
    using namespace SettingsControls;
    SettingsControl control;
    control.kind = SettingsControl::Kind::permissionRow;
    control.label = std::move(title);
    control.detail = std::move(detail);
    control.on = granted;
    control.symbol = granted ? "checkmark.circle.fill" : "exclamationmark.triangle.fill";
    control.symbolColor = granted ? SettingsColor::green : SettingsColor::orange;
    if (granted) {
        control.children.push_back(text(tr("Allowed"), SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel));
    } else {
        control.children.push_back(button(tr("Allow…"), std::move(allow)));
    }
    return control;
}

// The global menu-bar hiding preference, read here directly.
constexpr const char* generalMenuBarHidingKey = "_HIHideMenuBar";
// The order must match the titles of the language picker in content(), which turns an index into a
// language through this array. Index 2 is Korean in both.
constexpr std::array<AppLanguage, 3> generalLanguages = {AppLanguage::system, AppLanguage::english, AppLanguage::korean};
// In the order of the effect picker's titles. content() also writes the selected index as a
// literal 0 or 1, so a change of order has to be made there too.
constexpr std::array<MinimizeEffect, 2> generalEffects = {MinimizeEffect::scale, MinimizeEffect::genie};
// The quit picker's stored answers in option order: ask, put back, keep.
const std::array<std::optional<bool>, 3> generalQuitAnswers = {std::nullopt, true, false};

}  // namespace

// Fills the fields before anything can ask for content(), then subscribes. The callbacks capture
// `this`, and the connections are members, so they end with the page.
GeneralPage::GeneralPage(Services services) : services_(std::move(services)) {
    loginEnabled = loginStatusEnabled();
    dockChoice = services_.dock.dockCurrentChoice();
    readDockOriginal();
    minimizeEffect = liveMinimizeEffect();
    screenCapture = services_.screenCapture.isScreenCaptureAllowed();
    language = AppLanguage::current(services_.platform);
    menuBarHidden = liveMenuBarHidden();
    menuBarOriginal = services_.dock.menuBarReadOriginal();
    // A trust change needs no field updated, because content() asks the permission service itself;
    // announcing the change is enough.
    trustObserver_ = services_.permission.trustChanged.connect([this](bool) { changed.emit(); });
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

// A login item that waits for the user's approval counts as off here. content() asks for that
// state separately and then offers the way to System Settings.
bool GeneralPage::loginStatusEnabled() const {
    return services_.platform.loginItems->status() == platform::LoginItemStatus::enabled;
}

// The picker knows two effects, so whatever the Dock reports other than the scale effect is shown
// as genie.
MinimizeEffect GeneralPage::liveMinimizeEffect() const {
    return services_.dock.dockRead().minimizeEffect == std::string(rawValue(MinimizeEffect::scale))
               ? MinimizeEffect::scale
               : MinimizeEffect::genie;
}

bool GeneralPage::liveMenuBarHidden() const {
    // When the global domain yields no value for the key, the menu bar counts as not hidden.
    return services_.platform.defaults->domain(platform::DefaultsDomain::global)
        .boolValue(generalMenuBarHidingKey)
        .value.value_or(false);
}

// Runs again after the page changes the Dock, because the restore button in content() depends on
// whether an original state is stored.
void GeneralPage::readDockOriginal() {
    dockOriginal = services_.dock.defaultsDecodeDockState(DockManager::originalKey);
}

// Reads the system's state again for changes made outside the page. A Dock option that was picked
// but not applied is lost here, since dockChoice goes back to the current one. loginError and
// dockOriginal are not touched.
void GeneralPage::refresh() {
    screenCapture = services_.screenCapture.isScreenCaptureAllowed();
    dockChoice = services_.dock.dockCurrentChoice();
    minimizeEffect = liveMinimizeEffect();
    loginEnabled = loginStatusEnabled();
    language = AppLanguage::current(services_.platform);
    menuBarHidden = liveMenuBarHidden();
    menuBarOriginal = services_.dock.menuBarReadOriginal();
    changed.emit();
}

void GeneralPage::setLoginItem(bool enabled) {
    // The result replaces the earlier message, so an old error does not outlive a new attempt.
    loginError = setLaunchAtLogin(*services_.platform.loginItems, services_.diagnostics, enabled);
    // Asked of the system rather than taken from `enabled`: if the change did not take effect, the
    // toggle goes back to the true state.
    loginEnabled = loginStatusEnabled();
    changed.emit();
}

void GeneralPage::setLanguage(AppLanguage chosen) {
    language = chosen;
    // Applied before the emit, because content() then asks whether a restart is needed and has to
    // see the new choice.
    AppLanguage::apply(chosen, services_.platform);
    changed.emit();
}

void GeneralPage::requestAccessibility() {
    // System Settings is opened only while the process is still not trusted.
    if (!services_.platform.accessibility->isProcessTrustedWithOptions(true))
        openAccessibilitySettings(*services_.platform.workspace);
    // The permission service has its own view of the trust, which content() shows, so it is
    // brought up to date before the page is announced as changed.
    services_.permission.refresh();
    changed.emit();
}

void GeneralPage::requestScreenRecording() {
    services_.screenCapture.requestScreenCaptureAccess();
    // Read right after the request. An answer the user gives later shows once refresh() runs.
    screenCapture = services_.screenCapture.isScreenCaptureAllowed();
    changed.emit();
}

void GeneralPage::chooseDock(DockChoice choice) {
    dockChoice = choice;
    changed.emit();
}

void GeneralPage::applyDock() {
    // With no option picked nothing is sent to the Dock, but the fields below are still read
    // again.
    if (dockChoice) services_.dock.dockSetChoice(*dockChoice);
    readDockOriginal();
    minimizeEffect = liveMinimizeEffect();
    changed.emit();
}

void GeneralPage::restoreDock() {
    services_.dock.dockRestore(false);
    // Cleared here without reading the stored state, so the restore button goes away with the next
    // description of the page.
    dockOriginal.reset();
    // Taking the live choice also disables Apply, which is enabled only while the two differ.
    dockChoice = services_.dock.dockCurrentChoice();
    minimizeEffect = liveMinimizeEffect();
    changed.emit();
}

void GeneralPage::setMinimizeEffect(MinimizeEffect effect) {
    services_.dock.dockSetMinimizeEffect(effect);
    // The picker shows what the Dock reports after the change, not what was asked for.
    minimizeEffect = liveMinimizeEffect();
    readDockOriginal();
    changed.emit();
}

void GeneralPage::setMenuBarHidden(bool hidden) {
    services_.dock.menuBarSetAutoHide(hidden);
    menuBarHidden = liveMenuBarHidden();
    menuBarOriginal = services_.dock.menuBarReadOriginal();
    changed.emit();
}

void GeneralPage::restoreMenuBar() {
    services_.dock.menuBarRestore(false);
    menuBarHidden = liveMenuBarHidden();
    // Cleared for the same reason as dockOriginal in restoreDock(): content() offers the restore
    // button only while an original is known.
    menuBarOriginal.reset();
    changed.emit();
}

std::optional<bool> GeneralPage::quitChoice() const {
    return StoredDefaults::dockRestoreOnQuit(services_.platform.defaults->standard());
}

void GeneralPage::setQuitChoice(std::optional<bool> choice) {
    auto& defaults = services_.platform.defaults->standard();
    // "Ask" is stored as the absence of the key. Picking the first option removes it, the second
    // stores true and the third stores false, which quitChoice() reads back as none, true and
    // false.
    if (choice) defaults.set(StoredDefaults::dockRestoreOnQuitKey, *choice);
    else defaults.remove(StoredDefaults::dockRestoreOnQuitKey);
    changed.emit();
}

// Builds the page from nothing on each call and changes no field. The callbacks capture `this`, so
// the page has to outlive the controls it describes.
SettingsPageContent GeneralPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;

    SettingsCard startup{tr("Startup"), std::nullopt, {}};
    startup.content.push_back(toggle(tr("Open Tamsel at login"), loginEnabled, [this](bool on) { setLoginItem(on); }));
    // Asked of the system again, because loginEnabled is false both for an item that is switched
    // off and for one that awaits approval.
    if (services_.platform.loginItems->status() == platform::LoginItemStatus::requiresApproval)
        startup.content.push_back(button(tr("Approve in System Settings…"),
                                         [this] { services_.platform.loginItems->openSystemSettingsLoginItems(); }));
    // The cause names a file and its folder: wrapped, it is read whole within the card.
    if (loginError)
        startup.content.push_back(text(*loginError, SettingsMetrics::footnoteFontSize, SettingsColor::red, true));
    page.cards.push_back(std::move(startup));

    SettingsCard languageCard{
        tr("Language"),
        tr("Tamsel is available in English and Korean. Menus and windows change after Tamsel opens again."),
        {}};
    SettingsControl picker;
    picker.kind = SettingsControl::Kind::menuPicker;
    picker.label = tr("Language");
    picker.width = 320;
    // The two language names read the same in every language.
    picker.options = {{tr("Same as the system"), std::nullopt}, {"English", std::nullopt}, {"한국어", std::nullopt}};
    // Selection works by position: the index found here is the one onChoose gets back for the same
    // language.
    for (size_t i = 0; i < generalLanguages.size(); ++i)
        if (generalLanguages[i] == language) picker.selected = i;
    picker.onChoose = [this](size_t index) {
        if (index < generalLanguages.size()) setLanguage(generalLanguages[index]);
    };
    languageCard.content.push_back(std::move(picker));
    if (AppLanguage::needsRestart(services_.platform, services_.language))
        languageCard.content.push_back(
            row({text(tr("Restart Tamsel to use the new language."), SettingsMetrics::footnoteFontSize,
                      SettingsColor::orange),
                 button(tr("Restart Now"), [this] { relaunch(services_.platform, services_.diagnostics); })}));
    page.cards.push_back(std::move(languageCard));

    SettingsCard permissions{
        tr("Permissions"),
        tr("Tamsel sends no window titles or images anywhere. Without Accessibility the taskbar shows apps only."),
        {}};
    permissions.content.push_back(permissionRow(tr("Accessibility"),
                                                tr("Needed to list, switch, minimize and arrange windows."),
                                                services_.permission.isTrusted(), [this] { requestAccessibility(); }));
    permissions.content.push_back(permissionRow(tr("Screen Recording"), tr("Asked for when you turn previews on."),
                                                screenCapture, [this] { requestScreenRecording(); }));
    page.cards.push_back(std::move(permissions));

    SettingsCard dock{tr("Dock"),
                      tr("Tamsel changes the Dock only when you press Apply, and remembers the original setting."),
                      {}};
    SettingsControl choices;
    choices.kind = SettingsControl::Kind::radioPicker;
    choices.labelHidden = true;
    // Labels and selection come from the same array that onChoose indexes, so the three stay in
    // step when a choice is added. An empty dockChoice equals no case and selects nothing here.
    for (size_t i = 0; i < std::size(DockChoices::allCases); ++i) {
        choices.options.push_back(dockChoiceLabel(DockChoices::allCases[i]));
        if (dockChoice == DockChoices::allCases[i]) choices.selected = i;
    }
    choices.onChoose = [this](size_t index) {
        if (index < std::size(DockChoices::allCases)) chooseDock(DockChoices::allCases[index]);
    };
    dock.content.push_back(std::move(choices));
    std::vector<SettingsControl> dockButtons;
    // Apply is enabled while a picked option differs from what the Dock has now. After applyDock()
    // has taken effect the two are equal and the button is disabled again.
    dockButtons.push_back(button(tr("Apply"), [this] { applyDock(); },
                                 dockChoice && dockChoice != services_.dock.dockCurrentChoice()));
    if (dockOriginal) dockButtons.push_back(button(tr("Restore Original Dock"), [this] { restoreDock(); }));
    dock.content.push_back(row(std::move(dockButtons)));
    SettingsControl effect;
    effect.kind = SettingsControl::Kind::menuPicker;
    effect.label = tr("Minimize effect");
    effect.width = 360;
    effect.options = {{tr("Scale (shrinks in place)"), std::nullopt}, {tr("Genie (flies to the Dock)"), std::nullopt}};
    effect.selected = minimizeEffect == MinimizeEffect::scale ? 0 : 1;
    effect.onChoose = [this](size_t index) {
        if (index < generalEffects.size()) setMinimizeEffect(generalEffects[index]);
    };
    dock.content.push_back(std::move(effect));
    dock.content.push_back(text(tr("Minimized windows always go towards the Dock; macOS lets no app send them to "
                                   "a taskbar button. Scale keeps that movement short."),
                                SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true));
    page.cards.push_back(std::move(dock));

    SettingsCard menuBar{
        tr("Mac menu bar"),
        tr("The macOS menu bar at the top of the screen (Apple menu, app menus), not part of the taskbar. Hidden, it "
           "slides down when the pointer reaches the top edge; app menus live there, so it cannot be removed "
           "completely. The same setting is in System Settings ▸ Control Center."),
        {}};
    menuBar.content.push_back(
        toggle(tr("Hide the Mac menu bar automatically"), menuBarHidden, [this](bool on) { setMenuBarHidden(on); }));
    // A stored original alone is not enough: when the menu bar already matches it, there is
    // nothing to restore.
    if (menuBarOriginal && services_.dock.menuBarDiffersFromOriginal())
        menuBar.content.push_back(button(tr("Restore Original Mac Menu Bar"), [this] { restoreMenuBar(); }));
    page.cards.push_back(std::move(menuBar));

    SettingsCard quitting{tr("When quitting Tamsel"), std::nullopt, {}};
    SettingsControl quit;
    quit.kind = SettingsControl::Kind::menuPicker;
    quit.label = tr("When quitting Tamsel");
    quit.labelHidden = true;
    quit.options = {{tr("Ask whether to put the Dock and menu bar back"), std::nullopt},
                    {tr("Put the Dock and menu bar back on quit, apply them again on launch"), std::nullopt},
                    {tr("Keep them as they are"), std::nullopt}};
    // A missing key compares equal to the empty first answer and so selects "Ask"; a stored false
    // selects the third option.
    const auto answer = quitChoice();
    for (size_t i = 0; i < generalQuitAnswers.size(); ++i)
        if (generalQuitAnswers[i] == answer) quit.selected = i;
    quit.onChoose = [this](size_t index) {
        if (index < generalQuitAnswers.size()) setQuitChoice(generalQuitAnswers[index]);
    };
    quitting.content.push_back(std::move(quit));
    page.cards.push_back(std::move(quitting));
    return page;
}

}  // namespace tamsel
