#pragma once

#include <memory>

#include "platform/AlertPresenter.h"
#include "platform/Appearance.h"
#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/host/KeyWindowReturn.h"

namespace tamsel::host {

class FilePanelWindow;

// Open and save panels over the platform's files (the simulated Mac's, never this machine's),
// run modally on the main display of the platform's screens, in the appearance's scheme. A save
// that would replace a file asks first through `alerts`, where there are alerts. The window of
// the program that had the keys before a panel showed gets them back once it is answered.
class QtPanels final : public platform::PanelPresenter {
public:
    QtPanels(platform::RunLoop& mainLoop, const platform::FileSystem& files, const platform::Screens* screens = nullptr,
             const platform::Appearance* appearance = nullptr, platform::AlertPresenter* alerts = nullptr);

    std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelOptions& options) override;
    std::optional<std::string> runSavePanel(const platform::SavePanelOptions& options) override;

    // The window of an open panel over `files`, as `runOpenPanel` shows it.
    static std::unique_ptr<FilePanelWindow> openPanel(const platform::OpenPanelOptions& options,
                                                      const platform::FileSystem& files,
                                                      const platform::Appearance* appearance = nullptr);

private:
    // Runs the panel where the Mac shows a modal one, on the main display.
    int run(FilePanelWindow& window);

    platform::RunLoop& mainLoop_;
    const platform::FileSystem& files_;
    const platform::Screens* screens_;
    const platform::Appearance* appearance_;
    platform::AlertPresenter* alerts_;
    KeyWindowReturn keys_;
};

}  // namespace tamsel::host
