#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/Queue.h"

namespace tamsel::platform {

// One update of a network path monitor.
struct NetworkPath {
    bool satisfied = false;
    bool usesWifi = false;
    bool usesWiredEthernet = false;
};

// A network path monitor. Its handler runs on the queue it was started on: first right after
// `start`, then at each change of the path, until `cancel`.
class PathMonitor {
public:
    virtual ~PathMonitor() = default;
    virtual void start(std::shared_ptr<Queue> queue, std::function<void(const NetworkPath&)> handler) = 0;
    virtual void cancel() = 0;
};

// The network path and the Wi-Fi client. Any thread.
class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual std::unique_ptr<PathMonitor> makePathMonitor() = 0;
    // The received signal strength (whole dBm) of the default Wi-Fi interface; none when there
    // is no interface.
    virtual std::optional<int> wifiRSSI() = 0;
};

}  // namespace tamsel::platform
