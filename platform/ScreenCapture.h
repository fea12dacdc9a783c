#pragma once

#include <cstdint>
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

// A captured bitmap: `width` × `height` pixels, rows top to bottom, 0xAARRGGBB.
struct CapturedImage {
    int width = 0;
    int height = 0;
    Pixels pixels;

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
