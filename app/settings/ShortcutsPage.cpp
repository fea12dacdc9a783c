/*
 * Describes the keyboard page from the stored settings, the shortcut conflicts, the permission and
 * the installed applications, and writes the user's changes back to the store. Each call of
 * content() builds the cards anew with actions that capture the page, so they must not run after
 * it is gone. A change published by the store makes the page emit `changed`, upon which a listener
 * can ask for content() again. Nothing is cached between calls, so a description shows the values
 * of the moment it was built.
 */
#include "app/settings/ShortcutsPage.h"

#include <array>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/ShellServicesSeam.h"
#include "app/shell/TrackingSeam.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr const char* tamselKitBundleID = companionAudioUtilityID;
// The Start key picker works with indices into this array, so its entries must stay in the order
// of the titles given to that picker in content(): index 1 is the right Command key in both.
constexpr std::array<StartKey, 3> shortcutStartKeys = {StartKey::none, StartKey::rightCommand, StartKey::rightOption};
constexpr double shortcutKeysWidth = 60;
constexpr double shortcutWindowsWidth = 130;

}  // namespace

// Slot actions are answered before the switch, which has no cases for them; an action without a
// title there falls back to its untranslated identifier.
std::string hotkeyActionTitle(HotkeyAction action) {
    if (const auto slot = slotIndex(action)) return trf("Taskbar button %ld", {static_cast<long>(*slot)});
    switch (action) {
        case HotkeyAction::startMenu: return tr("Open Start");
        case HotkeyAction::showDesktop: return tr("Show desktop");
        case HotkeyAction::minimizeAll: return tr("Minimize all windows");
        case HotkeyAction::snapLeft: return tr("Snap window to the left half");
        case HotkeyAction::snapRight: return tr("Snap window to the right half");
        case HotkeyAction::maximize: return tr("Maximize window");
        case HotkeyAction::minimizeOrRestore: return tr("Restore or minimize window");
        // Three actions share this title, so their rows differ by their keys, and a search of the
        // page by label finds the first of them.
        case HotkeyAction::taskManager:
        case HotkeyAction::taskManagerDelete:
        case HotkeyAction::taskManagerForwardDelete: return tr("Open the task manager");
        case HotkeyAction::moveToPreviousDisplay: return tr("Move window to the display on the left");
        case HotkeyAction::moveToNextDisplay: return tr("Move window to the display on the right");
        case HotkeyAction::focusTaskbar: return tr("Go through the taskbar with the keyboard");
        default: break;
    }
    return std::string(toString(action));
}

