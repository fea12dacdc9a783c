#pragma once

#include <functional>

#include "platform/Application.h"

namespace tamsel::sim {

// This program as the simulated Mac sees it: records what it was asked to do. A test that
// wants the quit path run sets `onTerminate`.
class SimApplication final : public platform::Application {
public:
    void terminate() override {
        ++terminateRequests;
        if (onTerminate) onTerminate();
    }
    void activate(bool ignoringOtherApps) override {
        ++activations;
        if (ignoringOtherApps) ++activationsIgnoringOtherApps;
    }
    void setActivationPolicy(platform::ActivationPolicy policy) override { activationPolicy = policy; }

    int terminateRequests = 0;
    int activations = 0;
    int activationsIgnoringOtherApps = 0;
    platform::ActivationPolicy activationPolicy = platform::ActivationPolicy::regular;
    std::function<void()> onTerminate;
};

}  // namespace tamsel::sim
