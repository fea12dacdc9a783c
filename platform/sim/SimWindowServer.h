#pragma once

#include <atomic>

#include "platform/WindowServer.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The window server of the simulated Mac: the window list derived from the desktop's stack
// (windows of hidden applications, minimized windows and windows of other Spaces are off
// screen) with the injected raw entries, and the displays with their numbers and UUIDs.
class SimWindowServer final : public platform::WindowServer {
public:
    explicit SimWindowServer(SimDesktop& desktop) : desktop_(desktop) {}

    std::optional<platform::PropertyValue::Array> copyWindowInfo(uint32_t options,
                                                                 platform::WindowID relativeToWindow) const override;
    std::shared_ptr<const platform::PropertyValue::Array> copySharedWindowInfo(
        uint32_t options, platform::WindowID relativeToWindow) const override;
    std::vector<platform::DisplayID> activeDisplays() const override;
    platform::DisplayID mainDisplayID() const override;
    std::optional<std::string> displayUUID(platform::DisplayID display) const override;
    std::optional<Rect> displayBounds(platform::DisplayID display) const override;

    // How often the program asked for the window list.
    int windowListReads() const { return reads_; }

private:
    SimDesktop& desktop_;
    mutable std::atomic<int> reads_{0};
};

}  // namespace tamsel::sim
