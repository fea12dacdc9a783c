#pragma once

#include "platform/Events.h"
#include "platform/sim/SimEvents.h"

namespace tamsel::test {

// The left button played as the user: a press, drags and a release at top-left-origin points.
inline void mouse(sim::SimEvents& events, platform::EventType type, Point at) {
    platform::Event event;
    event.type = type;
    event.location = at;
    event.clickCount = type == platform::EventType::leftMouseDragged ? 0 : 1;
    events.inject(event);
}
inline void press(sim::SimEvents& events, Point at) { mouse(events, platform::EventType::leftMouseDown, at); }
inline void dragTo(sim::SimEvents& events, Point at) { mouse(events, platform::EventType::leftMouseDragged, at); }
inline void release(sim::SimEvents& events, Point at) { mouse(events, platform::EventType::leftMouseUp, at); }

}  // namespace tamsel::test
