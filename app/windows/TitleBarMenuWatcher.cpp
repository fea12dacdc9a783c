/*
 * Runs an event tap for right clicks and decides, while the system waits, whether a press lies in
 * the title strip of another application's standard window. Cheap checks on the window server's
 * list come first, and only a promising press costs accessibility calls to the other process. A
 * hit swallows the press, arms a flag that swallows the matching release, and posts the menu
 * request to the main loop. The tap follows the enabled setting through start.
 */
#include "app/windows/TitleBarMenuWatcher.h"

#include <utility>

#include "app/tracking/AXHelpers.h"
#include "core/WindowMenuGeometry.h"
#include "platform/ProcessInfo.h"
#include "platform/RunLoop.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel {

using platform::AXUIElement;
using platform::EventType;

TitleBarMenuWatcher::TitleBarMenuWatcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

// The tap goes before the members its handler uses are destroyed.
TitleBarMenuWatcher::~TitleBarMenuWatcher() { tap_.reset(); }

void TitleBarMenuWatcher::start(bool wasEnabled) {
    // Expects the new setting to be in place already and the old one as the argument; when both
    // are equal the current tap, or its absence, stays as it is.
    if (isEnabled == wasEnabled) return;
    tap_.reset();
    if (!isEnabled) return;
    std::weak_ptr<int> token = alive_;
    tap_ = EventTap::create(*platform_.events, {EventType::rightMouseDown, EventType::rightMouseUp},
                            [this, token](EventType type, const platform::Event& event) {
                                return !token.expired() && handle(type, event);
                            });
    if (!tap_) diagnostics_.warning("window menu: event tap refused");
}

bool TitleBarMenuWatcher::handle(EventType type, const platform::Event& event) {
    // Reads and clears the flag in one step, so one swallowed press takes exactly one release with
    // it, and a release whose press passed through also passes.
    if (type == EventType::rightMouseUp) return std::exchange(swallowRightUp_, false);
    if (type != EventType::rightMouseDown) return false;
    // A swallowed press whose release never came must not cost the next click its release.
    swallowRightUp_ = false;
    if ((isBusy && isBusy()) || (event.flags & modifierFlags) != 0) return false;
    const auto hit = windowUnderPointer(event.location);
    if (!hit) return false;
    swallowRightUp_ = true;
    // Window and point are copied because the event is gone by the time this runs, and the token
    // is checked again since the watcher may have been destroyed in between.
    platform_.mainLoop->post([this, token = std::weak_ptr<int>(alive_), window = *hit, point = event.location] {
        if (!token.expired() && onMenu) onMenu(window.element, window.pid, point);
    });
    return true;
}

std::optional<MenuWindow> TitleBarMenuWatcher::windowUnderPointer(Point point) {
    const auto list = platform::onScreenWindowList(*platform_.windowServer);
    if (!list) return std::nullopt;
    const platform::WindowListEntry* hit = nullptr;
    // Stops at the first visible window holding the point, even one rejected below, so a panel
    // lying over a title bar is not clicked through. An entry without an alpha counts as opaque.
    for (const platform::WindowListEntry& entry : *list)
        if (entry.bounds.contains(point) && entry.alpha.value_or(1) > 0) {
            hit = &entry;
            break;
        }
    if (!hit || hit->layer != 0 || hit->ownerPID == platform_.processInfo->processIdentifier()) return std::nullopt;
    // With the window's top at 100, a press at 159 goes on and one at 160 stops here, before any
    // call into the other application.
    if (!(point.y < hit->bounds.minY() + topBand)) return std::nullopt;

    const auto app = platform_.workspace->runningApplication(hit->ownerPID);
    if (!app || app->activationPolicy() != platform::ActivationPolicy::regular) return std::nullopt;
    if (excludedApps && excludedApps().contains(app->bundleIdentifier().value_or(""))) return std::nullopt;

    platform::Accessibility& ax = *platform_.accessibility;
    const AXUIElement appElement = ax.createApplication(hit->ownerPID);
    // The tap callback is waiting on these calls, so an application that does not answer must not
    // hold up input for long.
    ax.setMessagingTimeout(appElement, messagingTimeout);
    const auto found = ax.copyElementAtPosition(appElement, static_cast<float>(point.x), static_cast<float>(point.y));
    if (!found.ok() || found.value.isNull()) return std::nullopt;

    AXUIElement window;
    const auto role = axString(ax, found.value, "AXRole");
    if (role == "AXWindow") {
        window = found.value;
    } else if (role == "AXStaticText") {
        // Only a text that sits directly in the window, as its title does.
        const auto owner = ax.copyAttributeValue(found.value, "AXWindow");
        // A text deeper in the content has some other element as its parent, so comparing parent
        // and window rejects it.
        const auto parent = ax.copyAttributeValue(found.value, "AXParent");
        const AXUIElement* ownerElement = owner.ok() ? owner.value.elementValue() : nullptr;
        const AXUIElement* parentElement = parent.ok() ? parent.value.elementValue() : nullptr;
        if (!ownerElement || !parentElement || !(*ownerElement == *parentElement)) return std::nullopt;
        window = *ownerElement;
    } else {
        return std::nullopt;
    }

    if (axString(ax, window, "AXSubrole") != "AXStandardWindow") return std::nullopt;
    if (axBool(ax, window, "AXFullScreen") == true) return std::nullopt;
    const auto position = axPoint(ax, window, "AXPosition");
    const auto size = axSize(ax, window, "AXSize");
    if (!position || !size) return std::nullopt;
    const Rect frame(*position, *size);

    // Stays empty when the window has no close button or its frame can't be read; the strip height
    // is then worked out without it. A button at y 108 with height 14 gives a center of 115.
    std::optional<double> closeCenter;
    const auto close = ax.copyAttributeValue(window, "AXCloseButton");
    if (const AXUIElement* button = close.ok() ? close.value.elementValue() : nullptr) {
        const auto buttonPosition = axPoint(ax, *button, "AXPosition");
        const auto buttonSize = axSize(ax, *button, "AXSize");
        if (buttonPosition && buttonSize) closeCenter = buttonPosition->y + buttonSize->height / 2;
    }
    const double strip = WindowMenuGeometry::titleStripHeight(closeCenter, frame.minY());
    if (!WindowMenuGeometry::titleStripContains(point, frame, strip)) return std::nullopt;
    return MenuWindow{window, hit->ownerPID};
}

}  // namespace tamsel
