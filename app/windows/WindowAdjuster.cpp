/*
 * Drives a keyboard or pointer adjustment of another application's window through an event tap.
 * Beginning reads the window's frame, installs the tap and warps the pointer onto the window; each
 * arrow or pointer move then updates the adjustment and writes its frame back through
 * accessibility. Ending clears the state and reports the window. An ending click is the special
 * case: the tap outlives the adjustment until the mouse button is released.
 */
#include "app/windows/WindowAdjuster.h"

#include "app/tracking/AXHelpers.h"
#include "platform/Beeper.h"

namespace tamsel {

using platform::AXAttributeValue;
using platform::AXValue;
using platform::Event;
using platform::EventType;

WindowAdjuster::WindowAdjuster(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

WindowAdjuster::~WindowAdjuster() { tap_.reset(); }

void WindowAdjuster::begin(const platform::AXUIElement& window, Mode mode) {
    // A running adjustment is kept and reported before the new one starts. The separate reset
    // below is needed because ending does nothing without an adjustment, while a tap may still be
    // waiting for a mouse-up.
    end(true, true);
    tap_.reset();
    platform::Accessibility& ax = *platform_.accessibility;
    const auto position = axPoint(ax, window, "AXPosition");
    const auto size = axSize(ax, window, "AXSize");
    if (!position || !size) return platform_.beeper->beep();
    std::weak_ptr<int> token = alive_;
    tap_ = EventTap::create(*platform_.events,
                            {EventType::keyDown, EventType::keyUp, EventType::mouseMoved, EventType::leftMouseDragged,
                             EventType::leftMouseDown, EventType::leftMouseUp, EventType::rightMouseDown,
                             EventType::rightMouseUp},
                            [this, token](EventType type, const Event& event) {
                                return !token.expired() && handleEvent(type, event);
                            });
    if (!tap_) {
        diagnostics_.warning("window adjust: event tap refused");
        return platform_.beeper->beep();
    }
    // Stored only once the frame was read and the tap exists, so a failed start leaves no
    // adjustment behind.
    element_ = window;
    adjustment_ = WindowAdjustment(mode, Rect(*position, *size));
    warpTo(adjustment_->pointerAnchor());
}

void WindowAdjuster::warpTo(Point point) {
    platform_.events->warpMouseCursorPosition(point);
    // Without this the system holds back mouse movement for a moment after a warp.
    platform_.events->associateMouseAndMouseCursorPosition(true);
    // The next movement is measured from the warp's target, so the jump itself does not push the
    // window.
    lastPointer_ = point;
}

bool WindowAdjuster::handleEvent(EventType type, const Event& event) {
    if (type == EventType::leftMouseUp || type == EventType::rightMouseUp) {
        // Only a release whose press was swallowed is taken; others belong to the application
        // below.
        if (!swallowMouseUp_) return false;
        swallowMouseUp_ = false;
        // The click that ended the adjustment is over: nothing is left to watch.
        if (!adjustment_) tap_.reset();
        return true;
    }
    if (!adjustment_) return false;
    switch (type) {
        case EventType::leftMouseDown:
        case EventType::rightMouseDown:
            swallowMouseUp_ = true;
            // The tap stays, since the release is still to come and would otherwise reach the
            // application without its press.
            end(true, false);
            return true;
        case EventType::mouseMoved:
        case EventType::leftMouseDragged:
            // Works on differences: from (400, 300) to (412, 295) the adjustment gets 12 and -5.
            // Without a previous point the first move only records one. The event passes on, so
            // the pointer keeps moving.
            if (lastPointer_) {
                adjustment_->pointerMoved(event.location.x - lastPointer_->x, event.location.y - lastPointer_->y);
                applyFrame(element_, adjustment_->mode, adjustment_->frame);
            }
            lastPointer_ = event.location;
            return false;
        case EventType::keyUp: return true;
        case EventType::keyDown: break;
        default: return false;
    }
    std::optional<ArrowKey> arrow;
    switch (event.keyCode) {
        case leftKey: arrow = ArrowKey::left; break;
        case rightKey: arrow = ArrowKey::right; break;
        case downKey: arrow = ArrowKey::down; break;
        case upKey: arrow = ArrowKey::up; break;
        case returnKey:
        case enterKey: end(true, true); return true;
        case escapeKey: end(false, true); return true;
        // Keys without a meaning here are swallowed too, so nothing is typed into the application
        // meanwhile.
        default: return true;
    }
    const bool stepped = adjustment_->step(*arrow, (event.flags & platform::EventFlag::control) != 0);
    applyFrame(element_, adjustment_->mode, adjustment_->frame);
    // The pointer follows the window or edge, which also restarts the movement differences from
    // the new anchor.
    if (stepped) warpTo(adjustment_->pointerAnchor());
    return true;
}

void WindowAdjuster::applyFrame(const platform::AXUIElement& element, Mode mode, const Rect& frame) {
    platform::Accessibility& ax = *platform_.accessibility;
    ax.setAttributeValue(element, "AXPosition", AXAttributeValue::value(AXValue::point(frame.origin)));
    if (mode == Mode::size) ax.setAttributeValue(element, "AXSize", AXAttributeValue::value(AXValue::size(frame.size)));
}

void WindowAdjuster::end(bool commit, bool stopTap) {
    if (element_.isNull() || !adjustment_) return;
    // This can run inside the tap's own callback, which works on its own copy of the handler and
    // so outlasts the tap.
    if (stopTap) tap_.reset();
    // Escape puts back both position and size, also after a move.
    if (!commit) applyFrame(element_, Mode::size, adjustment_->original);
    // The state is cleared before the callback, which therefore sees no adjustment running and
    // gets the window from this copy.
    const platform::AXUIElement element = element_;
    adjustment_.reset();
    element_ = {};
    lastPointer_.reset();
    if (onEnd) onEnd(element);
}

}  // namespace tamsel
