/*
 * Acts on other applications' windows along two routes. A window with a registry id is moved
 * through the window actions, while one without is written to directly through accessibility.
 * Snapping records a window's earlier frame under its id; moving it to another display carries
 * that frame along, zooming uses it up, and a changed window list drops entries for windows that
 * are gone. Menu commands on a minimized or hidden window first bring it back and run the real
 * work after a delay, so those closures hold copies of what they need.
 */
#include "app/shell/FrontWindowOps.h"

#include <algorithm>
#include <set>

#include "app/shell/Frontmost.h"
#include "app/tracking/AXHelpers.h"
#include "core/ClickPolicy.h"
#include "core/DisplayMove.h"
#include "core/NormalizedRect.h"
#include "core/ScreenGeometry.h"
#include "platform/Beeper.h"
#include "platform/ProcessInfo.h"
#include "platform/RunLoop.h"

namespace tamsel {

using platform::AXAttributeValue;
using platform::AXValue;

FrontWindowOps::FrontWindowOps(const platform::Platform& platform, ShellServices& services, BarSet& bars)
    : platform_(platform), services_(services), bars_(bars) {}

// Each step that fails ends in none: no permission, no frontmost application, no focused window,
// or one without a registry id. The result comes from the registry's record, and accessibility is
// asked only which window has the focus.
std::optional<LiveWindow> FrontWindowOps::frontmostFocusedWindow() {
    if (!services_.permission().isTrusted()) return std::nullopt;
    const auto pid = frontmostPID(*platform_.workspace);
    if (!pid) return std::nullopt;
    platform::Accessibility& ax = *platform_.accessibility;
    const platform::AXUIElement app = ax.createApplication(*pid);
    // Set before the first read, so that an application that does not answer holds up the main
    // thread only briefly.
    ax.setMessagingTimeout(app, messagingTimeout);
    const auto read = ax.copyAttributeValue(app, "AXFocusedWindow");
    const platform::AXUIElement* focused = read.ok() ? read.value.elementValue() : nullptr;
    if (!focused) return std::nullopt;
    // A window the registry does not know yet counts as none.
    const auto id = services_.windows().windowID(*pid, *focused);
    if (!id) return std::nullopt;
    return services_.windows().window(*id);
}

// Without the accessibility permission this toggles the desktop instead of minimizing window by
// window. With it, the ids are gathered first and handed over in a single call, leaving out
// windows already minimized or on another space.
void FrontWindowOps::minimizeAllWindows() {
    if (!services_.permission().isTrusted()) return services_.showDesktop().toggle();
    std::vector<std::string> ids;
    for (const LiveWindow& window : services_.windows().allWindows())
        if (!window.record.minimized && window.onCurrentSpace) ids.push_back(window.record.id);
    services_.actions().minimize(ids);
}

// Picks one action by the item's state: launch when it is not running, activate the application
// when it has no windows, step to the next window when it is already active with several, and
// otherwise activate its primary window.
void FrontWindowOps::activateSlotItem(const TaskbarItem& item) {
    WindowActionsSeam& actions = services_.actions();
    if (!item.isRunning || !item.processID) return actions.launchApp(item.bundleID, item.appPath, false);
    if (item.windows.empty()) return actions.activateApp(*item.processID);
    if (item.windows.size() >= 2 && item.isActive) {
        // The step wraps around: with three windows and the last one focused, (2 + 1) % 3 gives
        // index 0. If none is focused, the loop ends without acting and the primary window is
        // used.
        for (size_t k = 0; k < item.windows.size(); ++k)
            if (item.windows[k].isFocused) {
                actions.activate(item.windows[(k + 1) % item.windows.size()].id);
                return;
            }
    }
    if (const auto primary = ClickPolicy::primaryWindow(item)) actions.activate(primary->id);
}

std::optional<Rect> FrontWindowOps::readFrame(const platform::AXUIElement& element) {
    platform::Accessibility& ax = *platform_.accessibility;
    const auto position = axPoint(ax, element, "AXPosition");
    const auto size = axSize(ax, element, "AXSize");
    // Both halves are needed; a position without a size is treated as unreadable.
    if (!position || !size) return std::nullopt;
    return Rect(*position, *size);
}

std::optional<DisplayArea> FrontWindowOps::displayOf(const Rect& frame) {
    return ScreenGeometry::display(frame, services_.displays().areas());
}

void FrontWindowOps::snap(const std::string& windowID, SnapTarget target) {
    const auto window = services_.windows().window(windowID);
    if (!window) return;
    // The live frame is preferred because the registry's record may lag behind a window that has
    // just moved. The record serves only when the live read fails.
    auto frame = readFrame(window->element);
    if (!frame) frame = window->record.frame;
    if (!frame) return;
    const auto display = displayOf(*frame);
    if (!display) return;
    // try_emplace leaves an existing entry alone. After a snap to the left and then to the right,
    // the stored frame is still the one from before the first snap, and zoomWindow returns there.
    restoreFrames_.try_emplace(windowID, *frame);
    services_.actions().setFrame(windowID, rect(target).frame(bars_.workArea(*display)));
}

void FrontWindowOps::moveWindow(const platform::AXUIElement& element, int32_t pid,
                                const std::optional<std::string>& windowID, const DisplayArea& target) {
    platform::Accessibility& ax = *platform_.accessibility;
    auto refuse = [this] { platform_.beeper->beep(); };
    // Checked before the frame is read, so a full-screen window is refused whatever its frame.
    if (axBool(ax, element, "AXFullScreen") == true) return refuse();
    const auto frame = readFrame(element);
    if (!frame) return refuse();
    const auto source = displayOf(*frame);
    // A move to the display the window is already on is refused as well, before its stored frame
    // could be touched.
    if (!source || source->id == target.id) return refuse();
    const Rect from = bars_.workArea(*source);
    const Rect to = bars_.workArea(target);
    const Rect moved = DisplayMove::frame(*frame, from, to);
    // The stored frame is carried over with the same two work areas as the window. Otherwise a
    // later zoom would send the window back to the display it came from.
    if (windowID) {
        if (auto it = restoreFrames_.find(*windowID); it != restoreFrames_.end())
            it->second = DisplayMove::frame(it->second, from, to);
        services_.actions().setFrame(*windowID, moved);
        return;
    }
    // The last position write puts the origin back if the application shifted the window while
    // resizing. The results are not looked at, so a refused write makes no beep.
    ax.setAttributeValue(element, "AXPosition", AXAttributeValue::value(AXValue::point(moved.origin)));
    ax.setAttributeValue(element, "AXSize", AXAttributeValue::value(AXValue::size(moved.size)));
    ax.setAttributeValue(element, "AXPosition", AXAttributeValue::value(AXValue::point(moved.origin)));
    // This window was moved without the window actions, so the registry is asked to read its
    // process again.
    services_.windows().scheduleRefresh({pid});
}

std::optional<SnapWindow> FrontWindowOps::snapFrontWindow() {
    const auto pid = frontmostPID(*platform_.workspace);
    // This program's own windows are not offered for snapping, so the check comes before any
    // accessibility call.
    if (!pid || *pid == platform_.processInfo->processIdentifier()) return std::nullopt;
    platform::Accessibility& ax = *platform_.accessibility;
    const platform::AXUIElement app = ax.createApplication(*pid);
    ax.setMessagingTimeout(app, messagingTimeout);
    const auto read = ax.copyAttributeValue(app, "AXFocusedWindow");
    const platform::AXUIElement* focused = read.ok() ? read.value.elementValue() : nullptr;
    if (!focused) return std::nullopt;
    // An unknown id does not fail the call: the element alone is enough, and snapCommitted then
    // takes the direct route.
    return SnapWindow{*focused, services_.windows().windowID(*pid, *focused)};
}

void FrontWindowOps::snapCommitted(const platform::AXUIElement& element, const std::optional<std::string>& windowID,
                                   const Rect& frame, const std::optional<Rect>& startFrame) {
    if (windowID) {
        // As in snap, an earlier stored frame wins over startFrame. Without a start frame nothing
        // is stored, and the snap still goes ahead.
        if (startFrame) restoreFrames_.try_emplace(*windowID, *startFrame);
        services_.actions().setFrame(*windowID, frame);
        return;
    }
    platform::Accessibility& ax = *platform_.accessibility;
    ax.setAttributeValue(element, "AXPosition", AXAttributeValue::value(AXValue::point(frame.origin)));
    ax.setAttributeValue(element, "AXSize", AXAttributeValue::value(AXValue::size(frame.size)));
    ax.setAttributeValue(element, "AXPosition", AXAttributeValue::value(AXValue::point(frame.origin)));
}

void FrontWindowOps::windowListChanged() {
    WindowRegistrySeam& windows = services_.windows();
    // Until the registry has loaded, its list may lack windows that exist, and pruning against it
    // would throw away frames still needed.
    if (!windows.hasLoaded() || restoreFrames_.empty()) return;
    std::set<std::string> live;
    windows.forEachWindow([&live](const LiveWindow& window) { live.insert(window.record.id); });
    std::erase_if(restoreFrames_, [&live](const auto& entry) { return !live.contains(entry.first); });
}

std::vector<LiveWindow> FrontWindowOps::arrangeableWindows(const DisplayArea& display) {
    // With one bar or none, a window whose display is unknown is taken as belonging to the display
    // asked for. With two or more bars it is left out, since it could be on another one.
    const bool singleBar = bars_.barControllers().size() <= 1;
    std::vector<LiveWindow> result;
    for (LiveWindow& window : services_.windows().allWindows()) {
        const WindowRecord& r = window.record;
        if (r.minimized || !r.isActionable || !window.onCurrentSpace) continue;
        if (r.displayID ? *r.displayID != display.id : !singleBar) continue;
        // Windows of a hidden application are skipped; when no application instance is found for
        // the process, the window stays in.
        if (const auto app = services_.apps().instance(r.processID); app && app->isHidden()) continue;
        result.push_back(std::move(window));
    }
    // A lower zOrder is nearer the front. The stable sort keeps the registry's order for windows
    // with equal values, so repeated calls on the same list place them alike.
    std::stable_sort(result.begin(), result.end(),
                     [](const LiveWindow& a, const LiveWindow& b) { return a.zOrder < b.zOrder; });
    return result;
}

void FrontWindowOps::arrangeWindows(WindowArrangement arrangement, const DisplayArea& display) {
    const std::vector<LiveWindow> windows = arrangeableWindows(display);
    const int n = static_cast<int>(windows.size());
    const std::vector<Rect> placed = frames(arrangement, n, bars_.workArea(display));
    // The index runs backwards through the front-first list: with three windows, frame 0 goes to
    // windows[2] at the back and frame 2 to windows[0] at the front. Checking both counts stops
    // the loop at the shorter list.
    for (int i = 0; i < static_cast<int>(placed.size()) && i < n; ++i)
        services_.actions().setFrame(windows[static_cast<size_t>(n - 1 - i)].record.id, placed[static_cast<size_t>(i)]);
}

void FrontWindowOps::applyLayout(const LayoutTemplate& layout, const DisplayArea& display) {
    const std::vector<LiveWindow> windows = arrangeableWindows(display);
    const std::vector<Rect> placed = layout.frames(static_cast<int>(windows.size()), bars_.workArea(display));
    // Here the list is used front first, the reverse of arrangeWindows. If there are fewer frames
    // than windows, the windows furthest back stay where they are.
    for (size_t i = 0; i < placed.size() && i < windows.size(); ++i)
        services_.actions().setFrame(windows[i].record.id, placed[i]);
}

// A known window is left to the window actions. For an unknown one the steps are done by hand:
// unhide the application, unminimize the window, raise it, then make its application frontmost.
void FrontWindowOps::bringBackWindow(const MenuTarget& target, std::function<void()> followUp) {
    if (target.windowID) {
        services_.actions().activate(*target.windowID);
    } else {
        platform::Accessibility& ax = *platform_.accessibility;
        if (const auto app = services_.apps().instance(target.pid)) app->unhide();
        ax.setAttributeValue(target.element, "AXMinimized", AXAttributeValue::boolean(false));
        ax.performAction(target.element, "AXRaise");
        const platform::AXUIElement app = ax.createApplication(target.pid);
        ax.setMessagingTimeout(app, messagingTimeout);
        ax.setAttributeValue(app, "AXFrontmost", AXAttributeValue::boolean(true));
    }
    if (!followUp) return;
    // The delay counts from the requests, not from the window's arrival. The follow-up may capture
    // this object, so the weak token is tested first; once the object is destroyed the token has
    // expired and the work is dropped.
    platform_.mainLoop->postAfter(bringBackDelay, [token = std::weak_ptr<int>(alive_), followUp = std::move(followUp)] {
        if (!token.expired()) followUp();
    });
}

// The work may run before this returns or 0.45 s later, so callers must capture the target by
// value and not by reference.
void FrontWindowOps::whenBack(const MenuTarget& target, std::function<void()> work) {
    if (target.minimizedOrHidden) return bringBackWindow(target, std::move(work));
    work();
}

// A minimized or hidden window is only brought back, at whatever size it has. Zooming applies to
// one that is already showing.
void FrontWindowOps::restoreWindow(const MenuTarget& target) {
    if (target.minimizedOrHidden) return bringBackWindow(target);
    zoomWindow(target.element, target.windowID);
}

void FrontWindowOps::zoomWindow(const platform::AXUIElement& element, const std::optional<std::string>& windowID) {
    if (windowID) {
        if (const auto it = restoreFrames_.find(*windowID); it != restoreFrames_.end()) {
            // Copied before the erase, which destroys the entry. With the entry gone, the next
            // zoom presses the application's zoom button and the next snap records a new starting
            // frame.
            const Rect frame = it->second;
            restoreFrames_.erase(it);
            services_.actions().setFrame(*windowID, frame);
            return;
        }
    }
    platform::Accessibility& ax = *platform_.accessibility;
    const auto zoom = ax.copyAttributeValue(element, "AXZoomButton");
    // Also reached by a known window that was never snapped. Without a zoom button nothing
    // happens, and there is no beep.
    if (const platform::AXUIElement* button = zoom.ok() ? zoom.value.elementValue() : nullptr)
        ax.performAction(*button, "AXPress");
}

void FrontWindowOps::moveWindowWithKeyboard(const MenuTarget& target) {
    // The element is copied into the closure because the target may be gone when a delayed start
    // runs.
    whenBack(target, [this, element = target.element] { services_.adjuster().begin(element, WindowAdjustment::Mode::move); });
}

void FrontWindowOps::sizeWindowWithKeyboard(const MenuTarget& target) {
    whenBack(target, [this, element = target.element] { services_.adjuster().begin(element, WindowAdjustment::Mode::size); });
}

// Writes the attribute directly even when the window has an id, then asks for a refresh so that
// the registry learns of the change.
void FrontWindowOps::minimizeWindow(const MenuTarget& target) {
    platform_.accessibility->setAttributeValue(target.element, "AXMinimized", AXAttributeValue::boolean(true));
    services_.windows().scheduleRefresh({target.pid});
}

void FrontWindowOps::maximizeWindow(const MenuTarget& target) {
    // Going through snap stores the earlier frame for zoomWindow. The direct route below has no id
    // to store one under, so such a window can only be zoomed by its own button.
    if (target.windowID) return snap(*target.windowID, SnapTarget::maximize);
    const auto frame = readFrame(target.element);
    if (!frame) return;
    const auto display = displayOf(*frame);
    if (!display) return;
    const Rect area = bars_.workArea(*display);
    platform::Accessibility& ax = *platform_.accessibility;
    // Position again after the size: an application may move a window that grew past the screen.
    ax.setAttributeValue(target.element, "AXPosition", AXAttributeValue::value(AXValue::point(area.origin)));
    ax.setAttributeValue(target.element, "AXSize", AXAttributeValue::value(AXValue::size(area.size)));
    ax.setAttributeValue(target.element, "AXPosition", AXAttributeValue::value(AXValue::point(area.origin)));
}

void FrontWindowOps::maximizeFromMenu(const MenuTarget& target) {
    // The whole target is copied, since maximizeWindow needs the element and the id after the
    // delay.
    whenBack(target, [this, target] { maximizeWindow(target); });
}

void FrontWindowOps::moveWindowFromMenu(const MenuTarget& target, const DisplayArea& display) {
    whenBack(target, [this, target, display] { moveWindow(target.element, target.pid, target.windowID, display); });
}

// Presses the window's own close button, so the application can still ask about unsaved changes.
void FrontWindowOps::closeWindow(const MenuTarget& target) {
    platform::Accessibility& ax = *platform_.accessibility;
    const auto close = ax.copyAttributeValue(target.element, "AXCloseButton");
    const platform::AXUIElement* button = close.ok() ? close.value.elementValue() : nullptr;
    // Success means the press was accepted, not that the window has closed; the refresh finds out
    // what is left.
    if (button && ax.performAction(*button, "AXPress") == platform::AXError::success) {
        services_.windows().scheduleRefresh({target.pid});
        return;
    }
    platform_.beeper->beep();
}

}  // namespace tamsel
