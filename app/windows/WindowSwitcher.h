#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/shell/WindowServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/windows/EventTap.h"
#include "app/windows/WindowSwitcherModel.h"
#include "app/windows/WindowSwitcherSurface.h"
#include "platform/Events.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Switches windows from the keyboard: with Option held (or Command, when it stands in for the
// system's application switcher) Tab opens a panel of the windows most recently used first;
// Tab, Shift-Tab and the arrows move the selection, releasing the modifier or Return brings the
// chosen window forward, Escape cancels. Its event tap swallows the keys it uses while active.
// A quick switch commits before the panel shows. Main thread.
class WindowSwitcher final : public WindowSwitcherSeam {
public:
    static constexpr double showDelay = 0.15;
    static constexpr uint16_t tabKey = 48, returnKey = 36, enterKey = 76, escapeKey = 53;
    static constexpr uint16_t leftKey = 123, rightKey = 124, downKey = 125, upKey = 126;
    // Control, Option and Command: the flags that choose the trigger.
    static constexpr uint64_t triggerMask = 0x1C0000;

    using SurfaceMaker = std::function<std::unique_ptr<WindowSwitcherSurface>(WindowSwitcherModel& model)>;

    WindowSwitcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics, const SurfaceMaker& makeSurface);
    ~WindowSwitcher() override;
    WindowSwitcher(const WindowSwitcher&) = delete;
    WindowSwitcher& operator=(const WindowSwitcher&) = delete;

    void start() override;
    bool handleEvent(platform::EventType type, const platform::Event& event);

    // The steps of an activation.
    bool begin(uint64_t modifier, bool backwards);
    void step(int delta);
    void moveRow(int rows);
    void commit();
    void hide();
    void show();

    WindowSwitcherModel& model() { return model_; }
    // Made on first need: the panel is a window of this machine, which needs its application.
    WindowSwitcherSurface& surface();
    bool isActive() const { return active_; }
    bool hasTap() const { return tap_ != nullptr; }

private:
    // Asks for the images of the shown windows not loaded or asked for yet, and lets go of
    // those of the windows that no longer show.
    void loadShownImages();
    bool isShown(const std::string& id) const;

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    WindowSwitcherModel model_;
    SurfaceMaker makeSurface_;
    std::unique_ptr<WindowSwitcherSurface> surface_;
    std::unique_ptr<EventTap> tap_;
    bool active_ = false;
    uint64_t modifier_ = 0;
    // Counts activations, so that images loaded for an earlier one are dropped.
    uint64_t activation_ = 0;
    std::shared_ptr<platform::WorkItem> showWork_;
    // The windows whose images were asked for in this activation and have not come yet.
    std::set<std::string> asked_;
    // The tap's handler, the delayed show and the thumbnail load hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
