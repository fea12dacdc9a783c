#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/arrangement/SnapPreviewSurface.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "app/tracking/DisplayInfo.h"
#include "core/SnapTarget.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

// Snaps another application's window dragged by its title bar to a screen edge: half the
// screen at a side, a quarter near a side's top or bottom, the whole work area at the top.
// It watches the left button through global monitors only, so it never sees or changes this
// program's events; it shows the frame to come on a preview panel and, on release in a zone,
// hands the window and the frame to `onSnap` 0.05 s later. Main thread.
class EdgeSnapWatcher final : public EdgeSnapWatcherSeam {
public:
    // Drag events without the window moving after which a press counts as a click.
    static constexpr int maxStillDragEvents = 31;
    static constexpr double snapDelay = 0.05;
    // The preview stands this far inside the snap frame on every side.
    static constexpr double previewInset = 4;

    struct Zone {
        SnapTarget target;
        DisplayInfo display;
    };

    using PreviewMaker = std::function<std::unique_ptr<SnapPreviewSurface>()>;

    // The preview is made when first shown (a window of this machine needs its application);
    // without a maker nothing is shown.
    EdgeSnapWatcher(const platform::Platform& platform, PreviewMaker makePreview);
    ~EdgeSnapWatcher() override;
    EdgeSnapWatcher(const EdgeSnapWatcher&) = delete;
    EdgeSnapWatcher& operator=(const EdgeSnapWatcher&) = delete;

    void restart() override;

    // The three handlers of the monitors.
    void mouseDown();
    void mouseDragged();
    void mouseUp();
    // Runs on every drag event once the window moves; public for the benchmark.
    void updateZone();

    const std::optional<Zone>& zone() const { return zone_; }
    bool isMoving() const { return moving_; }
    bool hasGivenUp() const { return gaveUp_; }
    size_t monitorCount() const { return monitors_.size(); }

private:
    void reset();
    void hidePreview();
    std::optional<Rect> readFrame(const platform::AXUIElement& element) const;

    platform::Platform platform_;
    PreviewMaker makePreview_;
    std::unique_ptr<SnapPreviewSurface> preview_;
    std::vector<platform::MonitorToken> monitors_;

    // The drag state of the current press.
    std::optional<SnapWindow> window_;
    std::optional<Rect> startFrame_;
    bool moving_ = false;
    int dragEvents_ = 0;
    bool gaveUp_ = false;
    std::optional<Zone> zone_;

    // The monitors and the delayed snap hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
