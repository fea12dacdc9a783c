/*
 * Builds the advanced settings page as plain data: content() returns cards in display order, whose
 * controls show the values of the moment and carry callbacks that write changes back. Most edits
 * go to the settings store, and its publish signal is passed on as `changed`. The automatic update
 * check is kept by the update checker instead, so that path emits `changed` itself. The callbacks
 * hold `this`, so the page must live as long as its controls can be used.
 */
#include "app/settings/AdvancedPage.h"

#include "app/settings/AppListEditor.h"
#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/SettingsStore.h"
#include "core/Localization.h"
#include "core/ReleaseInfo.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using AppList = std::vector<std::string> TaskbarSettings::*;

// One app-list card. The texts are kept untranslated and go through tr() when the card is built,
// so they follow the language at that time. `list` is a pointer to member: it names which vector
// of the settings the card edits, without being tied to one settings object.
struct AdvancedListCard {
    const char* title;
    const char* footer;
    AppList list;
};

// The cards appear on the page in this order. Another app list needs only its entry here, as
// content() builds the editor and the write-back from the entry alone.
const AdvancedListCard advancedListCards[] = {
    {"Apps not shown on the taskbar", "These apps get no taskbar button, even when they are running.",
     &TaskbarSettings::excludedBundleIDs},
    {"Apps that hide the taskbar while in front",
     "The taskbar hides by itself under full-screen apps. Add a remote desktop or virtual machine here if it still "
     "shows over it: while the app is in front, the taskbar on its display steps aside.",
     &TaskbarSettings::hideTaskbarForApps},
    {"Apps that keep their own title bar right-click", "The window menu does not open on the title bars of these apps.",
     &TaskbarSettings::windowMenuExcludedApps},
    {"Apps never shown in previews",
     "Windows of these apps are never captured for previews. Password managers are on the list by default.",
     &TaskbarSettings::privateBundleIDs},
};

}  // namespace

