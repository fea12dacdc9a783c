/*
 * Runs simulated user input in two stages. `inject` and `post` first update the pointer, buttons
 * and modifiers and choose a target process, then queue the event on the desktop's main loop. On a
 * later turn `dispatch` offers it to taps, hot keys and monitors, and `applicationReceived` turns
 * left-button events into window moves and resizes. Everything that changes sits in one
 * mutex-guarded `State`; lists of callbacks are copied out and the lock is released before they
 * are called, so a callback may use this object again.
 */
#include "platform/sim/SimEvents.h"

#include "platform/KeyCodes.h"

#include <algorithm>

namespace tamsel::sim {

using platform::Event;
using platform::EventType;

namespace {
// Decides which events carry a pointer position that counts: these move the pointer in `noteState`
// and are routed by location. Scrolling is included; types not listed, such as the tap-disabled
// notices, fall to the default.
bool isMouse(EventType t) {
    switch (t) {
        case EventType::leftMouseDown:
        case EventType::leftMouseUp:
        case EventType::rightMouseDown:
        case EventType::rightMouseUp:
        case EventType::mouseMoved:
        case EventType::leftMouseDragged:
        case EventType::rightMouseDragged:
        case EventType::scrollWheel:
        case EventType::otherMouseDown:
        case EventType::otherMouseUp:
        case EventType::otherMouseDragged: return true;
        default: return false;
    }
}

// Modifier changes count as key events here, so the accessibility check on global monitors in
// `dispatch` covers them too.
bool isKey(EventType t) { return t == EventType::keyDown || t == EventType::keyUp || t == EventType::flagsChanged; }

bool matches(platform::EventMask mask, EventType type) { return (mask & platform::eventMaskBit(type)) != 0; }
}  // namespace

// A tap has two switches: `enabled` can go on and off, while `valid` only ever goes from true to
// false. Its own mutex guards both. `State`'s mutex may be held while this one is taken, so no
// method here may take `State`'s mutex, or the two could deadlock.
class SimEvents::Tap final : public platform::EventTap {
public:
    Tap(platform::EventMask mask, platform::EventTapCallback callback) : mask(mask), callback(std::move(callback)) {}
    void setEnabled(bool on) override {
        std::lock_guard lock(mutex);
        // An invalidated tap ignores this, so it cannot be switched on again.
        if (valid) enabled = on;
    }
    bool isEnabled() const override {
        std::lock_guard lock(mutex);
        return valid && enabled;
    }
    void invalidate() override {
        std::lock_guard lock(mutex);
        valid = false;
        enabled = false;
    }
    bool isValid() const override {
        std::lock_guard lock(mutex);
        return valid;
    }

