#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/SettingsStore.h"
#include "app/shell/WindowServicesSeam.h"
#include "app/windows/WindowListSurface.h"
#include "platform/Events.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// The popup of a taskbar button that shows its title, its windows or their thumbnails. It opens
// after the pointer rested on the button for a moment (hover mode) or at once for a click
// (click mode), follows the pointer from button to button, closes once the pointer stayed away
// from button and popup for a moment (hover mode) or on a click into another application
// (click mode), and hands what the user does in it to the model's callbacks. Made once and kept;
// the panel is only ordered out. Main thread.
class WindowListController final : public WindowListControllerSeam {
public:
    static constexpr double hoverDelay = 0.3;
    static constexpr double pollInterval = 0.1;
    static constexpr double outsideLimit = 0.3;
    static constexpr double gap = 6;
    static constexpr double margin = 4;
    // The most the popup may take beside a bar at `edge` (bottom-left origin): from the gap
    // beside the bar to the margin inside the screen's visible frame.
    static Size room(TaskbarEdge edge, const Rect& bar, const Rect& screen);
    // Left and right mouse-down.
    static constexpr platform::EventMask clickMask = 10;

    // Makes the surface for the controller's model.
    using SurfaceMaker = std::function<std::unique_ptr<WindowListSurface>(WindowListModel& model)>;

    WindowListController(const platform::Platform& platform, SettingsStore& store, const SurfaceMaker& makeSurface);
    ~WindowListController() override;
    WindowListController(const WindowListController&) = delete;
    WindowListController& operator=(const WindowListController&) = delete;

    WindowListModel& model() override { return model_; }
    WindowListSurface& surface() { return *surface_; }
    std::optional<std::string> visibleItemID() const override;
    void hover(const TaskbarItem& item, TaskbarBarSeam& bar, const Rect& anchor) override;
    void cancelPendingShow() override;
    void show(const TaskbarItem& item, TaskbarBarSeam& bar, bool clickMode, const Rect& anchor) override;
    void refresh(const std::optional<TaskbarItem>& item) override;
    void place() override;
    void hide() override;

    bool isClickMode() const { return isClickMode_; }
    bool hasPendingShow() const { return showWork_ != nullptr; }
    // One look at the pointer in hover mode.
    void poll();

    // Whether a pointer at `p` counts as over button or popup: the panel grown by 6 pt, the
    // anchor grown by 2 pt sideways and 8 pt up and down, or the bridge between them.
    static bool isInside(Point p, const Rect& panel, const Rect& anchor);

private:
    void startTracking();
    // Whether the bar is still one of the coordinator's.
    bool isLive(const TaskbarBarSeam* bar) const;
    // The bar shown against, when it still lives.
    TaskbarBarSeam* bar() const;

    platform::Platform platform_;
    SettingsStore& store_;
    WindowListModel model_;
    std::unique_ptr<WindowListSurface> surface_;
    TaskbarBarSeam* bar_ = nullptr;
    Rect anchor_;
    bool isClickMode_ = false;
    std::shared_ptr<platform::WorkItem> showWork_;
    std::shared_ptr<platform::Timer> pollTimer_;
    std::optional<double> outsideSince_;
    platform::MonitorToken clickMonitor_ = 0;
    // Closures handed to the run loop, the event system and the surface hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
