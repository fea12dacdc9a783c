#pragma once

#include <memory>
#include <optional>

#include "app/shell/WindowServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/windows/EventTap.h"
#include "core/WindowAdjustment.h"
#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

// Moves or sizes another application's window from the keyboard: the pointer jumps onto the
// window, the arrows push it (or one of its edges) 10 pt, 1 pt with Control, moving the pointer
// follows live, Return or a click keeps the result and Escape puts the window back. Its event
// tap swallows every key meanwhile, and the ending click with its mouse-up. Main thread.
class WindowAdjuster final : public WindowAdjusterSeam {
public:
    static constexpr uint16_t leftKey = 123, rightKey = 124, downKey = 125, upKey = 126;
    static constexpr uint16_t returnKey = 36, enterKey = 76, escapeKey = 53;

    WindowAdjuster(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~WindowAdjuster() override;
    WindowAdjuster(const WindowAdjuster&) = delete;
    WindowAdjuster& operator=(const WindowAdjuster&) = delete;

    bool isAdjusting() const override { return adjustment_.has_value(); }
    void begin(const platform::AXUIElement& window, Mode mode) override;
    void end(bool commit, bool stopTap) override;
    bool handleEvent(platform::EventType type, const platform::Event& event);

    const std::optional<WindowAdjustment>& adjustment() const { return adjustment_; }
    bool hasTap() const { return tap_ != nullptr; }

private:
    void applyFrame(const platform::AXUIElement& element, Mode mode, const Rect& frame);
    void warpTo(Point point);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::unique_ptr<EventTap> tap_;
    platform::AXUIElement element_;
    std::optional<WindowAdjustment> adjustment_;
    std::optional<Point> lastPointer_;
    bool swallowMouseUp_ = false;
    // The tap's handler holds this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
