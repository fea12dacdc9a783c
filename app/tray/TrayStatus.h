#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Signal.h"
#include "core/TrayBattery.h"
#include "core/TrayNetworkState.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

namespace platform {
class PathMonitor;
class Queue;
class Timer;
}  // namespace platform

// The system values of the notification area: the keyboard input source, the default output
// device's volume and mute flag, the network link and the internal battery. It listens for
// their changes, polls the Wi-Fi signal and the battery every 20 s, and switches the input
// source and writes the volume and mute flag on request. One is made for the program and kept
// for its life. Main thread, but for the path monitor's updates, which come to it on its own
// queue and are handed to the main loop.
class TrayStatus {
public:
    using NetworkState = TrayNetworkState;
    using Battery = TrayBattery;

    static constexpr double pollInterval = 20.0;

    explicit TrayStatus(const platform::Platform& platform);
    ~TrayStatus();
    TrayStatus(const TrayStatus&) = delete;
    TrayStatus& operator=(const TrayStatus&) = delete;

    // Short mark and name of the current input source.
    const std::string& inputMark() const { return inputMark_; }
    const std::string& inputName() const { return inputName_; }
    // Main volume, 0...1, and mute flag of the default output device; both keep their last
    // values while there is no output.
    double volume() const { return volume_; }
    bool muted() const { return muted_; }
    // The volume was read and can be written.
    bool volumeSettable() const { return volumeSettable_; }
    bool hasOutput() const { return hasOutput_; }
    NetworkState network() const { return network_; }
    // None on a machine without a battery.
    const std::optional<Battery>& battery() const { return battery_; }

    // Told after every refresh, also one that changed nothing.
    Signal<> published;

    // Installs the observers, listeners, path monitor and poll; a second call does nothing.
    void start();
    bool isStarted() const { return started_; }
    // Ends the poll, the path monitor and the input-source observer; the audio listeners and
    // the power-source source stay with the system and hold the status weakly. It is not
    // started again.
    void stop();
    // Selects the enabled keyboard source after the current one, wrapping to the first.
    void cycleInputSource();
    // Writes the output's volume, kept within 0...1; a volume above 0 also unmutes.
    void setVolume(double volume);
    void setMuted(bool muted);

    void refreshInputSource();
    void refreshVolume();
    void refreshNetwork();
    void refreshBattery();

    std::string networkText() const;
    std::optional<std::string> batteryText() const;
    // The network, the volume and the battery in words, for the quick-settings button's label.
    std::string helpText() const;

    // The path monitor's queue; empty before `start`.
    std::string networkQueueLabel() const;

private:
    enum class Link { offline, wifi, wired, other };

    std::optional<uint32_t> defaultOutputDevice() const;
    void pathChanged(Link link);

    platform::Platform platform_;

    std::string inputMark_ = "A";
    std::string inputName_;
    double volume_ = 0;
    bool muted_ = false;
    bool volumeSettable_ = false;
    bool hasOutput_ = false;
    NetworkState network_ = NetworkState::other();
    std::optional<Battery> battery_;

    Link link_ = Link::other;
    std::optional<std::string> currentInputID_;
    bool started_ = false;
    std::shared_ptr<platform::Timer> timer_;
    bool powerSource_ = false;
    std::shared_ptr<platform::Queue> networkQueue_;
    std::unique_ptr<platform::PathMonitor> pathMonitor_;
    std::optional<platform::ObserverToken> inputObserver_;
    std::set<uint32_t> listenedDevices_;
    // Handlers the platform keeps hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the path handler, on the monitor's queue
};

}  // namespace tamsel
