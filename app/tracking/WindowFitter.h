#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/TaskbarZone.h"
#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Keeps other applications' standard windows out from under the taskbar: some time after a
// window appeared, moved or was resized, a window that reaches into a bar's band on its display
// is shortened or moved to end at the band. A window that keeps its frame anyway is remembered
// with that frame and left alone until its frame changes. Driven by the coordinator, which
// supplies the bars, switches it on and off and schedules the windows. Main thread.
class WindowFitter {
public:
    static constexpr double messagingTimeout = 0.4;
    // While a mouse button is down the fit waits in steps of this.
    static constexpr double mouseDownRetry = 0.4;
    static constexpr double minimumSize = 200;
    static constexpr double tolerance = 3;
    // Frames within this of each other in every value count as the same.
    static constexpr double nearlyEqualSlack = 2.0;

    WindowFitter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~WindowFitter();
    WindowFitter(const WindowFitter&) = delete;
    WindowFitter& operator=(const WindowFitter&) = delete;

    // Fits are carried out only while set.
    bool isEnabled = false;
    // The bars shown now.
    std::function<std::vector<TaskbarZone>()> zones = [] { return std::vector<TaskbarZone>{}; };

    // Fits the window `delay` seconds from now, replacing a fit of it still waiting.
    void schedule(const std::string& windowID, const platform::AXUIElement& element, double delay);
    // Cancels every waiting fit and forgets every refusal.
    void reset();

    // Windows that did not take their fitted frame, with the frame they kept.
    const std::map<std::string, Rect>& refused() const { return refused_; }
    size_t pendingCount() const { return pending_.size(); }

    static bool framesNearlyEqual(const Rect& a, const Rect& b);

private:
    void fit(const std::string& windowID, const platform::AXUIElement& element);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::map<std::string, std::shared_ptr<platform::WorkItem>> pending_;
    std::map<std::string, Rect> refused_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
