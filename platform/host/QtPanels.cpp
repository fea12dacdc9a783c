#include "platform/host/QtPanels.h"

#include "core/Localization.h"
#include "platform/host/FilePanelWindow.h"
#include "platform/host/QtAlerts.h"

namespace tamsel::host {

namespace {

// Runs the panel where the Mac shows a modal one, on the main display.
int runPanel(FilePanelWindow& window, platform::RunLoop& mainLoop, const platform::Screens* screens) {
    if (screens) QtAlerts::place(window, screens->screens());
    platform::RunLoopModeScope modal(mainLoop, platform::RunLoopMode::modalPanel);
    return window.exec();
}

}  // namespace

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
    if (runPanel(*window, mainLoop_, screens_) != QDialog::Accepted) return std::nullopt;
    return window->chosen();
}

std::optional<std::string> QtPanels::runSavePanel(const platform::SavePanelOptions& options) {
    const FilePanelBrowser browser(files_, FilePanelBrowser::saving(options));
    FilePanelWindow::Options shown;
    shown.mode = FilePanelWindow::Mode::save;
    shown.folder = browser.startFolder(options.directory);
    shown.suggestedName = options.suggestedName;
    FilePanelWindow window(browser, shown, appearance_);
    if (alerts_)
        window.confirmReplace = [this, &browser](const std::string& path) {
            platform::Alert alert;
            alert.style = platform::AlertStyle::warning;
            alert.messageText = trf("“%@” already exists. Do you want to replace it?", {browser.displayName(path)});
            alert.informativeText = tr("Replacing it will overwrite its current contents.");
            alert.buttons = {tr("Cancel"), tr("Replace")};
            return alerts_->runModal(alert).button == 1;
        };
    if (runPanel(window, mainLoop_, screens_) != QDialog::Accepted) return std::nullopt;
    return window.savePath();
}

}  // namespace tamsel::host
