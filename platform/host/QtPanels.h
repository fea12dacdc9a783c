#pragma once

#include <functional>

#include "platform/PanelPresenter.h"
#include "platform/RunLoop.h"

namespace tamsel::host {

// Open and save panels as Qt file dialogs, run modally. The program's paths can be another
// machine's (a simulated Mac's): the panels then show and hand back paths through `PathMap`.
class QtPanels final : public platform::PanelPresenter {
public:
    struct PathMap {
        // Where the program's path lives on this machine.
        std::function<std::string(const std::string&)> toHost;
        // The program's path of a file of this machine; none when the program cannot reach it.
        std::function<std::optional<std::string>(const std::string&)> fromHost;
    };

    explicit QtPanels(platform::RunLoop& mainLoop, PathMap paths = {}) : mainLoop_(mainLoop), paths_(std::move(paths)) {}

    std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelOptions& options) override;
    std::optional<std::string> runSavePanel(const platform::SavePanelOptions& options) override;

private:
    std::string toHost(const std::string& path) const { return paths_.toHost ? paths_.toHost(path) : path; }
    std::optional<std::string> fromHost(const std::string& path) const {
        return paths_.fromHost ? paths_.fromHost(path) : std::optional<std::string>(path);
    }

    platform::RunLoop& mainLoop_;
    PathMap paths_;
};

}  // namespace tamsel::host
