#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/TrayServicesSeam.h"
#include "app/tray/MenuBarExtra.h"
#include "core/Signal.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

namespace platform {
class Queue;
class Timer;
}  // namespace platform

class DiagnosticsCenter;
class ScreenCaptureAccess;

// Reads other applications' menu-bar items through accessibility on its own queue, every 5 s
// and 1.5 s after an application launched or quit, keeps them left to right with pictures
// captured from the screen, and presses one when asked. Applications of the system
// ("com.apple.") are never read. Main thread, but for the reads on its queue.
class MenuBarExtras final : public MenuBarExtrasSeam {
public:
    static constexpr double refreshInterval = 5.0;
    static constexpr double launchRefreshDelay = 1.5;
    static constexpr double captureInterval = 15.0;
    static constexpr double readTimeout = 0.25;
    static constexpr double pressTimeout = 1.0;
    static constexpr double minimumSide = 2.0;
    static constexpr double captureMaxHeight = 40;

    // The snapshot of one running application that the queue reads.
    struct App {
        int32_t pid = 0;
        std::optional<std::string> bundleID;
        std::string name;
    };

    MenuBarExtras(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~MenuBarExtras() override;
    MenuBarExtras(const MenuBarExtras&) = delete;
    MenuBarExtras& operator=(const MenuBarExtras&) = delete;

    // Left to right; empty while stopped.
    const std::vector<MenuBarExtra>& extras() const { return extras_; }
    // Captured pictures by extra id.
    const std::map<std::string, MenuBarExtraImage>& images() const { return images_; }
    // Told after `extras` or `images` changed.
    Signal<> published;

    // Captures count as allowed after the access's last successful probe, else by the
    // system's preflight check. The access outlives the reader.
    void setCaptureAccess(const ScreenCaptureAccess* access) { access_ = access; }

    bool isRunning() const override { return timer_ != nullptr; }
    void start() override;
    // Ends reading and empties `extras` and `images`.
    void stop() override;
    // Reads every item once; `force` also captures pictures at once.
    void refresh(bool force);
    // Presses the listed item with that id; beeps when there is none or it refuses.
    void press(const std::string& id) override;
    bool lists(const std::string& id) const override;
    std::optional<std::string> extraName(const std::string& id) const override;
    // The captured picture, else the identifier's symbol, else the owner's icon.
    MenuBarExtraImage image(const MenuBarExtra& extra) const;

    // The rules, for the reader and its tests.
    // Reads the extras of these applications (on a queue), sorted by left edge.
    static std::vector<MenuBarExtra> read(platform::Accessibility& ax, const std::vector<App>& apps);
    // The first of description, title and help that is not blank, trimmed; else the owner's name.
    static std::string itemName(const std::optional<std::string>& description, const std::optional<std::string>& title,
                                const std::optional<std::string>& help, const std::string& appName);
    // Whether a captured picture is one colour on clear: black, grey or white pixels only.
    static bool isTemplate(const platform::CapturedImage& image);
    // The system symbol an identifier stands for; none when no pattern matches.
    static std::optional<std::string> symbolName(const std::optional<std::string>& identifier);

private:
    void apply(std::vector<MenuBarExtra> read, bool force);
    void capture();
    bool captureAllowed() const;

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    const ScreenCaptureAccess* access_ = nullptr;
    std::shared_ptr<platform::Queue> queue_;
    std::shared_ptr<platform::Timer> timer_;
    std::vector<platform::ObserverToken> observers_;
    bool reading_ = false;
    // Uptime of the last capture pass; none before the first.
    std::optional<double> lastCapture_;
    std::vector<MenuBarExtra> extras_;
    std::map<std::string, MenuBarExtraImage> images_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the reads on `queue_`
};

}  // namespace tamsel
