/*
 * Keeps the program's status items and mirrors their looks to the simulated desktop. A change to
 * an item goes through its change(), which has the bar publish the looks of all its items again;
 * adding and removing items publish as well. In the other direction, deliver() takes a press, asks
 * the desktop which item it hit, matches that by id to an item here and opens its menu.
 */
#include "platform/sim/SimStatusBar.h"

#include <algorithm>

#include "core/ScreenGeometry.h"

namespace tamsel::sim {

// The item and its button are one object, so the button pointer lives as long as the item. The
// program may hold it longer than the bar does.
class SimStatusBar::Item final : public platform::StatusItem, public platform::StatusBarButton {
public:
    Item(SimStatusBar* bar, SimStatusItem look) : bar_(bar), look_(std::move(look)) {}

    platform::StatusBarButton* button() override { return look_.hasButton ? this : nullptr; }
    void setMenu(platform::Menu* menu, std::function<void()> menuNeedsUpdate) override {
        // The menu is not owned and must stay alive while it is set. It is no part of the look, so
        // nothing is published.
        menu_ = menu;
        needsUpdate_ = std::move(menuNeedsUpdate);
    }

    void setImage(const platform::Image& image, const std::string& description, bool isTemplate) override {
        // All three fields change in one edit, so the desktop never gets a new image with the old
        // description.
        change([&](SimStatusItem& l) {
            l.image = image;
            l.imageDescription = description;
            l.templateImage = isTemplate;
        });
    }
    void setImagePosition(platform::ImagePosition position) override {
        change([&](SimStatusItem& l) { l.imagePosition = position; });
    }
    void setTitle(const std::string& title) override {
        change([&](SimStatusItem& l) { l.title = title; });
    }
    void setFont(const platform::SystemFont& font) override {
        change([&](SimStatusItem& l) { l.font = font; });
    }
    void setToolTip(const std::string& toolTip) override {
        change([&](SimStatusItem& l) { l.toolTip = toolTip; });
    }

    const SimStatusItem& look() const { return look_; }
    platform::Menu* menu() const { return menu_; }
    const std::function<void()>& needsUpdate() const { return needsUpdate_; }
    // Taken out of the menu bar: it changes nothing any more.
    void detach() { bar_ = nullptr; }

private:
    template <class Change>
    void change(Change edit) {
        edit(look_);
        // A detached item still updates its own look but no longer reaches the bar.
        if (bar_) bar_->publish();
    }

    SimStatusBar* bar_;
    SimStatusItem look_;
    platform::Menu* menu_ = nullptr;
    std::function<void()> needsUpdate_;
};

SimStatusBar::SimStatusBar(SimDesktop& desktop, platform::MenuPresenter& presenter)
    : desktop_(desktop), presenter_(&presenter) {}

SimStatusBar::~SimStatusBar() {
    // The program may still hold items; without this a later setter would call into a destroyed
    // bar.
    for (const auto& item : items_) item->detach();
}

std::shared_ptr<platform::StatusItem> SimStatusBar::statusItem(double length) {
    SimStatusItem look;
    look.id = ++lastID_;
    look.length = length;
    look.hasButton = !givesNoButton;
    auto item = std::make_shared<Item>(this, std::move(look));
    items_.push_back(item);
    publish();
    return item;
}

void SimStatusBar::removeStatusItem(const std::shared_ptr<platform::StatusItem>& item) {
    // Compared by object identity; null, or an item already removed, finds nothing and is ignored.
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i == item; });
    if (it == items_.end()) return;
    (*it)->detach();
    items_.erase(it);
    publish();
}

void SimStatusBar::publish() {
    std::vector<SimStatusItem> looks;
    looks.reserve(items_.size());
    for (const auto& item : items_) looks.push_back(item->look());
    // The full list replaces the desktop's, oldest first, so a removed item vanishes simply by
    // being absent.
    desktop_.setStatusItems(std::move(looks));
}

bool SimStatusBar::deliver(const platform::Event& event) {
    if (event.type != platform::EventType::leftMouseDown && event.type != platform::EventType::rightMouseDown)
        return false;
    const auto hit = desktop_.statusItemAt(event.location);
    // An item the desktop gave no frame has no place to hang a menu from.
    if (!hit || !hit->frame) return false;
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i->look().id == hit->id; });
    // The desktop found an item whose id is not among this bar's, so the press is not handled
    // here.
    if (it == items_.end()) return false;
    // Held while its menu is open: the menu's update may remove the item.
    const std::shared_ptr<Item> item = *it;
    // An item without a menu still takes the press.
    if (!item->menu()) return true;
    // Runs before the menu is shown, so that what the update changes is already in it.
    if (item->needsUpdate()) item->needsUpdate()();
    // The menu hangs from the item's bottom-left corner, in the pointer's bottom-left origin.
    const auto displays = desktop_.displays();
    // The first display counts as the primary one, whose height the flip between the two origins
    // needs.
    const double primaryHeight = displays.empty() ? 0 : displays.front().frame.height();
    presenter_->popUp(*item->menu(), ScreenGeometry::flip(Point{hit->frame->minX(), hit->frame->maxY()}, primaryHeight));
    return true;
}

}  // namespace tamsel::sim
