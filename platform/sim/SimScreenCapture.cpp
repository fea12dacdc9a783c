/*
 * Answers screen capture requests from the simulated desktop, with made-up pictures in place of
 * real pixels. A capture first passes recordCapture, which counts it and decides on refusal; then
 * the target is looked up, and the picture or error is posted to the desktop's main loop.
 * Completions therefore run from that loop and not inside the call. The object's mutex guards its
 * knobs, counters and picture cache, and it is released before the desktop is locked, so the two
 * locks are not nested here.
 */
#include "platform/sim/SimScreenCapture.h"

#include "platform/sim/StatusItemGlyph.h"

#include <algorithm>

namespace tamsel::sim {

namespace {
const char* const notAllowed = "The user declined screen recording for this application.";
}  // namespace

bool SimScreenCapture::preflightAccess() const {
    std::lock_guard lock(mutex_);
    // A stale preflight says no while allowed_ still lets captures and listings through.
    return allowed_ && !preflightStale_;
}

bool SimScreenCapture::requestAccess() {
    std::lock_guard lock(mutex_);
    ++requests_;
    // A request can only raise the permission, so one already given stays and is returned even
    // when requests do not grant.
    if (grantsOnRequest_) allowed_ = true;
    return allowed_;
}

void SimScreenCapture::setAllowed(bool allowed) {
    std::lock_guard lock(mutex_);
    allowed_ = allowed;
}

void SimScreenCapture::setGrantsOnRequest(bool grants) {
    std::lock_guard lock(mutex_);
    grantsOnRequest_ = grants;
}

void SimScreenCapture::setContentUnavailable(bool unavailable) {
    std::lock_guard lock(mutex_);
    contentUnavailable_ = unavailable;
}

void SimScreenCapture::setPreflightStale(bool stale) {
    std::lock_guard lock(mutex_);
    preflightStale_ = stale;
}

void SimScreenCapture::failCaptures(platform::WindowID window) {
    std::lock_guard lock(mutex_);
    failing_.insert(window);
}

void SimScreenCapture::setWindowPainter(WindowPainter painter) {
    std::lock_guard lock(mutex_);
    painter_ = std::move(painter);
}

int SimScreenCapture::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int SimScreenCapture::contentCalls() const {
    std::lock_guard lock(mutex_);
    return contentCalls_;
}

int SimScreenCapture::captureCalls() const {
    std::lock_guard lock(mutex_);
    return captureCalls_;
}

void SimScreenCapture::record(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

std::vector<platform::CaptureConfiguration> SimScreenCapture::captureConfigurations() const {
    std::lock_guard lock(mutex_);
    return configurations_;
}

platform::CapturedImage SimScreenCapture::image(uint32_t number, int width, int height) {
    platform::CapturedImage img;
    // A negative size becomes 0 and gives an empty picture; cast to size_t as it is, it would ask
    // for a huge buffer.
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    // The same number gives the same colour. For number 1 the product is 0x9E3779B1, so colour is
    // 0x3779B1 and fill is 0xFF3779B1. The multiplier is odd, so numbers that differ in their low
    // 24 bits get different fills.
    const uint32_t colour = (number * 2654435761u) & 0x00FFFFFFu;
    const uint32_t fill = 0xFF000000u | colour;
    // Halves each channel; the mask drops the bit that the shift carries in from the channel
    // above. 0x3779B1 shifts to 0x1BBCD8 and masks to 0x1B3C58.
    const uint32_t border = 0xFF000000u | ((colour >> 1) & 0x007F7F7Fu);
    platform::Pixels pixels(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] = edge ? border : fill;
        }
    img.pixels = std::move(pixels);
    return img;
}

void SimScreenCapture::shareableContent(bool excludingDesktopWindows, bool onScreenWindowsOnly,
                                        platform::ShareableContentCompletion completion) {
    (void)excludingDesktopWindows;  // the simulated desktop has no desktop windows
    bool ok;
    {
        std::lock_guard lock(mutex_);
        ++contentCalls_;
        // Unavailable content is reported with the same text as a missing permission.
        ok = allowed_ && !contentUnavailable_;
    }
    std::optional<platform::ShareableContent> content;
    if (ok) {
        content.emplace();
        for (const auto& d : desktop_.displays())
            content->displays.push_back({d.id, d.frame, static_cast<int>(d.frame.width()), static_cast<int>(d.frame.height())});
        // Read in place under the desktop's lock: the list copies only what it lists, into room
        // made for all of it at once.
        auto guard = desktop_.lock();
        // These pointers must be used only while guard is held, which is until the end of this
        // block.
        const auto windows = desktop_.windowsLocked(0);
        const auto items = desktop_.statusItemWindows();
        content->windows.reserve(windows.size() + items.size());
        for (const SimWindow* w : windows) {
            const SimApp* app = desktop_.appLocked(w->pid);
            const bool onScreen = desktop_.isOnScreenLocked(*w, app);
            if (onScreenWindowsOnly && !onScreen) continue;
            // Filled where it stands in the list, not moved there.
            platform::ShareableWindow& s = content->windows.emplace_back();
            s.windowID = w->number;
            s.frame = w->frame;
            if (!w->title.empty()) s.title = w->title;
            s.windowLayer = w->layer;
            s.isOnScreen = onScreen;
            s.owningProcessID = w->pid;
            // A window whose process has no app entry is still listed, with its process id but
            // without owner names.
            if (app) {
                s.owningBundleIdentifier = app->bundleID;
                s.owningApplicationName = app->name;
            }
        }
        // Status item windows follow the ordinary ones and pass no filter, because they count as
        // on screen.
        for (const auto& item : items) {
            const SimApp* app = desktop_.appLocked(item.pid);
            platform::ShareableWindow& s = content->windows.emplace_back();
            s.windowID = item.number;
            s.frame = item.frame;
            s.windowLayer = platform::WindowLevel::status;
            s.isOnScreen = true;
            s.owningProcessID = item.pid;
            if (app) {
                s.owningBundleIdentifier = app->bundleID;
                s.owningApplicationName = app->name;
            }
        }
    }
    desktop_.mainLoop().post([completion = std::move(completion), content = std::move(content), ok]() mutable {
        if (completion) completion(std::move(content), ok ? std::nullopt : std::optional<std::string>(notAllowed));
    });
}

// Counts the attempt before any check, so refused captures are counted too. A missing permission
// takes precedence over a failing window, and none as the result means the capture may go on.
// Display captures pass no window and so cannot match failing_.
std::optional<std::string> SimScreenCapture::recordCapture(const platform::CaptureConfiguration& configuration,
                                                           std::optional<platform::WindowID> window) {
    std::lock_guard lock(mutex_);
    ++captureCalls_;
    if (recording_) configurations_.push_back(configuration);
    if (!allowed_) return notAllowed;
    if (window && failing_.count(*window)) return "The capture failed.";
    return std::nullopt;
}

void SimScreenCapture::answerCapture(uint32_t number, const platform::CaptureConfiguration& configuration,
                                     std::optional<std::string> error, platform::CaptureCompletion completion) {
    std::optional<platform::CapturedImage> img;
    if (!error) img = image(number, configuration.width, configuration.height);
    // The image is moved out: a capture is megabytes.
    desktop_.mainLoop().post([completion = std::move(completion), img = std::move(img), error = std::move(error)]() mutable {
        if (completion) completion(std::move(img), std::move(error));
    });
}

void SimScreenCapture::captureWindow(platform::WindowID window, const platform::CaptureConfiguration& configuration,
                                     platform::CaptureCompletion completion) {
    auto error = recordCapture(configuration, window);
    std::optional<platform::CapturedImage> painted;
    if (!error) {
        const auto items = desktop_.statusItemWindows();
        // Status items are searched first; only a number not found there is looked up among the
        // windows.
        const auto item = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.number == window; });
        // Only the window captured is copied out, and the desktop is not locked while it is
        // painted.
        std::optional<SimWindow> found;
        if (item == items.end()) {
            auto guard = desktop_.lock();
            const auto all = desktop_.windowsLocked(0);
            const auto it = std::find_if(all.begin(), all.end(), [&](const SimWindow* w) { return w->number == window; });
            if (it != all.end()) found = **it;
        }
        if (item != items.end()) {
            // The key holds every argument that statusItemPicture is given, so a changed glyph,
            // colour setting or size is drawn anew.
            ItemPictureKey key{item->glyph, item->colourful, configuration.width, configuration.height};
            std::lock_guard lock(mutex_);
            auto kept = itemPictures_.find(key);
            if (kept == itemPictures_.end()) {
                // A full cache is emptied whole before the new picture goes in, which keeps it
                // from growing without end; kept is set again afterwards because clearing
                // invalidates iterators.
                if (itemPictures_.size() == mostItemPictures) itemPictures_.clear();
                kept = itemPictures_
                           .emplace(std::move(key), statusItemPicture(item->glyph, item->colourful, configuration.width,
                                                                      configuration.height))
                           .first;
            }
            painted = kept->second;
        } else if (!found) {
            error = "The window is no longer available.";
        } else {
            WindowPainter painter;
            {
                std::lock_guard lock(mutex_);
                // Copied so that the painter runs without the mutex and may call this object.
                painter = painter_;
            }
            // With no painter set, painted stays empty and answerCapture draws the numbered
            // picture instead.
            if (painter) painted = painter(*found, configuration.width, configuration.height);
        }
    }
    if (painted) {
        desktop_.mainLoop().post([completion = std::move(completion), img = std::move(painted)]() mutable {
            if (completion) completion(std::move(img), std::nullopt);
        });
        return;
    }
    answerCapture(window, configuration, std::move(error), std::move(completion));
}

// The requested area is ignored: the picture depends only on the display id and the configured
// size.
void SimScreenCapture::captureDisplay(platform::DisplayID display, const Rect&,
                                      const platform::CaptureConfiguration& configuration,
                                      platform::CaptureCompletion completion) {
    auto error = recordCapture(configuration, std::nullopt);
    if (!error) {
        const auto displays = desktop_.displays();
        // An unknown display is refused here, since image would make a picture for any number.
        if (std::none_of(displays.begin(), displays.end(), [&](const SimDisplay& d) { return d.id == display; }))
            error = "The display is no longer available.";
    }
    answerCapture(display, configuration, std::move(error), std::move(completion));
}

}  // namespace tamsel::sim
