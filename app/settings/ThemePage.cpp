/*
 * Describes the theme settings as cards of controls and writes the user's choices to the settings
 * store. content() reads the store afresh on each call, and the controls' callbacks go through
 * changeSettings. Nothing is redrawn from a callback directly: the store's published signal makes
 * the page emit changed, and whoever shows the page then asks for content() again.
 */
#include "app/settings/ThemePage.h"

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/settings/ThemeCard.h"
#include "app/shell/SettingsStore.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr double themeGridSpacing = 14;

}  // namespace

ThemePage::ThemePage(Services services) : services_(std::move(services)) {
    // Connected through services_, since the parameter has been moved from. The connection is a
    // member, so it ends with the page whose this it captures.
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

void ThemePage::selectTheme(TaskbarTheme theme) {
    changeSettings(services_.store, [theme](TaskbarSettings& s) { s.applyTheme(theme); });
}

// Selecting the theme already stored runs applyTheme again, which is what puts its layout back.
void ThemePage::applyThemeDefaults() { selectTheme(services_.store.settings().theme); }

SettingsPageContent ThemePage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    const TaskbarSettings& settings = services_.store.settings();
    const platform::Appearance& appearance = *services_.platform.appearance;

    SettingsCard style{tr("Style"), tr("Themes are drawn by Tamsel. They do not change other apps' windows."), {}};
    SettingsControl grid;
    grid.kind = SettingsControl::Kind::grid;
    grid.columnMinimum = ThemeCard::previewWidth;
    grid.columnMaximum = ThemeCard::previewWidth;
    grid.spacing = themeGridSpacing;
    grid.rowSpacing = themeGridSpacing;
    for (const TaskbarTheme theme : allCases<TaskbarTheme>()) {
        ThemeCard card{theme, theme == settings.theme, [this, theme] { selectTheme(theme); },
                       appearance.colorScheme()};
        // The control takes its own copies of the drawing and the action, so the card may go at
        // the end of the turn.
        grid.children.push_back(card.control(appearance));
    }
    style.content.push_back(std::move(grid));
    SettingsControl defaults = button(tr("Use This Theme's Default Layout"), [this] { applyThemeDefaults(); });
    defaults.toolTip = tr("Choosing a theme sets its own alignment, size, buttons and search; this puts them back after "
                          "you changed them.");
    style.content.push_back(std::move(defaults));
    page.cards.push_back(std::move(style));

    SettingsCard motion{tr("Motion"), std::nullopt, {}};
    motion.content.push_back(toggle(tr("Reduce animations"), settings.reduceMotion, [this](bool on) {
        changeSettings(services_.store, [on](TaskbarSettings& s) { s.reduceMotion = on; });
    }));
    motion.content.push_back(
        text(tr("Animations are also reduced when Reduce motion is on in System Settings ▸ Accessibility."),
             SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel));
    page.cards.push_back(std::move(motion));
    return page;
}

}  // namespace tamsel
