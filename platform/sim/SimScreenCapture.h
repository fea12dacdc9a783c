#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/ScreenCapture.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// Screen capture on the simulated Mac. Without the screen-recording permission the content
// list and every capture fail. Images are deterministic: a window is filled with a colour made
// from its window number, framed by a one-pixel border of a darker shade; a display likewise
// from its display number; an application's menu-bar item (its status-item window) shows a
// black-and-grey glyph on a clear ground, or a coloured one. Results arrive on a later turn of
// the main run loop.
class SimScreenCapture final : public platform::ScreenCapture {
public:
    explicit SimScreenCapture(SimDesktop& desktop) : desktop_(desktop) {}

    bool preflightAccess() const override;
    bool requestAccess() override;
    void shareableContent(bool excludingDesktopWindows, bool onScreenWindowsOnly,
                          platform::ShareableContentCompletion completion) override;
    void captureWindow(platform::WindowID window, const platform::CaptureConfiguration& configuration,
                       platform::CaptureCompletion completion) override;
    void captureDisplay(platform::DisplayID display, const Rect& sourceRect,
                        const platform::CaptureConfiguration& configuration,
                        platform::CaptureCompletion completion) override;

    // Knobs.
    void setAllowed(bool allowed);
    // A request grants the permission (as if the user said yes at once).
    void setGrantsOnRequest(bool grants);
    // The content list fails although the permission is there.
    void setContentUnavailable(bool unavailable);
    // The preflight check keeps answering no although the permission is there, as it does for
    // a grant made after the program started.
    void setPreflightStale(bool stale);
    // Captures of this window fail.
    void failCaptures(platform::WindowID window);
    // Paints a captured window at the asked size in place of the plain colour; none falls back
    // to the colour.
    using WindowPainter = std::function<std::optional<platform::CapturedImage>(const SimWindow& window, int width,
                                                                               int height)>;
    void setWindowPainter(WindowPainter painter);

    // Records.
    int requests() const;
    int contentCalls() const;
    int captureCalls() const;
    // The configurations, kept while recording (a test asks).
    void record(bool on = true);
    std::vector<platform::CaptureConfiguration> captureConfigurations() const;

    // The pixels a capture of a window (or display) number gives at that size.
    static platform::CapturedImage image(uint32_t number, int width, int height);

private:
    // Counts and records a capture; the refusal or failure it meets before the target is looked
    // up, if any.
    std::optional<std::string> recordCapture(const platform::CaptureConfiguration& configuration,
                                             std::optional<platform::WindowID> window);
    // The image of `number`, or the error, on a later turn of the main run loop.
    void answerCapture(uint32_t number, const platform::CaptureConfiguration& configuration,
                       std::optional<std::string> error, platform::CaptureCompletion completion);

    SimDesktop& desktop_;
    mutable std::mutex mutex_;
    bool allowed_ = false;
    bool grantsOnRequest_ = false;
    bool contentUnavailable_ = false;
    bool preflightStale_ = false;
    std::set<platform::WindowID> failing_;
    WindowPainter painter_;
    int requests_ = 0;
    int contentCalls_ = 0;
    int captureCalls_ = 0;
    bool recording_ = false;
    std::vector<platform::CaptureConfiguration> configurations_;
    // The menu-bar items' pictures as drawn last, by glyph, colour and size: the tray captures
    // the same few items over and over.
    using ItemPictureKey = std::tuple<std::optional<std::string>, bool, int, int>;
    std::map<ItemPictureKey, platform::CapturedImage> itemPictures_;
    static constexpr size_t mostItemPictures = 64;
};

}  // namespace tamsel::sim
