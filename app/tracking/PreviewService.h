#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "core/Geometry.h"
#include "core/WindowRecord.h"
#include "platform/Platform.h"
#include "platform/ProcessInfo.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// The small window images of the hover previews, the window-list popup and the switcher. One
// window is captured at a time, at most 240 pt wide at the main screen's backing scale. A
// capture younger than 10 s is served again without asking the capture service, and the last
// image of each window stands in when a new capture fails. What the two tables hold is bounded
// by `imageBudget`: past it the window used longest ago is dropped from both, and captured again
// when next asked for. Nothing is captured before macOS 14 or without screen-recording access.
// The coordinator owns the one service and is its only caller. Main thread.
class PreviewService {
public:
    // A captured bitmap and the size in points it stands for.
    struct Image {
        std::shared_ptr<const platform::CapturedImage> bitmap;
        Size size;

        friend bool operator==(const Image&, const Image&) = default;
    };
    struct CacheEntry {
        Image image;
        // Uptime when the image was stored.
        double date = 0;
    };
    // By window id (`WindowRecord::id`).
    using Images = std::map<std::string, Image>;

    static constexpr platform::OperatingSystemVersion minimumVersion{14, 0, 0};
    static constexpr double freshAge = 10.0;
    static constexpr double retention = 30.0;
    static constexpr double frameTolerance = 4.0;
    static constexpr double thumbnailMaxWidth = 240.0;
    static constexpr double fallbackScale = 2.0;
    static constexpr int minimumPixels = 2;
    // The pixels the tables may hold: the images a user sees at once, the window list's six
    // cards and the switcher's first row of five (the windows used last, which focus changes
    // keep fresh), each as wide as a capture gets at 2x, 480 x 315 pixels for a 3:2 window.
    static constexpr size_t keptCaptures = 11;
    static constexpr size_t imageBudget = keptCaptures * 480 * 315 * 4;

    PreviewService(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                   const ScreenCaptureAccess& screenCaptureAccess);
    PreviewService(const PreviewService&) = delete;
    PreviewService& operator=(const PreviewService&) = delete;

    // Recent captures.
    std::map<std::string, CacheEntry> cache;
    // The latest image of each window captured, until pruned, cleared or dropped for the budget.
    Images lastImages;

    // The images of the windows that have one: fresh ones from the cache, the others captured
    // now or, failing that, their last image. Windows without a frame get none. `completion`
    // runs within the call when nothing needs capturing, else on a later turn; not at all when
    // the service is gone by then.
    void thumbnails(const std::vector<WindowRecord>& records, std::function<void(Images)> completion);
    // Captures one shown window again, whatever the cache holds. `completion` runs once the
    // tables are up to date (within the call when nothing is captured).
    void refreshThumbnail(const WindowRecord& record, std::function<void()> completion = {});
    // Forgets the windows not in `ids`.
    void prune(const std::set<std::string>& ids);
    // Counts the images stored of windows the caches did not hold: while it stays, the caches
    // gained no window (a new image of a window they hold leaves it).
    uint64_t storedImages() const { return storedImages_; }
    void clear();
    // The bytes of pixels the tables hold.
    size_t heldBytes() const { return heldBytes_; }

private:
    struct CaptureRun;

    bool mayCapture() const;
    // The images of the windows captured now; the shareable content is asked for once.
    void capture(std::vector<WindowRecord> records, std::function<void(Images)> completion);
    // Captures the run's next window that has a match, or finishes the run.
    void captureNext(const std::shared_ptr<CaptureRun>& run);
    void store(const std::string& id, const Image& image);
    // The window's image was stored or served: it is the one used last.
    void use(const std::string& id);
    // Drops the windows used longest ago until the tables fit the budget; the one used last stays.
    void keepWithinBudget();
    // Forgets the use of windows whose image the tables no longer hold.
    void forgetDropped();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    const ScreenCaptureAccess& screenCaptureAccess_;
    uint64_t storedImages_ = 0;
    struct Held {
        std::list<std::string>::iterator use;
        size_t bytes = 0;
    };
    // Window ids by use, the one used last first, with the bytes of each one's image.
    std::list<std::string> uses_;
    std::unordered_map<std::string, Held> held_;
    size_t heldBytes_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
