/*
 * Decides which windows are handed to the fitter and with what delay; the fitter itself holds the
 * on state and the waiting fits.
 */
#include "app/shell/WindowFitting.h"

#include "app/tracking/AXHelpers.h"

namespace tamsel {

WindowFitting::WindowFitting(WindowFitterSeam& fitter, WindowRegistrySeam& windows) : fitter_(fitter), windows_(windows) {}

void WindowFitting::setOn(bool on) {
    // Repeating the current state must not reach the reset, which would drop fits still waiting.
    if (on == fitter_.isEnabled()) return;
    fitter_.reset();
    fitter_.setEnabled(on);
    if (on) scheduleVisibleWindows();
}

void WindowFitting::refitAll() {
    if (!fitter_.isEnabled()) return;
    fitter_.reset();
    scheduleVisibleWindows();
}

void WindowFitting::scheduleFit(int32_t pid, const platform::AXUIElement& element) {
    if (fitter_.isEnabled()) fitter_.schedule(windowKey(pid, element), element, fitAfterGeometryEvent);
}

void WindowFitting::scheduleVisibleWindows() {
    // Minimized windows and those on other spaces are passed over.
    for (const LiveWindow& window : windows_.allWindows())
        if (!window.record.minimized && window.onCurrentSpace) fitter_.schedule(window.record.id, window.element, fitDelay);
}

}  // namespace tamsel
