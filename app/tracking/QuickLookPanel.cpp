/*
 * Finds the Quick Look panel in one front-to-back read of the window list and turns it into a
 * taskbar entry. The search first settles on the front window, meaning the first entry that is
 * visible, large enough and owned by another process. That window is the panel if a known host
 * owns it, or if it floats and accessibility confirms it. Otherwise only entries of the known
 * hosts behind it are tried. Nothing is kept between calls except what the caller's reader holds.
 */
#include "app/tracking/QuickLookPanel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>
#include <iterator>

#include "app/tracking/AXHelpers.h"
#include "platform/Accessibility.h"
#include "platform/ProcessInfo.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using platform::WindowListEntry;

// Both ends are included: a window at layer 0 or 999 counts, one at -1 or 1000 does not.
bool layerCounts(const WindowListEntry& entry) { return entry.layer >= 0 && entry.layer <= 999; }

bool largeEnough(const WindowListEntry& entry) { return entry.bounds.width() >= 100 && entry.bounds.height() >= 100; }

// An empty name becomes none, so that taskbarItem falls back to the application name instead of
// showing a blank button.
std::optional<std::string> listTitle(const WindowListEntry& entry) {
    if (entry.name && entry.name->empty()) return std::nullopt;
    return entry.name;
}

// Both hostsPanel and ownerNames draw on this array, so a new host needs adding only here.
constexpr std::array<std::string_view, 2> panelOwners{"QuickLookUIService", "qlmanage"};

// Asked of every entry behind the front window: the names are compared, not looked up.
bool hostsPanel(const WindowListEntry& entry) {
    return entry.ownerName &&
           std::find(panelOwners.begin(), panelOwners.end(), std::string_view(*entry.ownerName)) != panelOwners.end();
}

int64_t listedNumber(const WindowListEntry& entry) { return entry.number.value_or(platform::nullWindowID); }

}  // namespace

const std::set<std::string>& QuickLookPanel::ownerNames() {
    static const std::set<std::string> names(panelOwners.begin(), panelOwners.end());
    return names;
}

std::optional<QuickLookPanel> QuickLookPanel::current(const platform::Platform& platform) {
    platform::WindowListReader reader;
    return current(platform, reader);
}

std::optional<QuickLookPanel> QuickLookPanel::current(const platform::Platform& platform,
                                                      platform::WindowListReader& reader) {
    const auto* list = reader.read(*platform.windowServer);
    if (!list) return std::nullopt;

    const int32_t ownPID = platform.processInfo->processIdentifier();
    const auto front = std::find_if(list->begin(), list->end(), [&](const WindowListEntry& entry) {
        // An entry without an alpha value or an owner name is passed over, as is one that is
        // practically transparent.
        return layerCounts(entry) && entry.alpha && *entry.alpha > 0.01 && largeEnough(entry) && entry.ownerName &&
               entry.ownerPID != ownPID;
    });
    if (front == list->end()) return std::nullopt;

    // An ordinary application's own panel floats at layer 3 and is told apart from its other
    // floating windows by accessibility.
    if (front->layer == platform::WindowLevel::floating && !hostsPanel(*front) &&
        accessibilityConfirms(*platform.accessibility, front->ownerPID, front->bounds.width(), front->bounds.height()))
        return QuickLookPanel{front->ownerPID, std::nullopt, true, listedNumber(*front)};
    // A floating window that accessibility does not confirm also gets here, fails this test and
    // leaves the search to the entries behind it.
    if (hostsPanel(*front)) return QuickLookPanel{front->ownerPID, listTitle(*front), true, listedNumber(*front)};

    // Behind the front window only the entries of the panel's owners can be the panel.
    std::vector<WindowListEntry> behind{*front};
    // The front entry stays first in the copy because panelBehind skips everything up to and
    // including the entry with its number; without it nothing would ever be returned.
    std::copy_if(front + 1, list->end(), std::back_inserter(behind), hostsPanel);
    return panelBehind(*front, behind);
}

std::optional<QuickLookPanel> QuickLookPanel::panelBehind(const WindowListEntry& front,
                                                          const std::vector<WindowListEntry>& list) {
    bool passedFront = false;
    for (const auto& entry : list) {
        if (!passedFront) {
            passedFront = entry.number == front.number;
            continue;
        }
        if (!layerCounts(entry) || !largeEnough(entry) || !hostsPanel(entry)) continue;
        return QuickLookPanel{entry.ownerPID, listTitle(entry), false, listedNumber(entry)};
    }
    return std::nullopt;
}

// The size is what ties the accessibility window to the listed one. For a listed 800 by 600, a
// window of 803 by 597 matches, while one of 804 by 600 does not, as the difference must stay
// below the tolerance. The position is not compared, but a window that reports none is skipped.
bool QuickLookPanel::accessibilityConfirms(platform::Accessibility& ax, int32_t pid, double width, double height) {
    if (!ax.isProcessTrusted()) return false;
    const auto application = ax.createApplication(pid);
    ax.setMessagingTimeout(application, messagingTimeout);
    for (const auto& window : axElements(ax, application, "AXWindows").first) {
        if (axString(ax, window, "AXSubrole") != "Quick Look") continue;
        const auto position = axPoint(ax, window, "AXPosition");
        const auto size = axSize(ax, window, "AXSize");
        if (!position || !size) continue;
        if (std::abs(size->width - width) < sizeTolerance && std::abs(size->height - height) < sizeTolerance) return true;
    }
    return false;
}

TaskbarItem QuickLookPanel::taskbarItem(const std::string& appName, const platform::Workspace& workspace) const {
    TaskbarItem item;
    item.id = itemID;
    item.kind = TaskbarItem::Kind::window;
    item.appKey = itemID;
    item.processID = processID;
    item.appName = appName;
    if (const auto application = workspace.runningApplication(processID)) item.appPath = application->bundlePath();
    item.title = title.value_or(appName);
    item.isPinned = false;
    item.isRunning = true;
    item.isActive = isFront;
    return item;
}

}  // namespace tamsel
