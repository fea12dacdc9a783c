/*
 * Recognizes a short, undisturbed tap of the chosen Start key and calls `onTap` when the key is
 * released. `restart` installs monitors that feed modifier changes to `handle` and let other input
 * set `interrupted_`; `key` must be set before it.
 */
#include "app/shell/StartKeyMonitor.h"

#include "platform/Clock.h"

namespace tamsel {

using platform::Event;
using platform::EventType;

void StartKeyMonitor::restart() {
    stop();
    if (key == StartKey::none) return;
    // Once the token has expired, the callbacks no longer touch `this`.
    std::weak_ptr<int> token = alive_;
    platform::Events& events = *platform_.events;
    auto keep = [this](platform::MonitorToken t) {
        if (t) monitors_.push_back(t);
    };
    keep(events.addGlobalMonitor(modifierMask, [this, token](const Event& e) {
        if (!token.expired()) handle(e);
    }));
    keep(events.addGlobalMonitor(interruptMask, [this, token](const Event&) {
        if (!token.expired()) interrupted_ = true;
    }));
    keep(events.addLocalMonitor(interruptMask | modifierMask, [this, token](const Event& e) -> std::optional<Event> {
        if (token.expired()) return e;
        if (e.type == EventType::flagsChanged)
            handle(e);
        else
            interrupted_ = true;
        // Returned unchanged, so watching does not swallow the event.
        return e;
    }));
}

void StartKeyMonitor::stop() {
    for (platform::MonitorToken t : monitors_) platform_.events->removeMonitor(t);
    monitors_.clear();
    downAt_.reset();
}

void StartKeyMonitor::handle(const Event& event) {
    if (key == StartKey::none) return;
    const bool command = key == StartKey::rightCommand;
    const uint16_t code = command ? rightCommandKey : rightOptionKey;
    const uint64_t flag = command ? platform::EventFlag::command : platform::EventFlag::option;
    // Another modifier spoils the tap: right Command down, Shift down, right Command up calls
    // nothing.
    if (event.keyCode != code) {
        interrupted_ = true;
        return;
    }
    const double now = platform_.clock->uptime();
    if (event.flags & flag) {
        downAt_ = now;
        interrupted_ = false;
        return;
    }
    // A release without a noted press, as when `restart` ran while the key was held, is ignored.
    if (!downAt_) return;
    const double since = now - *downAt_;
    downAt_.reset();
    if (!interrupted_ && since < tapLimit && onTap) onTap();
}

}  // namespace tamsel
