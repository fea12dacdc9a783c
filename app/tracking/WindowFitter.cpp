/*
 * Moves or shrinks windows that reach under a taskbar, one delayed fit per window id. A fit passes
 * through a series of early exits, then picks the window's display, computes the fitted frame,
 * writes it and reads it back. pending_ holds the waiting fits and refused_ the frames that
 * windows insisted on, which keeps the fitter from fighting an application over and over.
 */
#include "app/tracking/WindowFitter.h"

#include "app/tracking/AXHelpers.h"
#include "core/ScreenGeometry.h"
#include "core/TaskbarClearance.h"
#include "platform/Events.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

using platform::AXAttributeValue;
using platform::AXValue;

}  // namespace

WindowFitter::WindowFitter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

WindowFitter::~WindowFitter() {
    for (auto& [id, item] : pending_) item->cancel();
}

bool WindowFitter::framesNearlyEqual(const Rect& a, const Rect& b) {
    return a.nearlyEqual(b, nearlyEqualSlack);
}

void WindowFitter::schedule(const std::string& windowID, const platform::AXUIElement& element, double delay) {
    // Without the cancel, the replaced item would still run, as the run loop was handed it too.
    if (const auto it = pending_.find(windowID); it != pending_.end()) it->second->cancel();
    std::weak_ptr<int> alive = alive_;
    auto item = std::make_shared<platform::WorkItem>([this, alive, windowID, element] {
        if (!alive.expired()) fit(windowID, element);
    });
    pending_[windowID] = item;
    platform_.mainLoop->submitAfter(delay, item);
}

void WindowFitter::reset() {
    for (auto& [id, item] : pending_) item->cancel();
    pending_.clear();
    refused_.clear();
}

void WindowFitter::fit(const std::string& windowID, const platform::AXUIElement& element) {
    // Removed first, so that the retry below can enter a new item under the same id.
    pending_.erase(windowID);
    if (!isEnabled) return;
    // Never while the user drags or resizes the window.
    if (platform_.events->pressedMouseButtons() != 0) {
        schedule(windowID, element, mouseDownRetry);
        return;
    }
    auto& ax = *platform_.accessibility;
    ax.setMessagingTimeout(element, messagingTimeout);
    if (axString(ax, element, "AXSubrole") != "AXStandardWindow") return;
    if (axBool(ax, element, "AXFullScreen").value_or(false)) return;
    if (axBool(ax, element, "AXMinimized").value_or(false)) return;
    const auto window = axFrame(ax, element);
    if (!window) return;

    if (const auto it = refused_.find(windowID); it != refused_.end()) {
        // Still at the frame it insisted on, so another attempt is pointless; any larger change
        // earns the window a new one.
        if (framesNearlyEqual(*window, it->second)) return;
        refused_.erase(it);
    }

    const auto bars = zones();
    if (bars.empty()) return;
    std::vector<DisplayArea> displays;
    displays.reserve(bars.size());
    for (const auto& zone : bars) displays.push_back(zone.display);
    const auto chosen = ScreenGeometry::display(*window, displays);
    if (!chosen) return;
    const TaskbarZone* zone = nullptr;
    for (const auto& z : bars) {
        // Only displays with a bar were offered, so the chosen one leads back to its zone by id.
        if (z.display.id == chosen->id) {
            zone = &z;
            break;
        }
    }
    if (!zone) return;
    const auto& display = zone->display;

    // A window that covers the display from its very top is a full-screen window of its own
    // making and is left alone; with the menu bar hiding itself, windows start there anyway.
    const auto hideMenuBar = platform_.defaults->domain(platform::DefaultsDomain::global).boolValue("_HIHideMenuBar");
    // On a display 1080 high starting at 0, a window whose top is at 1 or less and whose height is
    // at least 1078 is skipped. An unset preference counts as a visible menu bar.
    if (hideMenuBar.value != std::optional<bool>(true) && window->minY() <= display.frame.minY() + 1 &&
        window->height() >= display.frame.height() - 2)
        return;

    const auto fitted = TaskbarClearance::fittedFrame(*window, display.visibleFrame, display.frame, zone->edge,
                                                      zone->barHeight, minimumSize, tolerance);
    if (!fitted) return;
    // Only the part that differs is written, so a window that is merely shortened is not moved.
    if (fitted->origin != window->origin)
        ax.setAttributeValue(element, axPositionAttribute, AXAttributeValue::value(AXValue::point(fitted->origin)));
    if (fitted->size != window->size)
        ax.setAttributeValue(element, axSizeAttribute, AXAttributeValue::value(AXValue::size(fitted->size)));

    const auto kept = axFrame(ax, element);
    // The writes' own results are not consulted; the frame read back decides. If it cannot be
    // read, no refusal is noted.
    if (kept && !framesNearlyEqual(*kept, *fitted)) {
        refused_[windowID] = *kept;
        diagnostics_.info("window kept its size under the taskbar");
    }
}

}  // namespace tamsel
