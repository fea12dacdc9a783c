#pragma once

#include <functional>

#include "platform/Events.h"

namespace tamsel {

// Tells an open tray popup that a mouse button went down in another application. Clicks in the
// program's own windows do not reach a global monitor; the coordinator closes popups for those.
class ClickAwayMonitor {
public:
    explicit ClickAwayMonitor(platform::Events& events) : events_(events) {}
    ~ClickAwayMonitor() { stop(); }
    ClickAwayMonitor(const ClickAwayMonitor&) = delete;
    ClickAwayMonitor& operator=(const ClickAwayMonitor&) = delete;

    void start(std::function<void()> onClick) {
        stop();
        const platform::EventMask downs = platform::eventMaskBit(platform::EventType::leftMouseDown) |
                                          platform::eventMaskBit(platform::EventType::rightMouseDown);
        token_ = events_.addGlobalMonitor(downs, [onClick = std::move(onClick)](const platform::Event&) { onClick(); });
    }

    void stop() {
        if (token_) events_.removeMonitor(token_);
        token_ = 0;
    }

private:
    platform::Events& events_;
    platform::MonitorToken token_ = 0;
};

}  // namespace tamsel