// The connection is stored in a member declared after the services, so it is destroyed before
// them.
ShortcutsPage::ShortcutsPage(Services services) : services_(std::move(services)) {
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

// Edits a copy of the whole set of identifiers and hands it back in one write. Enabling an action
// already in the set, or disabling one that is absent, leaves the set as it was.
void ShortcutsPage::setShortcutEnabled(HotkeyAction action, bool enabled) {
    auto ids = services_.store.enabledHotkeys();
    const std::string id(toString(action));
    if (enabled) ids.insert(id);
    else ids.erase(id);
    services_.store.setEnabledHotkeys(std::move(ids));
    // The store tells its observers before the shortcuts are registered again; the conflicts
    // are current only now.
    changed.emit();
}

void ShortcutsPage::openTamselKit() { openApplication(services_.platform, tamselKitBundleID); }

// The settings, conflicts and installed state are fetched once at the top, so the cards of one
// description agree with each other.
SettingsPageContent ShortcutsPage::content() {
    using namespace SettingsControls;
    using SettingsMetrics::footnoteFontSize;
    SettingsPageContent page;
    const TaskbarSettings& settings = services_.store.settings();
    const auto& enabled = services_.store.enabledHotkeys();
    const auto conflicts = services_.hotkeys.conflicts();
    const bool kitInstalled = isApplicationInstalled(services_.platform, tamselKitBundleID);

    SettingsCard shortcuts{tr("Shortcuts"),
                           tr("A Mac has no Start key to use alone, so these shortcuts use ⌃ and ⌃⌥. Shortcuts that "
                              "another app already uses cannot be turned on."),
                           {}};
    // One row per action, in the enum's order. The action is captured by value because the loop
    // variable is gone when the switch is used.
    for (const HotkeyAction action : allCases<HotkeyAction>()) {
        std::vector<SettingsControl> parts;
        parts.push_back(toggle(hotkeyActionTitle(action), enabled.contains(std::string(toString(action))),
                               [this, action](bool on) { setShortcutEnabled(action, on); }));
        // The flexible space pushes what follows to the right edge; with the fixed widths and
        // trailing alignment of the two key texts, they form columns from row to row, whether or
        // not a conflict note comes before them.
        parts.push_back(spacer());
        if (conflicts.contains(action))
            parts.push_back(text(tr("Used by another app"), footnoteFontSize, SettingsColor::red));
        SettingsControl keys = text(hotkeyDefaultGlyphs(action), 12);
        keys.monospaced = true;
        keys.width = shortcutKeysWidth;
        keys.alignTrailing = true;
        parts.push_back(std::move(keys));
        SettingsControl windows = text(hotkeyDefaultLabel(action), footnoteFontSize, SettingsColor::secondaryLabel);
        windows.width = shortcutWindowsWidth;
        windows.alignTrailing = true;
        parts.push_back(std::move(windows));
        shortcuts.content.push_back(row(std::move(parts)));
    }
    page.cards.push_back(std::move(shortcuts));

    SettingsCard startKey{tr("Start key"),
                          tr("Tap the chosen key on its own (press and release) to open Start; holding it with other "
                             "keys still works as usual. It needs the Accessibility permission to work while other "
                             "apps are in front."),
                          {}};
    // Stays empty when the stored key is not among those offered; the picker then shows no
    // selection instead of a wrong one.
    std::optional<size_t> chosenKey;
    for (size_t i = 0; i < shortcutStartKeys.size(); ++i)
        if (shortcutStartKeys[i] == settings.startKey) chosenKey = i;
    startKey.content.push_back(
        menuPicker(tr("Open Start with"), 320,
                   {tr("No key"), tr("Right ⌘ tapped alone"), tr("Right ⌥ tapped alone")}, chosenKey,
                   [this](size_t index) {
                       // An index outside the array is ignored, so it can neither read past the
                       // end nor change the setting.
                       if (index < shortcutStartKeys.size())
                           changeSettings(services_.store,
                                          [&](TaskbarSettings& s) { s.startKey = shortcutStartKeys[index]; });
                   }));
    // The hint depends on both conditions: without a chosen Start key there is nothing for the two
    // applications to compete over.
    if (settings.startKey != StartKey::none && kitInstalled)
        startKey.content.push_back(
            text(tr("TamselKit is installed. If it also uses this key as the Start key, turn it off in one of the two "
                    "apps."),
                 footnoteFontSize, SettingsColor::orange, true));
    page.cards.push_back(std::move(startKey));

    SettingsCard switcher{tr("Window switcher"),
                          tr("Hold ⌥ and press Tab to see the open windows, most recently used first. Tab and ⇧Tab or "
                             "the arrow keys move, releasing ⌥ switches, Esc cancels. A quick ⌥Tab goes straight back "
                             "to the previous window."),
                          {}};
    switcher.content.push_back(toggle(tr("Switch windows with ⌥Tab"), settings.windowSwitcher, [this](bool on) {
        changeSettings(services_.store, [&](TaskbarSettings& s) { s.windowSwitcher = on; });
    }));
    // The final argument makes this switch usable only while the one above is on; its own stored
    // value is still shown and is not reset.
    switcher.content.push_back(toggle(
        tr("Use it for ⌘Tab too, instead of the macOS app switcher"), settings.windowSwitcherCommandTab,
        [this](bool on) {
            changeSettings(services_.store, [&](TaskbarSettings& s) { s.windowSwitcherCommandTab = on; });
        },
        settings.windowSwitcher));
    // The page subscribes to the store and not to the permission, so granting it does not by
    // itself make the page emit `changed`; the note goes with the next description.
    if (settings.windowSwitcher && !services_.permission.isTrusted())
        switcher.content.push_back(text(tr("Needs the Accessibility permission (Settings ▸ General)."),
                                        footnoteFontSize, SettingsColor::orange));
    page.cards.push_back(std::move(switcher));

    // Added last and only when the companion is installed, so the cards before it keep their
    // positions either way.
    if (kitInstalled) {
        SettingsCard kit{tr("TamselKit"), std::nullopt, {}};
        kit.content.push_back(text(tr("TamselKit can map the Start key and window shortcuts too. Window arrangement "
                                      "and window switching shortcuts belong to Tamsel: if a shortcut does nothing, "
                                      "turn the same combination off in TamselKit."),
                                   12, SettingsColor::label, true));
        kit.content.push_back(button(tr("Open TamselKit"), [this] { openTamselKit(); }));
        page.cards.push_back(std::move(kit));
    }
    return page;
}

}  // namespace tamsel
