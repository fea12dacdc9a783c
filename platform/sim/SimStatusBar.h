#pragma once

#include <memory>
#include <vector>

#include "platform/Events.h"
#include "platform/MenuPresenter.h"
#include "platform/StatusBar.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// This program's status items in the simulated menu bar. What their buttons show goes to the
// desktop, which places and draws them; a left or right press on one (an event that reached
// the end of the event stream) runs its menu's update and shows the menu below the item
// through the presenter.
class SimStatusBar final : public platform::StatusBar {
public:
    SimStatusBar(SimDesktop& desktop, platform::MenuPresenter& presenter);
    ~SimStatusBar() override;
    SimStatusBar(const SimStatusBar&) = delete;
    SimStatusBar& operator=(const SimStatusBar&) = delete;

    std::shared_ptr<platform::StatusItem> statusItem(double length) override;
    void removeStatusItem(const std::shared_ptr<platform::StatusItem>& item) override;

    // Menus show through this presenter from now on (the program's own, on screen).
    void setPresenter(platform::MenuPresenter& presenter) { presenter_ = &presenter; }
    // Opens the menu of the item a press hits; true when it hit one.
    bool deliver(const platform::Event& event);

    // --- Knobs ---
    // Items made from now on get no button.
    bool givesNoButton = false;

    class Item;

private:
    void publish();

    SimDesktop& desktop_;
    platform::MenuPresenter* presenter_;
    // In the menu bar, oldest first.
    std::vector<std::shared_ptr<Item>> items_;
    uint64_t lastID_ = 0;
};

}  // namespace tamsel::sim