AdvancedPage::AdvancedPage(Services services) : services_(std::move(services)) {
    // Connects through the member, because the parameter of nearly the same name has already been
    // moved from.
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

// The choice goes to the update checker and not through the store here, so the page announces the
// change itself.
void AdvancedPage::setAutoCheck(bool on) {
    services_.updates.setAutoCheck(on);
    changed.emit();
}

// The check is posted to the main loop instead of running inside the button's callback. The task
// captures the checker and not `this`, so it doesn't matter if the page is gone when it runs.
void AdvancedPage::checkForUpdates() {
    // The checker belongs to the coordinator and outlives the page.
    services_.platform.mainLoop->post([&updates = services_.updates] { updates.check(true); });
}

void AdvancedPage::sendFeedback() { services_.platform.workspace->openURL(std::string(supportChatURL)); }

SettingsPageContent AdvancedPage::content() {
    using namespace SettingsControls;
    using SettingsMetrics::footnoteFontSize;
    SettingsPageContent page;
    // Read only while the cards are built. The callbacks below don't capture this reference; they
    // go back to the store when they run.
    const TaskbarSettings& settings = services_.store.settings();

    for (const auto& list : advancedListCards) {
        SettingsCard card{tr(list.title), tr(list.footer), {}};
        // For the first card `list.list` is `&TaskbarSettings::excludedBundleIDs`, so the editor
        // starts from `settings.excludedBundleIDs` and an edit assigns `s.excludedBundleIDs`. The
        // member pointer is captured by value, so the callback doesn't depend on the loop
        // variable.
        card.content = AppListEditor::controls(
            services_.platform, settings.*(list.list), [this, member = list.list](std::vector<std::string> changed) {
                // `changed` is the callback's parameter here, the complete new list, and hides the
                // page's signal of the same name. It replaces the old list as a whole.
                changeSettings(services_.store, [&](TaskbarSettings& s) { s.*member = changed; });
            });
        // The card is moved into the page, so its content has to be filled in before this.
        page.cards.push_back(std::move(card));
    }

    SettingsCard experiments{
        tr("Experiments"),
        tr("Apps such as Chrome put their own items in the Dock menu (profiles, New Window, New Incognito Window). "
           "Only the Dock gets them, so Tamsel opens the Dock menu for a moment to read them, which may flash at the "
           "edge of the screen. Diagnostics record how long it took, not the item names."),
        {}};
    experiments.content.push_back(toggle(
        tr("Show the app's Dock menu items in taskbar button menus"), settings.dockMenuItems,
        [this](bool on) { changeSettings(services_.store, [&](TaskbarSettings& s) { s.dockMenuItems = on; }); }));
    page.cards.push_back(std::move(experiments));

    SettingsCard safeMode{tr("Safe mode"),
                          tr("Safe mode turns off window adjustment, shortcuts and previews. Tamsel also starts in "
                             "safe mode after quitting unexpectedly twice in a row, or when you hold ⇧ while it opens."),
                          {}};
    // The toggle shows the stored wish for coming starts, while the line below it shows the mode
    // of this run. The two can differ: switched on during a normal run, the toggle is on and the
    // text still says that Tamsel is running normally.
    safeMode.content.push_back(toggle(tr("Always start in safe mode"), services_.store.safeModeForced(),
                                      [this](bool on) { services_.store.setSafeModeForced(on); }));
    safeMode.content.push_back(services_.safeMode ? text(tr("Tamsel is running in safe mode."), footnoteFontSize,
                                                         SettingsColor::orange)
                                                  : text(tr("Tamsel is running normally."), footnoteFontSize,
                                                         SettingsColor::secondaryLabel));
    safeMode.content.push_back(
        text(tr("Changes take effect the next time Tamsel opens."), footnoteFontSize, SettingsColor::secondaryLabel));
    page.cards.push_back(std::move(safeMode));

    // Built once, because both the updates card and the feedback card show it.
    const std::string version = trf("Current version: %@", {appShortVersion(*services_.platform.processInfo)});
    SettingsCard updates{tr("Updates"),
                         trf("Tamsel only reads a small file from %@ to compare version numbers. It sends nothing "
                             "about you and installs nothing; Download opens the page in your browser.",
                             {std::string(releaseHost)}),
                         {}};
    updates.content.push_back(text(version, footnoteFontSize, SettingsColor::secondaryLabel));
    // Goes through the page's own setAutoCheck() and not straight to the checker, so that
    // `changed` is emitted.
    updates.content.push_back(toggle(tr("Check for updates automatically"), services_.updates.autoCheck(),
                                     [this](bool on) { setAutoCheck(on); }));
    updates.content.push_back(button(tr("Check for Updates Now"), [this] { checkForUpdates(); }));
    page.cards.push_back(std::move(updates));

    // The feedback card is added only when the language resolves to Korean. With "en", for
    // example, the diagnostics card follows the updates card directly.
    if (AppLanguage::preferredLocalization(services_.language) == "ko") {
        SettingsCard feedback{tr("Feedback"),
                              tr("Opens the support chat in your browser. Include the app version and what happened; "
                                 "never send passwords or private file names."),
                              {}};
        feedback.content.push_back(button(tr("Send Feedback…"), [this] { sendFeedback(); }));
        feedback.content.push_back(text(version, footnoteFontSize, SettingsColor::secondaryLabel));
        page.cards.push_back(std::move(feedback));
    }

    SettingsCard diagnostics{tr("Diagnostics"),
                             tr("The log contains permission states, errors and counts. It has no window titles, file "
                                "names or images, and the home folder is replaced by ~."),
                             {}};
    diagnostics.content.push_back(row({button(tr("Export Diagnostics…"),
                                              [this] {
                                                  // The callback is optional and is tested when the
                                                  // button is pressed: without one the button still
                                                  // shows but does nothing.
                                                  if (services_.exportDiagnostics) services_.exportDiagnostics();
                                              }),
                                       button(tr("Clear Start Menu History"),
                                              [this] { services_.store.clearStartHistory(); })}));
    page.cards.push_back(std::move(diagnostics));

    SettingsCard remove{tr("Remove Tamsel"),
                        tr("Restore the Dock in General first, then quit Tamsel and move it to the Trash. If it opens "
                           "at login, turn that off in General."),
                        {}};
    remove.content.push_back(button(tr("Quit Tamsel"), [this] {
        // Quitting is left to whoever supplied the callback; the page doesn't end the program
        // itself, and without a callback the press has no effect.
        if (services_.quitWithRestorePrompt) services_.quitWithRestorePrompt();
    }));
    page.cards.push_back(std::move(remove));
    return page;
}

}  // namespace tamsel
