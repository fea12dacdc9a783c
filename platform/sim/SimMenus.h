#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MenuPresenter.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/sim/Unexpected.h"

namespace tamsel::sim {

// Menus answered by the test's script, in order. A script is a chooser that looks at the open
// menu and returns the item to choose (an item of that menu or of its submenus) or nothing to
// dismiss it. The chooser runs while the main loop is in `eventTracking` mode, so it may
// advance the clock to see what happens while a menu is open. An unscripted menu goes to
// `onUnexpected` and is dismissed. The default centre hears "NSMenuDidBeginTrackingNotification"
// as a menu opens and "NSMenuDidEndTrackingNotification" when it closed.
class SimMenus final : public platform::MenuPresenter {
public:
    using Chooser = std::function<const platform::MenuItem*(const platform::Menu&)>;
    struct Shown {
        platform::Menu menu;
        Point location;
    };

    SimMenus(platform::RunLoop& loop, platform::NotificationCenter& notifications)
        : loop_(loop), notifications_(notifications) {}

    void script(Chooser chooser) { scripts_.push_back(std::move(chooser)); }
    // Chooses the item at a path of titles; dismisses the menu when the path is not there.
    void choose(std::vector<std::string> titles) {
        script([titles](const platform::Menu& menu) {
            std::vector<std::string_view> path(titles.begin(), titles.end());
            return menu.find(path);
        });
    }
    void dismiss() {
        script([](const platform::Menu&) -> const platform::MenuItem* { return nullptr; });
    }

    void popUp(const platform::Menu& menu, Point location) override {
        shown.push_back({menu, location});
        if (menu.onWillOpen) menu.onWillOpen();
        const platform::MenuItem* chosen = nullptr;
        cancelled_ = false;
        notifications_.post({platform::NotificationName::menuDidBeginTracking, {}, {}});
        if (scripts_.empty()) {
            onUnexpected("menu");
        } else {
            auto chooser = std::move(scripts_.front());
            scripts_.pop_front();
            platform::RunLoopModeScope tracking(loop_, platform::RunLoopMode::eventTracking);
            chosen = chooser(menu);
        }
        notifications_.post({platform::NotificationName::menuDidEndTracking, {}, {}});
        if (menu.onDidClose) menu.onDidClose();
        if (chosen && !cancelled_ && chosen->enabled && chosen->handler) chosen->handler();
    }

    void cancelTracking() override { cancelled_ = true; }

    // A fixed width and a fixed height per entry, so placements are easy to check; or what
    // `measure` answers, where a picture draws the menus.
    Size size(const platform::Menu& menu) const override {
        if (measure) return measure(menu);
        return {menuWidth, entryHeight * static_cast<double>(menu.items.size()) + 2 * menuPadding};
    }
    std::function<Size(const platform::Menu&)> measure;
    double menuWidth = 200;
    double entryHeight = 22;
    double menuPadding = 5;

    std::vector<Shown> shown;
    UnexpectedHandler onUnexpected = &reportUnexpected;

private:
    platform::RunLoop& loop_;
    platform::NotificationCenter& notifications_;
    std::deque<Chooser> scripts_;
    bool cancelled_ = false;
};

}  // namespace tamsel::sim