    // Both are const after construction, which lets `dispatch` read the mask and run the callback
    // without holding the tap's mutex.
    const platform::EventMask mask;
    const platform::EventTapCallback callback;

private:
    mutable std::mutex mutex;
    bool enabled = true;
    bool valid = true;
};

// Held by a shared pointer of which `SimEvents` keeps the only lasting strong reference. Queued
// tasks hold weak ones, so an expired pointer tells them that the `SimEvents` is gone and that
// their `this` must not be touched.
struct SimEvents::State {
    mutable std::mutex mutex;
    Point pointer{0, 0};
    // One bit for each button held: left is 1, right is 2, and button n is 1 << n, so left and
    // button 2 together give 5.
    uint32_t buttons = 0;
    uint64_t flags = 0;
    bool tapsRefused = false;
    bool globalMonitorsRefused = false;
    std::vector<std::shared_ptr<Tap>> taps;  // oldest first; kept until invalidated
    std::map<platform::MonitorToken, Monitor> monitors;
    // The last token handed out. It is raised before use, so the first is 1 and 0 stays free to
    // mean refused.
    platform::MonitorToken lastToken = 0;
    bool recording = false;
    // Keyed by the process that the event was aimed at when it arrived.
    std::map<int32_t, std::vector<Event>> received;
    std::vector<Posted> posted;
    std::vector<Point> warps;
    // A title bar held: the window and where it was taken, relative to its origin.
    std::optional<std::pair<uint64_t, Point>> drag;
    // A border held: the window, its frame and the pointer when it was taken, and the edges
    // that follow the pointer.
    struct Resize {
        // The grabbed window's serial, with its frame and the pointer as they were at the press.
        // Drags are measured from these fixed values, not from the last drag, so repeated steps do
        // not add up errors.
        uint64_t serial = 0;
        Rect start;
        Point from;
        bool left = false, right = false, bottom = false;
    };
    std::optional<Resize> resize;
};

// The desktop and accessibility objects are held by reference and must outlive this one. Hot keys
// and the status bar may be null; their steps in routing and delivery are then skipped.
SimEvents::SimEvents(SimDesktop& desktop, SimAccessibility& accessibility, SimHotKeys* hotKeys, SimStatusBar* statusBar)
    : desktop_(desktop),
      accessibility_(accessibility),
      hotKeys_(hotKeys),
      statusBar_(statusBar),
      state_(std::make_shared<State>()) {}

// Releasing `state_` expires the weak pointers in tasks still queued, which then return without
// doing anything.
SimEvents::~SimEvents() = default;

// --- State ---

Point SimEvents::cursorPosition() const {
    std::lock_guard lock(state_->mutex);
    return state_->pointer;
}

// Turns the top-left-origin pointer into bottom-left-origin coordinates by flipping y against the
// first display's height: with a height of 900, y = 100 becomes 800. Without displays the height
// counts as 0, so y is just negated.
Point SimEvents::mouseLocation() const {
    const auto displays = desktop_.displays();
    const double primaryHeight = displays.empty() ? 0 : displays.front().frame.height();
    const Point p = cursorPosition();
    return {p.x, primaryHeight - p.y};
}

uint32_t SimEvents::pressedMouseButtons() const {
    std::lock_guard lock(state_->mutex);
    return state_->buttons;
}

uint64_t SimEvents::modifierFlags() const {
    std::lock_guard lock(state_->mutex);
    return state_->flags;
}

// Moves only the stored pointer: no event is queued and, unlike `setPointer`, the desktop is not
// told. The warp is logged only while recording.
bool SimEvents::warpMouseCursorPosition(Point location) {
    std::lock_guard lock(state_->mutex);
    state_->pointer = location;
    if (state_->recording) state_->warps.push_back(location);
    return true;
}

// Accepts the call and changes nothing; mouse and pointer are not modelled apart.
bool SimEvents::associateMouseAndMouseCursorPosition(bool) { return true; }

void SimEvents::setPointer(Point location) {
    {
        // The inner block releases the lock before the desktop is called, so code that the desktop
        // runs in response can read the pointer.
        std::lock_guard lock(state_->mutex);
        state_->pointer = location;
    }
    desktop_.pointerMoved(location);
}

// --- Taps and monitors ---

std::shared_ptr<platform::EventTap> SimEvents::tapCreate(platform::EventMask mask, platform::EventTapCallback callback) {
    // Null is the answer to a missing trust or an empty callback, and below to a refusal set by
    // `setTapsRefused`. Trust is checked only at creation, not again for each event.
    if (!accessibility_.isProcessTrusted() || !callback) return nullptr;
    std::lock_guard lock(state_->mutex);
    if (state_->tapsRefused) return nullptr;
    auto tap = std::make_shared<Tap>(mask, std::move(callback));
    // Invalidated taps are dropped here and in `dispatch`, not at the moment they are invalidated,
    // so the list may hold dead ones in between.
    std::erase_if(state_->taps, [](const auto& t) { return !t->isValid(); });
    state_->taps.push_back(tap);
    return tap;
}

// Returns 0, which is never a valid token, when refused or given no handler. Since tokens only
// grow, the map's order is also the order in which monitors were added, and `dispatch` calls them
// in that order.
platform::MonitorToken SimEvents::addGlobalMonitor(platform::EventMask mask, std::function<void(const Event&)> handler) {
    std::lock_guard lock(state_->mutex);
    if (state_->globalMonitorsRefused || !handler) return 0;
    Monitor m;
    m.global = true;
    m.mask = mask;
    m.globalHandler = std::move(handler);
    state_->monitors.emplace(++state_->lastToken, std::move(m));
    return state_->lastToken;
}

// Local monitors are not affected by `setGlobalMonitorsRefused`; only an empty handler gives 0.
platform::MonitorToken SimEvents::addLocalMonitor(platform::EventMask mask,
                                                  std::function<std::optional<Event>(const Event&)> handler) {
    std::lock_guard lock(state_->mutex);
    if (!handler) return 0;
    Monitor m;
    m.mask = mask;
    m.localHandler = std::move(handler);
    state_->monitors.emplace(++state_->lastToken, std::move(m));
    return state_->lastToken;
}

// An unknown token, including the 0 of a refused monitor, erases nothing.
void SimEvents::removeMonitor(platform::MonitorToken token) {
    std::lock_guard lock(state_->mutex);
    state_->monitors.erase(token);
}

void SimEvents::setTapsRefused(bool refused) {
    std::lock_guard lock(state_->mutex);
    state_->tapsRefused = refused;
}

void SimEvents::setGlobalMonitorsRefused(bool refused) {
    std::lock_guard lock(state_->mutex);
    state_->globalMonitorsRefused = refused;
}

void SimEvents::disableTaps(EventType reason) {
    // The taps that were enabled at the time of the call. The queued task shares ownership of
    // them, and tells them even if they have been enabled again by then.
    std::vector<std::shared_ptr<Tap>> live;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& t : state_->taps)
            if (t->isEnabled()) live.push_back(t);
    }
    for (const auto& t : live) t->setEnabled(false);
    std::weak_ptr<State> alive = state_;
    desktop_.mainLoop().post([alive, live, reason] {
        if (alive.expired()) return;
        for (const auto& t : live) {
            // A tap invalidated before this turn gets no notice. The notice goes straight to the
            // callback, without regard to the tap's mask.
            if (!t->isValid()) continue;
            Event e;
            e.type = reason;
            t->callback(e);
        }
    });
}

