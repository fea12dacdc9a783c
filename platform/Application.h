#pragma once

namespace tamsel::platform {

enum class ActivationPolicy { regular, accessory, prohibited };

// This program as an application of the system.
class Application {
public:
    virtual ~Application() = default;
    // Asks the application to quit through its normal quit path.
    virtual void terminate() = 0;
    // Brings this program to the front; with `ignoringOtherApps` even when another one is active.
    virtual void activate(bool ignoringOtherApps) = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
};

}  // namespace tamsel::platform
