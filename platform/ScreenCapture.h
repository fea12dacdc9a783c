#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/ImageMemory.h"
#include "platform/WindowServer.h"

namespace tamsel::platform {

// What may be captured (SCShareableContent). Frames are in top-left-origin global coordinates.
struct ShareableDisplay {
    DisplayID displayID = 0;
    Rect frame;
    int width = 0;   // points
    int height = 0;  // points

    friend bool operator==(const ShareableDisplay&, const ShareableDisplay&) = default;
};

struct ShareableWindow {
    WindowID windowID = 0;
    Rect frame;
    std::optional<std::string> title;
    int windowLayer = 0;
    bool isOnScreen = false;
    // The owning application; none for windows of no application.
    std::optional<int32_t> owningProcessID;
    std::optional<std::string> owningBundleIdentifier;
    std::optional<std::string> owningApplicationName;

    friend bool operator==(const ShareableWindow&, const ShareableWindow&) = default;
};

struct ShareableContent {
    std::vector<ShareableDisplay> displays;
    std::vector<ShareableWindow> windows;  // front to back
};

// One screenshot's settings (SCStreamConfiguration).
struct CaptureConfiguration {
    int width = 0;  // pixels
    int height = 0;
    bool showsCursor = true;
    bool ignoreShadowsSingleWindow = false;

    friend bool operator==(const CaptureConfiguration&, const CaptureConfiguration&) = default;
};

// A captured bitmap's pixels, shared by its copies and never changed once made, so a capture
// handed out again costs no copy.
class CapturedPixels {
public:
    CapturedPixels() = default;
    CapturedPixels(Pixels pixels) : pixels_(std::make_shared<const Pixels>(std::move(pixels))) {}

    size_t size() const { return pixels_ ? pixels_->size() : 0; }
    bool empty() const { return size() == 0; }
    const uint32_t* data() const { return pixels_ ? pixels_->data() : nullptr; }
    uint32_t operator[](size_t i) const { return (*pixels_)[i]; }
    const uint32_t* begin() const { return data(); }
    const uint32_t* end() const { return data() + size(); }
    // The buffer itself, for a holder that hands the same pixels out again.
    const std::shared_ptr<const Pixels>& buffer() const { return pixels_; }
    static CapturedPixels sharing(std::shared_ptr<const Pixels> buffer) {
        CapturedPixels pixels;
        pixels.pixels_ = std::move(buffer);
        return pixels;
    }

    friend bool operator==(const CapturedPixels& a, const CapturedPixels& b) {
        return a.pixels_ == b.pixels_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::shared_ptr<const Pixels> pixels_;
};

// A captured bitmap: `width` × `height` pixels, rows top to bottom, 0xAARRGGBB.
struct CapturedImage {
    int width = 0;
    int height = 0;
    CapturedPixels pixels;

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    friend bool operator==(const CapturedImage&, const CapturedImage&) = default;
};

// Each completion carries the result or the error's localized description; it runs on the main
// thread on a later turn of the main run loop.
using ShareableContentCompletion = std::function<void(std::optional<ShareableContent>, std::optional<std::string> error)>;
using CaptureCompletion = std::function<void(std::optional<CapturedImage>, std::optional<std::string> error)>;

// Screen capture: the screen-recording permission (CoreGraphics) and ScreenCaptureKit's
// content list and one-shot screenshots. Main thread.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // CGPreflightScreenCaptureAccess.
    virtual bool preflightAccess() const = 0;
    // CGRequestScreenCaptureAccess: the system asks the user; answers whether access is given.
    virtual bool requestAccess() = 0;

    // SCShareableContent getShareableContentExcludingDesktopWindows:onScreenWindowsOnly:.
    virtual void shareableContent(bool excludingDesktopWindows, bool onScreenWindowsOnly,
                                  ShareableContentCompletion completion) = 0;
    // SCScreenshotManager with a desktop-independent filter of one window.
    virtual void captureWindow(WindowID window, const CaptureConfiguration& configuration,
                               CaptureCompletion completion) = 0;
    // SCScreenshotManager with a display filter, cropped to `sourceRect` (points, relative to
    // the display's top-left corner).
    virtual void captureDisplay(DisplayID display, const Rect& sourceRect, const CaptureConfiguration& configuration,
                                CaptureCompletion completion) = 0;
};

}  // namespace tamsel::platform