// --- The stream ---

int32_t SimEvents::route(const Event& event) const {
    if (event.targetPID) return event.targetPID;
    if (isMouse(event.type)) {
        // Status items are tested before windows, so one that overlaps a window gets the event.
        if (statusBar_ && desktop_.statusItemAt(event.location)) return desktop_.programPID();
        const auto list = platform::readWindowList(desktop_.windowList(platform::WindowListOption::onScreenOnly));
        // The first entry in list order that contains the point wins. An unreadable list counts as
        // empty, and a point over no window falls through to the frontmost process, as keys do.
        for (const auto& entry : list.value_or(std::vector<platform::WindowListEntry>{}))
            if (entry.bounds.contains(event.location)) return entry.ownerPID;
    }
    return desktop_.frontmostPID();
}

// Applies the event's effect on input state before any tap sees it, so a swallowed event still
// moves the pointer and changes the buttons.
void SimEvents::noteState(const Event& event) {
    if (isMouse(event.type)) desktop_.pointerMoved(event.location);
    std::lock_guard lock(state_->mutex);
    if (isMouse(event.type)) state_->pointer = event.location;
    // The clamp keeps the shift within 32 bits, since a larger shift is undefined: button 3 gives
    // 8, and button 40 shares bit 31.
    const auto bit = [&](int64_t button) { return uint32_t{1} << std::clamp<int64_t>(button, 0, 31); };
    switch (event.type) {
        case EventType::leftMouseDown: state_->buttons |= 1; break;
        case EventType::leftMouseUp: state_->buttons &= ~uint32_t{1}; break;
        case EventType::rightMouseDown: state_->buttons |= 2; break;
        case EventType::rightMouseUp: state_->buttons &= ~uint32_t{2}; break;
        case EventType::otherMouseDown: state_->buttons |= bit(event.buttonNumber); break;
        case EventType::otherMouseUp: state_->buttons &= ~bit(event.buttonNumber); break;
        case EventType::flagsChanged: state_->flags = event.flags; break;
        default: break;
    }
}

void SimEvents::inject(Event event) {
    if (event.timestamp == 0) event.timestamp = desktop_.clock().uptime();
    noteState(event);
    // The target is fixed now rather than at delivery, so a window that moves or an application
    // that comes forward meanwhile does not redirect the event.
    event.targetPID = route(event);
    std::weak_ptr<State> alive = state_;
    desktop_.mainLoop().post([this, alive, event] {
        if (!alive.expired()) dispatch(event, true);
    });
}

