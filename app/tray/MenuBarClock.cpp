/*
 * Reaches the clock through accessibility, from the Control Center process to its extras menu bar
 * and on to the child with the clock's identifier, and presses it. A step that yields nothing ends
 * the search with false.
 */
#include "app/tray/MenuBarClock.h"

#include "app/tracking/AXHelpers.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

constexpr const char* controlCenterBundleID = "com.apple.controlcenter";
constexpr const char* menuBarClockIdentifier = "com.apple.menuextra.clock";
// A hung Control Center must not hold the main thread for the system's 6 s.
constexpr double menuBarClockTimeout = 0.4;

}  // namespace

bool pressMenuBarClock(const platform::Platform& platform) {
    platform::Accessibility& ax = *platform.accessibility;
    if (!ax.isProcessTrusted()) return false;
    const platform::AXUIElement element =
        axApplication(ax, *platform.workspace, controlCenterBundleID, menuBarClockTimeout);
    if (!element) return false;
    const auto bar = ax.copyAttributeValue(element, "AXExtrasMenuBar");
    const platform::AXUIElement* barElement = bar.ok() ? bar.value.elementValue() : nullptr;
    if (!barElement) return false;
    // The first child with the identifier decides the answer: when its press is refused, the rest
    // are not tried.
    for (const platform::AXUIElement& item : axElements(ax, *barElement, "AXChildren").first)
        if (axString(ax, item, "AXIdentifier") == menuBarClockIdentifier)
            return ax.performAction(item, "AXPress") == platform::AXError::success;
    return false;
}

}  // namespace tamsel
