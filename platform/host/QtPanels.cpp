/*
 * Builds a browser and a window for an open or a save panel, runs the window as a modal dialog and
 * turns its answer into paths. Both kinds of panel go through `run`, which places the window,
 * notes who holds the keys and then blocks in `exec`. A panel that ends in anything but acceptance
 * yields no value, which a caller can tell from an empty result.
 */
#include "platform/host/QtPanels.h"

#include "core/Localization.h"
#include "platform/host/FilePanelWindow.h"
#include "platform/host/QtAlerts.h"

namespace tamsel::host {

// Owns none of what it is given, so each must outlive this object. The test handed to `keys_`
// recognises a panel window by its dynamic type.
QtPanels::QtPanels(platform::RunLoop& mainLoop, const platform::FileSystem& files, const platform::Screens* screens,
                   const platform::Appearance* appearance, platform::AlertPresenter* alerts)
    : mainLoop_(mainLoop),
      files_(files),
      screens_(screens),
      appearance_(appearance),
      alerts_(alerts),
      keys_([](const QWidget* window) { return dynamic_cast<const FilePanelWindow*>(window) != nullptr; }) {}

int QtPanels::run(FilePanelWindow& window) {
    if (screens_) QtAlerts::place(window, screens_->screens());
    // Noted while the panel is still unshown, so the keys go back to the window that held them
    // before it.
    keys_.note();
    window.onAnswer = [this] { keys_.handBack(); };
    // The scope spans the nested event loop inside `exec`, so the modal mode lasts exactly as long
    // as the panel and ends on return.
    platform::RunLoopModeScope modal(mainLoop_, platform::RunLoopMode::modalPanel);
    return window.exec();
}

std::unique_ptr<FilePanelWindow> QtPanels::openPanel(const platform::OpenPanelOptions& options,
                                                     const platform::FileSystem& files,
                                                     const platform::Appearance* appearance) {
    const FilePanelBrowser browser(files, FilePanelBrowser::opening(options));
    FilePanelWindow::Options shown;
    shown.mode = FilePanelWindow::Mode::open;
    shown.multipleSelection = options.allowsMultipleSelection;
    shown.folder = browser.startFolder(options.directory);
    shown.prompt = options.prompt;
    shown.message = options.message;
    return std::make_unique<FilePanelWindow>(browser, shown, appearance);
}

std::optional<std::vector<std::string>> QtPanels::runOpenPanel(const platform::OpenPanelOptions& options) {
    const std::unique_ptr<FilePanelWindow> window = openPanel(options, files_, appearance_);
    if (run(*window) != QDialog::Accepted) return std::nullopt;
    return window->chosen();
}

std::optional<std::string> QtPanels::runSavePanel(const platform::SavePanelOptions& options) {
    const FilePanelBrowser browser(files_, FilePanelBrowser::saving(options));
    FilePanelWindow::Options shown;
    shown.mode = FilePanelWindow::Mode::save;
    shown.folder = browser.startFolder(options.directory);
    shown.suggestedName = options.suggestedName;
    FilePanelWindow window(browser, shown, appearance_);
    // Without a presenter `confirmReplace` stays unset. The lambda holds `browser` by reference,
    // so `browser` is declared before `window` and destroyed after it.
    if (alerts_)
        window.confirmReplace = [this, &browser](const std::string& path) {
            platform::Alert alert;
            alert.style = platform::AlertStyle::warning;
            alert.messageText = trf("“%@” already exists. Do you want to replace it?", {browser.displayName(path)});
            alert.informativeText = tr("Replacing it will overwrite its current contents.");
            alert.buttons = {tr("Cancel"), tr("Replace")};
            // Buttons count from 0 in the order listed: 0 is Cancel, 1 is Replace, and any answer
            // but 1 refuses the replacement.
            return alerts_->runModal(alert).button == 1;
        };
    if (run(window) != QDialog::Accepted) return std::nullopt;
    return window.savePath();
}

}  // namespace tamsel::host
