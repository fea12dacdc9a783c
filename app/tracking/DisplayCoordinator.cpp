/*
 * Keeps one record per usable screen and tells its owner when the screen layout changes. A change
 * notification calls `onWillChange` at once and schedules `refresh(true)` through the debouncer,
 * which replaces the whole list and then calls `onChange`. The lookups read only the stored list,
 * so until that refresh runs they answer with the previous layout.
 */
#include "app/tracking/DisplayCoordinator.h"

#include "platform/Screens.h"

namespace tamsel {

DisplayCoordinator::DisplayCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics), debounce_(*platform.mainLoop, debounceDelay) {}

DisplayCoordinator::~DisplayCoordinator() {
    if (observer_) platform_.notifications->removeObserver(*observer_);
}

void DisplayCoordinator::start() {
    if (!observer_) {
        // The callbacks hold a weak reference to `alive_`, so a delayed one that runs after this
        // object is gone finds it expired and leaves `this` alone.
        std::weak_ptr<int> alive = alive_;
        observer_ = platform_.notifications->addObserver(platform::NotificationName::screenParametersChanged,
                                                         [this, alive](const platform::Notification&) {
                                                             if (alive.expired()) return;
                                                             if (onWillChange) onWillChange();
                                                             debounce_.schedule([this, alive] {
                                                                 if (!alive.expired()) refresh(true);
                                                             });
                                                         });
    }
    refresh(false);
}

void DisplayCoordinator::refresh(bool notify) {
    const auto screens = platform_.screens->screens();
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    std::vector<DisplayInfo> list;
    // `i` also counts screens that `make` turns down. If screen 0 has no number, no entry is
    // marked main and `mainDisplay` falls back to the first entry left.
    for (size_t i = 0; i < screens.size(); ++i) {
        if (auto info = DisplayInfo::make(i, screens[i], primaryHeight, *platform_.windowServer))
            list.push_back(std::move(*info));
    }
    displays = std::move(list);
    if (!notify) return;
    diagnostics_.info("displays changed: " + std::to_string(displays.size()));
    if (onChange) onChange();
}

std::vector<DisplayArea> DisplayCoordinator::areas() const {
    std::vector<DisplayArea> result;
    result.reserve(displays.size());
    for (const auto& d : displays) result.push_back(d.area);
    return result;
}

std::optional<DisplayInfo> DisplayCoordinator::mainDisplay() const {
    for (const auto& d : displays) {
        if (d.area.isMain) return d;
    }
    if (displays.empty()) return std::nullopt;
    return displays.front();
}

std::optional<DisplayInfo> DisplayCoordinator::display(const std::string& id) const {
    for (const auto& d : displays) {
        if (d.area.id == id) return d;
    }
    return std::nullopt;
}

}  // namespace tamsel
