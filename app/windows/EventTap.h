#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Events.h"

namespace tamsel {

// The one way this program watches, and where it chooses swallows, the input of the whole
// session before any application sees it. An owner makes one for its event types with a
// handler that answers whether to swallow; the tap re-enables itself when the system switches
// it off, and once invalidated (or destroyed, which invalidates) a callback still on its way
// passes its event untouched. Main thread.
class EventTap {
public:
    // True swallows the event.
    using Handler = std::function<bool(platform::EventType type, const platform::Event& event)>;

    // None when the system refuses the tap.
    static std::unique_ptr<EventTap> create(platform::Events& events, const std::vector<platform::EventType>& types,
                                            Handler handler);
    ~EventTap();
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    // Stops the tap for good; a second call does nothing.
    void invalidate();
    bool isLive() const;

    // The mask of a list of types: a type numbered 64 or more adds nothing.
    static platform::EventMask mask(const std::vector<platform::EventType>& types);

private:
    struct Shared;
    explicit EventTap(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace tamsel
