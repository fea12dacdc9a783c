#pragma once

#include "platform/Screens.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The screens of the simulated Mac: the desktop's displays in AppKit's coordinates, the menu
// bar (unless it hides itself) and the Dock taking their part of the visible frame.
class SimScreens final : public platform::Screens {
public:
    explicit SimScreens(SimDesktop& desktop) : desktop_(desktop) {}
    std::vector<platform::Screen> screens() const override { return desktop_.screens(); }
    std::optional<platform::Screen> mainScreen() const override { return desktop_.mainScreen(); }

private:
    SimDesktop& desktop_;
};

}  // namespace tamsel::sim
