#pragma once

#include <memory>
#include <vector>

#include "app/program/Program.h"
#include "platform/sim/view/SimScreenView.h"

namespace tamsel {

// The program on this machine's screen: each display of the simulated Mac is a window at the
// display's frame, below the program's own windows, with the main menu's keys on the first one;
// closing such a window is Quit. When the simulated application is asked to terminate, every
// event loop ends at once, a modal alert's too, and the code after the application's loop (the
// program's clean stop) runs. Made before the program launches; main thread.
class OnScreen {
public:
    explicit OnScreen(Program& program);
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    const std::vector<std::unique_ptr<sim::SimScreenView>>& screens() const { return screens_; }

private:
    // Made before the screens, which draw their chrome, and so gone after them.
    sim::ShadowedWindows shadowed_;
    std::vector<std::unique_ptr<sim::SimScreenView>> screens_;
};

}  // namespace tamsel
