#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Events.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimStatusBar.h"

namespace tamsel::sim {

// The pointer, the keyboard and the event stream of the simulated Mac. A test plays the user
// with `inject` (or `click`, `pressKey`): the pointer, buttons and modifier state change at
// once; the event then goes, on a later turn of the main run loop and in the order the events
// happened, through the live taps (newest first; a tap may swallow it), then to this program's
// local monitors when it is aimed at this program (a monitor may swallow it) or to the global
// monitors when it is aimed at another application, and finally to its application, which
// records it. An event without a target goes to the frontmost application (keys) or to the
// owner of the front window under the pointer (mouse).
//
// A key-down of a registered hot key goes, after the taps, to the hot-key handlers instead.
// An application that receives a left press raises the window under the pointer and comes to
// the front; a press in that window's title bar starts a move that its drags follow, a press
// on its left, right or bottom border a resize of that edge. A press on one of this program's
// status items goes to this program and opens the item's menu. A swallowed event therefore has
// no effect.
// A tap stays live until it is invalidated, whoever still holds it, as the system keeps a
// tap's port: `liveTapCount` shows one that its owner dropped without invalidating.
//
// Taps need this program to be trusted for accessibility; global monitors see key events only
// while it is.
class SimEvents final : public platform::Events {
public:
    // The strip at the top of a window that moves it.
    static constexpr double titleBarHeight = 28;
    // The strip inside a window's left, right and bottom edges that resizes it.
    static constexpr double borderWidth = 4;

    SimEvents(SimDesktop& desktop, SimAccessibility& accessibility, SimHotKeys* hotKeys = nullptr,
              SimStatusBar* statusBar = nullptr);
    ~SimEvents() override;
    SimEvents(const SimEvents&) = delete;
    SimEvents& operator=(const SimEvents&) = delete;

    Point mouseLocation() const override;
    Point cursorPosition() const override;
    uint32_t pressedMouseButtons() const override;
    uint64_t modifierFlags() const override;
    bool warpMouseCursorPosition(Point location) override;
    bool associateMouseAndMouseCursorPosition(bool connected) override;
    std::shared_ptr<platform::EventTap> tapCreate(platform::EventMask mask, platform::EventTapCallback callback) override;
    platform::MonitorToken addGlobalMonitor(platform::EventMask mask,
                                            std::function<void(const platform::Event&)> handler) override;
    platform::MonitorToken addLocalMonitor(platform::EventMask mask,
                                           std::function<std::optional<platform::Event>(const platform::Event&)> handler) override;
    void removeMonitor(platform::MonitorToken token) override;
    void post(platform::EventTapLocation location, const platform::Event& event) override;
    void postToPid(int32_t pid, const platform::Event& event) override;

    // --- The user ---
    void inject(platform::Event event);
    // A press and release of a mouse button at `location` (top-left-origin global).
    void click(Point location, int32_t targetPID = 0, int64_t button = 0);
    // A key press and release with the modifiers held; a letter or digit key types its
    // character of the US layout.
    void pressKey(uint16_t keyCode, uint64_t flags = 0, int32_t targetPID = 0);
    // Sets the pointer without an event.
    void setPointer(Point location);

    // --- Knobs ---
    void setTapsRefused(bool refused);
    void setGlobalMonitorsRefused(bool refused);
    // The system switches every enabled tap off and tells it (`tapDisabledByTimeout` or
    // `tapDisabledByUserInput`) on a later turn.
    void disableTaps(platform::EventType reason);

    // --- Records, kept while recording (a test asks) ---
    void record(bool on = true);
    // What an application finally received, in order.
    std::vector<platform::Event> received(int32_t pid) const;
    struct Posted {
        std::optional<platform::EventTapLocation> location;  // none: posted to `pid`
        int32_t pid = 0;
        platform::Event event;
    };
    std::vector<Posted> posted() const;
    std::vector<Point> warps() const;
    size_t liveTapCount() const;
    size_t monitorCount() const;

    class Tap;

private:
    struct Monitor {
        bool global = false;
        platform::EventMask mask = 0;
        std::function<void(const platform::Event&)> globalHandler;
        std::function<std::optional<platform::Event>(const platform::Event&)> localHandler;
    };
    int32_t route(const platform::Event& event) const;
    void noteState(const platform::Event& event);
    void dispatch(platform::Event event, bool throughTaps);
    // What the application the event reached does with it.
    void applicationReceived(const platform::Event& event);

    struct State;
    SimDesktop& desktop_;
    SimAccessibility& accessibility_;
    SimHotKeys* hotKeys_;
    SimStatusBar* statusBar_;
    std::shared_ptr<State> state_;
};

}  // namespace tamsel::sim
