#include "app/windows/EventTap.h"

namespace tamsel {

using platform::EventType;

// What the system's callback reaches: it holds this weakly, so a late callback finds nothing.
struct EventTap::Shared {
    Handler handler;
    std::shared_ptr<platform::EventTap> port;
    bool live = false;
};

platform::EventMask EventTap::mask(const std::vector<EventType>& types) {
    platform::EventMask m = 0;
    for (EventType type : types) m |= platform::eventMaskBit(type);
    return m;
}

std::unique_ptr<EventTap> EventTap::create(platform::Events& events, const std::vector<EventType>& types,
                                           Handler handler) {
    auto shared = std::make_shared<Shared>();
    shared->handler = std::move(handler);
    std::weak_ptr<Shared> weak = shared;
    auto port = events.tapCreate(mask(types), [weak](platform::Event& event) {
        const auto s = weak.lock();
        if (!s || !s->live) return platform::TapResult::pass;
        if (event.type == EventType::tapDisabledByTimeout || event.type == EventType::tapDisabledByUserInput) {
            if (s->port) s->port->setEnabled(true);
            return platform::TapResult::pass;
        }
        // The handler may drop the tap: keep what it needs alive for the call.
        const Handler handler = s->handler;
        return handler && handler(event.type, event) ? platform::TapResult::swallow : platform::TapResult::pass;
    });
    if (!port) return nullptr;
    shared->port = std::move(port);
    shared->live = true;
    shared->port->setEnabled(true);
    return std::unique_ptr<EventTap>(new EventTap(std::move(shared)));
}

EventTap::EventTap(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

// Dropping a tap that still swallows input would leave it working for an owner that is gone.
EventTap::~EventTap() { invalidate(); }

void EventTap::invalidate() {
    shared_->live = false;
    if (shared_->port) {
        shared_->port->setEnabled(false);
        shared_->port->invalidate();
        shared_->port.reset();
    }
}

bool EventTap::isLive() const { return shared_->live; }

}  // namespace tamsel