void SimEvents::click(Point location, int32_t targetPID, int64_t button) {
    Event down;
    down.location = location;
    down.buttonNumber = button;
    down.clickCount = 1;
    down.targetPID = targetPID;
    // Button 0 is left, 1 is right, and other numbers use the otherMouse types, with
    // `buttonNumber` telling them apart.
    down.type = button == 0 ? EventType::leftMouseDown : button == 1 ? EventType::rightMouseDown : EventType::otherMouseDown;
    Event up = down;
    up.type = button == 0 ? EventType::leftMouseUp : button == 1 ? EventType::rightMouseUp : EventType::otherMouseUp;
    inject(down);
    inject(up);
}

void SimEvents::pressKey(uint16_t keyCode, uint64_t flags, int32_t targetPID) {
    for (const bool down : {true, false}) {
        Event e = Event::keyboard(keyCode, down, flags, platform::KeyCodes::characters(keyCode));
        // A key event carries the current pointer position. Each of the two events is injected in
        // turn, so the release is queued behind the press.
        e.location = cursorPosition();
        e.targetPID = targetPID;
        inject(e);
    }
}

// Runs the delivery stages in order, and any stage that consumes the event ends it there, before
// it is recorded or reaches an application.
void SimEvents::dispatch(Event event, bool throughTaps) {
    if (throughTaps) {
        std::vector<std::shared_ptr<Tap>> taps;
        {
            std::lock_guard lock(state_->mutex);
            std::erase_if(state_->taps, [](const auto& t) { return !t->isValid(); });
            // Copied in reverse, so the newest tap comes first. Running callbacks on a copy lets
            // them create or invalidate taps without disturbing this loop.
            taps.assign(state_->taps.rbegin(), state_->taps.rend());
        }
        for (const auto& t : taps) {
            // Checked right before each call, so a tap that an earlier callback has just disabled
            // is skipped.
            if (!t->isEnabled() || !matches(t->mask, event.type)) continue;
            if (t->callback(event) == platform::TapResult::swallow) return;
        }
    }
    if (hotKeys_ && hotKeys_->deliver(event)) return;
    // Worked out once: a local monitor that returns an event with another target does not change
    // which kind of monitor runs.
    const bool forThisProgram = event.targetPID == desktop_.programPID();
    std::vector<Monitor> monitors;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [token, m] : state_->monitors)
            if (m.global != forThisProgram && matches(m.mask, event.type)) monitors.push_back(m);
    }
    for (const auto& m : monitors) {
        if (forThisProgram) {
            // What a local monitor returns replaces the event for the next monitor, for the record
            // and for the application; an empty result ends delivery.
            auto kept = m.localHandler(event);
            if (!kept) return;
            event = *kept;
        } else if (!isKey(event.type) || accessibility_.isProcessTrusted()) {
            m.globalHandler(event);
        }
    }
    {
        std::lock_guard lock(state_->mutex);
        if (state_->recording) state_->received[event.targetPID].push_back(event);
    }
    applicationReceived(event);
}

