#pragma once

#include <cstdint>

#include "app/shell/TrackingSeam.h"

namespace tamsel {

// When windows are fitted clear of the bars: every visible window shortly after fitting is
// switched on or the bars were rebuilt, and a window soon after it moved or was resized, while
// fitting is on. Main thread.
class WindowFitting {
public:
    static constexpr double fitDelay = 0.2;
    static constexpr double fitAfterGeometryEvent = 0.6;

    WindowFitting(WindowFitterSeam& fitter, WindowRegistrySeam& windows);

    bool isOn() const { return fitter_.isEnabled(); }
    // Switching forgets what waits; switching on fits every visible window after 0.2 s.
    void setOn(bool on);
    // Fits every visible window again after 0.2 s, while on.
    void refitAll();
    // A window of the process moved or was resized: fitted 0.6 s later, while on.
    void scheduleFit(int32_t pid, const platform::AXUIElement& element);
    // Forgets what waits and every refusal.
    void reset() { fitter_.reset(); }

private:
    void scheduleVisibleWindows();

    WindowFitterSeam& fitter_;
    WindowRegistrySeam& windows_;
};

}  // namespace tamsel
