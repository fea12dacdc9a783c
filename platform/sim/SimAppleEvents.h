#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/AppleEvents.h"

namespace tamsel::sim {

// Apple events of the simulated Mac: nothing receives them. While `recording` each send is
// kept; with `refusal` set every send fails with that status (the user did not allow it).
class SimAppleEvents final : public platform::AppleEvents {
public:
    struct Sent {
        platform::FourCharCode eventClass = 0;
        platform::FourCharCode eventID = 0;
        std::string bundleIdentifier;
        double timeout = 0;
        platform::OSStatus status = 0;
    };

    platform::OSStatus send(platform::FourCharCode eventClass, platform::FourCharCode eventID,
                            const std::string& bundleIdentifier, double timeout) override {
        const platform::OSStatus status = refusal.value_or(platform::AppleEventError::noErr);
        if (recording) sent.push_back({eventClass, eventID, bundleIdentifier, timeout, status});
        return status;
    }

    std::optional<platform::OSStatus> refusal;
    bool recording = false;
    std::vector<Sent> sent;
};

}  // namespace tamsel::sim