void SimEvents::applicationReceived(const Event& event) {
    // Events for this program go only to the status bar; the window handling below serves other
    // applications.
    if (event.targetPID == desktop_.programPID()) {
        if (statusBar_) statusBar_->deliver(event);
        return;
    }
    const Point at = event.location;
    switch (event.type) {
        case EventType::leftMouseDown: {
            for (const SimWindow& w : desktop_.allWindows()) {
                // Windows of other processes are passed over, so an event with an explicit target
                // can reach that application's window even when another covers it.
                if (w.pid != event.targetPID || !desktop_.isOnScreen(w) || !w.frame.contains(at)) continue;
                desktop_.raise(w.serial);
                desktop_.activate(w.pid);
                // For a frame from x = 100 to 500 and a border of 4, x = 103 takes the left edge
                // and x = 496 the right. Near a corner two edges can be held at once.
                State::Resize border{w.serial, w.frame, at, at.x - w.frame.minX() < borderWidth,
                                     w.frame.maxX() - at.x <= borderWidth, w.frame.maxY() - at.y <= borderWidth};
                // Borders are tested before the title bar, so a press at the left end of the title
                // bar resizes instead of moving.
                if (border.left || border.right || border.bottom) {
                    std::lock_guard lock(state_->mutex);
                    state_->resize = border;
                } else if (at.y - w.frame.minY() < titleBarHeight) {
                    std::lock_guard lock(state_->mutex);
                    // Keeps the grab point relative to the window: origin (100, 50) pressed at
                    // (150, 60) gives (50, 10), and a drag to (170, 90) then puts the origin at
                    // (120, 80).
                    state_->drag = std::make_pair(w.serial, Point{at.x - w.frame.minX(), at.y - w.frame.minY()});
                }
                return;
            }
            return;
        }
        case EventType::leftMouseDragged: {
            std::optional<std::pair<uint64_t, Point>> drag;
            std::optional<State::Resize> resize;
            {
                std::lock_guard lock(state_->mutex);
                drag = state_->drag;
                resize = state_->resize;
            }
            if (drag) desktop_.moveWindow(drag->first, {at.x - drag->second.x, at.y - drag->second.y});
            if (resize) {
                const double dx = at.x - resize->from.x, dy = at.y - resize->from.y;
                Rect frame = resize->start;
                // The left edge moves and the width makes up for it, so the right edge stays: x =
                // 100 and width 400 with dx = -10 become 90 and 410, still ending at 500.
                if (resize->left) frame = Rect(frame.minX() + dx, frame.minY(), frame.width() - dx, frame.height());
                if (resize->right) frame.size.width += dx;
                if (resize->bottom) frame.size.height += dy;
                desktop_.resizeWindow(resize->serial, frame.size);
                desktop_.moveWindow(resize->serial, frame.origin);
            }
            return;
        }
        case EventType::leftMouseUp: {
            std::lock_guard lock(state_->mutex);
            state_->drag.reset();
            state_->resize.reset();
            return;
        }
        default: return;
    }
}

void SimEvents::post(platform::EventTapLocation location, const Event& event) {
    Event e = event;
    if (e.timestamp == 0) e.timestamp = desktop_.clock().uptime();
    {
        std::lock_guard lock(state_->mutex);
        // Logged before routing, so the record keeps the caller's own target, and before the Dock
        // check, so an Escape taken by the menu is logged too.
        if (state_->recording) state_->posted.push_back({location, 0, e});
    }
    noteState(e);
    // An open Dock menu takes the Escape key and closes.
    if (e.type == platform::EventType::keyDown && e.keyCode == 53 && desktop_.openDockMenu()) {
        desktop_.escapeDockMenu();
        return;
    }
    e.targetPID = route(e);
    std::weak_ptr<State> alive = state_;
    desktop_.mainLoop().post([this, alive, e] {
        if (!alive.expired()) dispatch(e, true);
    });
}

// Delivers past the whole pipeline: no input state changes, and no taps, hot keys, monitors or
// window handling run. The event is only noted as received.
void SimEvents::postToPid(int32_t pid, const Event& event) {
    Event e = event;
    if (e.timestamp == 0) e.timestamp = desktop_.clock().uptime();
    e.targetPID = pid;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->recording) state_->posted.push_back({std::nullopt, pid, e});
    }
    std::weak_ptr<State> alive = state_;
    desktop_.mainLoop().post([this, alive, e] {
        if (alive.expired()) return;
        std::lock_guard lock(state_->mutex);
        // Recording is checked again at delivery, so switching it off before this turn leaves the
        // event in `posted` but not in `received`.
        if (state_->recording) state_->received[e.targetPID].push_back(e);
    });
}

// --- Records ---

void SimEvents::record(bool on) {
    std::lock_guard lock(state_->mutex);
    state_->recording = on;
}

std::vector<Event> SimEvents::received(int32_t pid) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->received.find(pid);
    return it == state_->received.end() ? std::vector<Event>{} : it->second;
}

std::vector<SimEvents::Posted> SimEvents::posted() const {
    std::lock_guard lock(state_->mutex);
    return state_->posted;
}

std::vector<Point> SimEvents::warps() const {
    std::lock_guard lock(state_->mutex);
    return state_->warps;
}

// Disabled taps count as live; the filter leaves out invalidated ones still waiting to be dropped.
size_t SimEvents::liveTapCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<size_t>(
        std::count_if(state_->taps.begin(), state_->taps.end(), [](const auto& t) { return t->isValid(); }));
}

size_t SimEvents::monitorCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->monitors.size();
}

}  // namespace tamsel::sim
