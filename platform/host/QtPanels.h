#pragma once

#include "platform/PanelPresenter.h"
#include "platform/RunLoop.h"

namespace tamsel::host {

// Open and save panels as Qt file dialogs, run modally.
class QtPanels final : public platform::PanelPresenter {
public:
    explicit QtPanels(platform::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

    std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelOptions& options) override;
    std::optional<std::string> runSavePanel(const platform::SavePanelOptions& options) override;

private:
    platform::RunLoop& mainLoop_;
};

}  // namespace tamsel::host
