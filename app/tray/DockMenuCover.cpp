/*
 * Lays a still picture of the screen over the area around a Dock tile while that tile's menu is in
 * use. A caller acquires a hold, waits for the callback, does its work and releases the hold; the
 * first hold that can show a cover works out the region, captures it and shows the window. The
 * callback runs also when no cover can be shown, so the caller's work goes on regardless. A count
 * of holds, a delayed lowering and a failsafe timer decide together when the window goes.
 */
#include "app/tray/DockMenuCover.h"

#include <algorithm>
#include <cmath>

#include "app/shell/Weakly.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

DockMenuCover::DockMenuCover(const platform::Platform& platform, const ScreenCaptureAccess& access,
                             std::unique_ptr<DockCoverWindow> window)
    : platform_(platform), access_(access), window_(std::move(window)) {}

// Pending work is cancelled here; the tasks also hold `alive_` weakly.
DockMenuCover::~DockMenuCover() {
    if (lowerTask_) lowerTask_->cancel();
    if (failsafe_) failsafe_->cancel();
}

// The tile's y runs down from the top of the first screen, while screens count up from the bottom,
// so the grown frame is flipped. On one 1600 by 1000 screen, a 64 by 64 tile at (600, 930) grows
// to x 120 to 1144 and y 170 to 1754, flips to y -754 to 830, and is cut to 0 to 830.
std::optional<DockMenuCover::Placement> DockMenuCover::placement(const Rect& tileFrame,
                                                                 const std::vector<platform::Screen>& screens) {
    if (screens.empty()) return std::nullopt;
    const double primaryHeight = screens.front().frame.height();
    const Rect grown = tileFrame.insetBy(-growX, -growY);
    const Rect rect(grown.minX(), primaryHeight - grown.maxY(), grown.width(), grown.height());
    const platform::Screen* best = &screens.front();
    double bestArea = rect.intersectionArea(best->frame);
    // The screen with the largest overlap wins, and a tie keeps the earlier one. Without any
    // overlap the first screen stays, and the intersection below then yields no region.
    for (const auto& screen : screens)
        if (const double area = rect.intersectionArea(screen.frame); area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    const auto region = rect.intersection(best->frame);
    if (!region || region->width() <= minimumSide || region->height() <= minimumSide) return std::nullopt;
    return Placement{*best, *region};
}

void DockMenuCover::acquire(const Rect& tileFrame, std::function<void()> done) {
    // Returns before the hold is counted, so a matching `release` finds the count at zero.
    if (!access_.isScreenCaptureAllowed()) return done();
    ++holders_;
    // A lowering still pending from the last release would take the cover away from this new
    // holder.
    if (lowerTask_) {
        lowerTask_->cancel();
        lowerTask_.reset();
    }
    if (shown_) return done();
    const auto at = placement(tileFrame, platform_.screens->screens());
    // The hold counts even here, where no picture can be taken.
    if (!at || platform_.processInfo->operatingSystemVersion() < platform::OperatingSystemVersion{14, 0, 0}) return done();
    capture(at->screen, at->region,
            [this, alive = std::weak_ptr<int>(alive_), region = at->region, done](std::optional<platform::CapturedImage> image) {
                if (alive.expired()) return done();
                presentImage(region, std::move(image), done);
            });
}

// Two holds may both have a capture under way; the first picture to arrive is shown and the later
// one just runs its callback.
void DockMenuCover::presentImage(const Rect& region, std::optional<platform::CapturedImage> image,
                                 std::function<void()> done) {
    // Every hold may have been given back while the picture was taken.
    if (!image || holders_ <= 0 || shown_) return done();
    if (window_) window_->show(region, *image);
    shown_ = true;
    if (failsafe_) failsafe_->cancel();
    // Covers a holder that never releases: the count is cleared too, so the next hold starts from
    // one.
    failsafe_ = platform_.mainLoop->postAfter(failsafeDelay, weakly(alive_, [this] {
                                                  holders_ = 0;
                                                  remove();
                                              }));
    // The short wait gives the window time to reach the screen before the caller opens the menu
    // beneath it.
    platform_.mainLoop->postAfter(settleDelay, std::move(done));
}

void DockMenuCover::release(double delay) {
    // Kept at zero or above, because a hold may not have been counted or the failsafe may have
    // cleared the count already.
    holders_ = std::max(0, holders_ - 1);
    if (holders_ > 0) return;
    if (lowerTask_) lowerTask_->cancel();
    lowerTask_ = platform_.mainLoop->postAfter(delay, weakly(alive_, [this] { remove(); }));
}

// Leaves the count of holds alone and does nothing harmful when called twice.
void DockMenuCover::remove() {
    if (failsafe_) {
        failsafe_->cancel();
        failsafe_.reset();
    }
    if (shown_ && window_) window_->orderOut();
    shown_ = false;
}

void DockMenuCover::capture(const platform::Screen& screen, const Rect& region,
                            std::function<void(std::optional<platform::CapturedImage>)> done) {
    const auto number = screen.deviceDescription.find(platform::ScreenKey::screenNumber);
    const auto display = number == screen.deviceDescription.end() ? std::nullopt : number->second.asInteger();
    if (!display) return done(std::nullopt);
    // The capture wants points from the display's own top left, so y is flipped back: a region
    // ending at 830 on a screen 1000 high starts at 170. The picture's size is in pixels: 1024 by
    // 830 points at scale 2 give 2048 by 1660.
    const Rect source(region.minX() - screen.frame.minX(), screen.frame.maxY() - region.maxY(), region.width(),
                      region.height());
    platform::CaptureConfiguration configuration;
    configuration.width = std::max(2, static_cast<int>(region.width() * screen.backingScaleFactor));
    configuration.height = std::max(2, static_cast<int>(region.height() * screen.backingScaleFactor));
    configuration.showsCursor = false;
    platform::ScreenCapture* capture = platform_.screenCapture;
    const auto id = static_cast<platform::DisplayID>(*display);
    // Captures copies and the capture service's pointer but not `this`, so the answer may come
    // after the cover is gone.
    capture->shareableContent(false, true, [capture, id, source, configuration, done](
                                               std::optional<platform::ShareableContent> content, std::optional<std::string>) {
        if (!content) return done(std::nullopt);
        const bool listed = std::any_of(content->displays.begin(), content->displays.end(),
                                        [&](const platform::ShareableDisplay& d) { return d.displayID == id; });
        if (!listed) return done(std::nullopt);
        capture->captureDisplay(id, source, configuration,
                                [done](std::optional<platform::CapturedImage> image, std::optional<std::string>) {
                                    done(std::move(image));
                                });
    });
}

}  // namespace tamsel
