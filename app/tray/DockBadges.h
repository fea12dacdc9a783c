#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/TrayServicesSeam.h"
#include "core/Signal.h"
#include "platform/Platform.h"

namespace tamsel {

namespace platform {
class Timer;
}  // namespace platform

// The badge labels applications show on their tiles in the system Dock (an unread count, for
// example), read through accessibility every 3 s and keyed by the tile's standardized file
// path, so that a taskbar button shows the badge of its application. Without accessibility
// trust or without the Dock the badges are empty. One is made for the program and kept for its
// life. Main thread.
class DockBadges final : public StartableSeam {
public:
    static constexpr double refreshInterval = 3.0;
    // A Dock that answers slowly must not hold the main thread for the system's 6 s.
    static constexpr double messagingTimeout = 0.4;

    explicit DockBadges(const platform::Platform& platform);
    ~DockBadges() override;
    DockBadges(const DockBadges&) = delete;
    DockBadges& operator=(const DockBadges&) = delete;

    // Standardized tile path -> its label, never empty.
    const std::map<std::string, std::string>& badges() const { return badges_; }
    // Told when `badges` changed, and only then.
    Signal<> published;

    // (Re)starts the refresh timer and refreshes at once.
    void start() override;
    // Ends the refresh timer; the badges stay as they are.
    void stop() override;
    // One read of the Dock.
    void refresh();

    // The path of a tile's URL, standardized: "file:///Applications/Mail.app/" -> "/Applications/Mail.app".
    static std::string tilePath(const std::string& url);

private:
    void publish(std::map<std::string, std::string> badges);

    platform::Platform platform_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::map<std::string, std::string> badges_;
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace tamsel
