#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/shell/DockMenuSeam.h"
#include "core/Geometry.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"
#include "platform/ScreenCapture.h"
#include "platform/Screens.h"

namespace tamsel {

class ScreenCaptureAccess;

// The borderless window at the shielding level that shows the cover's picture; the views make
// it. `region` is in screen coordinates (bottom-left origin).
class DockCoverWindow {
public:
    virtual ~DockCoverWindow() = default;
    virtual void show(const Rect& region, const platform::CapturedImage& image) = 0;
    virtual void orderOut() = 0;
};

// A picture of the screen around the application's Dock tile, laid over the Dock while its menu
// is read or pressed so that the menu's flicker is not seen. Holds count; the cover goes a
// moment after the last is given back, and 4 s after it showed in any case. Without screen
// recording there is no cover. Main thread.
class DockMenuCover final : public DockMenuCoverSeam {
public:
    static constexpr double growX = 480;
    static constexpr double growY = 760;
    static constexpr double minimumSide = 20;
    static constexpr double failsafeDelay = 4;
    static constexpr double settleDelay = 0.03;

    // Without a window (no screen to show it on) the holds still count and nothing shows.
    DockMenuCover(const platform::Platform& platform, const ScreenCaptureAccess& access,
                  std::unique_ptr<DockCoverWindow> window);
    ~DockMenuCover() override;

    void acquire(const Rect& tileFrame, std::function<void()> done) override;
    void release(double delay) override;
    void remove();

    // Where the cover stands for a tile (screen coordinates) and the screen it is taken of;
    // none when the region is too small or there is no screen.
    struct Placement {
        platform::Screen screen;
        Rect region;
    };
    static std::optional<Placement> placement(const Rect& tileFrame, const std::vector<platform::Screen>& screens);

    int holders() const { return holders_; }
    bool isShown() const { return shown_; }

private:
    void capture(const platform::Screen& screen, const Rect& region,
                 std::function<void(std::optional<platform::CapturedImage>)> done);
    void presentImage(const Rect& region, std::optional<platform::CapturedImage> image, std::function<void()> done);

    platform::Platform platform_;
    const ScreenCaptureAccess& access_;
    std::unique_ptr<DockCoverWindow> window_;
    bool shown_ = false;
    int holders_ = 0;
    std::shared_ptr<platform::WorkItem> lowerTask_;
    std::shared_ptr<platform::WorkItem> failsafe_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
