#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/shell/ShellServicesSeam.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

// The Start key: right Command or right Option pressed and released alone within a moment is a
// tap. Any other key, modifier, mouse press or scroll while it is down voids the tap, so
// shortcuts typed with it never count. Main thread.
class StartKeyMonitor final : public StartKeyMonitorSeam {
public:
    static constexpr double tapLimit = 0.4;
    static constexpr uint16_t rightCommandKey = 54;
    static constexpr uint16_t rightOptionKey = 61;
    // Left, right and other mouse-down, key-down and scroll wheel.
    static constexpr platform::EventMask interruptMask = 0x240040A;
    static constexpr platform::EventMask modifierMask = platform::EventMask{1} << 12;

    explicit StartKeyMonitor(const platform::Platform& platform) : platform_(platform) {}
    ~StartKeyMonitor() override { stop(); }
    StartKeyMonitor(const StartKeyMonitor&) = delete;
    StartKeyMonitor& operator=(const StartKeyMonitor&) = delete;

    // Installs the monitors for `key`; none removes them.
    void restart() override;
    void stop();
    // One modifier change.
    void handle(const platform::Event& event);

    size_t monitorCount() const { return monitors_.size(); }
    bool isDown() const { return downAt_.has_value(); }

private:
    platform::Platform platform_;
    std::vector<platform::MonitorToken> monitors_;
    std::optional<double> downAt_;
    bool interrupted_ = false;
    // The monitors hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
