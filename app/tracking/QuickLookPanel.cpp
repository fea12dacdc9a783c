#include "app/tracking/QuickLookPanel.h"

#include <cmath>
#include <limits>

#include "app/tracking/AXHelpers.h"
#include "platform/Accessibility.h"
#include "platform/ProcessInfo.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using platform::PropertyValue;
namespace Key = platform::WindowKey;

const PropertyValue* member(const PropertyValue::Dictionary& entry, const char* key) {
    const auto it = entry.find(key);
    return it == entry.end() ? nullptr : &it->second;
}

std::optional<int64_t> integer(const PropertyValue::Dictionary& entry, const char* key) {
    const auto* value = member(entry, key);
    return value ? value->asInteger() : std::nullopt;
}

bool layerCounts(const PropertyValue::Dictionary& entry) {
    const auto layer = integer(entry, Key::layer);
    return layer && *layer >= 0 && *layer <= 999;
}

std::optional<Rect> bounds(const PropertyValue::Dictionary& entry) {
    const auto* value = member(entry, Key::bounds);
    const auto* dictionary = value ? value->asDictionary() : nullptr;
    return dictionary ? platform::rectFromDictionary(*dictionary) : std::nullopt;
}

bool largeEnough(const std::optional<Rect>& rect) { return rect && rect->width() >= 100 && rect->height() >= 100; }

std::optional<std::string> text(const PropertyValue::Dictionary& entry, const char* key) {
    const auto* value = member(entry, key);
    return value ? value->asString() : std::nullopt;
}

// The owner's process id as a 32-bit number; 0 when absent or out of range.
int32_t ownerPID(const PropertyValue::Dictionary& entry) {
    const auto pid = integer(entry, Key::ownerPID);
    if (!pid || *pid < std::numeric_limits<int32_t>::min() || *pid > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*pid);
}

std::optional<std::string> listTitle(const PropertyValue::Dictionary& entry) {
    auto name = text(entry, Key::name);
    if (name && name->empty()) return std::nullopt;
    return name;
}

bool hostsPanel(const std::optional<std::string>& owner) {
    return owner && QuickLookPanel::ownerNames().count(*owner) > 0;
}

}  // namespace

const std::set<std::string>& QuickLookPanel::ownerNames() {
    static const std::set<std::string> names{"QuickLookUIService", "qlmanage"};
    return names;
}

std::optional<QuickLookPanel> QuickLookPanel::current(const platform::Platform& platform) {
    const auto list = platform.windowServer->copyWindowInfo(
        platform::WindowListOption::onScreenOnly | platform::WindowListOption::excludeDesktopElements,
        platform::nullWindowID);
    if (!list) return std::nullopt;
    for (const auto& entry : *list)
        if (!entry.asDictionary()) return std::nullopt;

    const int32_t ownPID = platform.processInfo->processIdentifier();
    const PropertyValue::Dictionary* front = nullptr;
    for (const auto& value : *list) {
        const auto& entry = *value.asDictionary();
        if (!layerCounts(entry)) continue;
        const auto* alpha = member(entry, Key::alpha);
        const auto opacity = alpha ? alpha->asDouble() : std::nullopt;
        if (!opacity || *opacity <= 0.01) continue;
        if (!largeEnough(bounds(entry))) continue;
        if (!text(entry, Key::ownerName)) continue;
        if (ownerPID(entry) == ownPID) continue;
        front = &entry;
        break;
    }
    if (!front) return std::nullopt;

    const auto owner = text(*front, Key::ownerName);
    const int32_t pid = ownerPID(*front);
    const int64_t number = integer(*front, Key::number).value_or(0);
    // An ordinary application's own panel floats at layer 3 and is told apart from its other
    // floating windows by accessibility.
    if (integer(*front, Key::layer) == platform::WindowLevel::floating && !hostsPanel(owner)) {
        const auto frame = *bounds(*front);
        if (accessibilityConfirms(*platform.accessibility, pid, frame.width(), frame.height()))
            return QuickLookPanel{pid, std::nullopt, true, number};
    }
    if (hostsPanel(owner)) return QuickLookPanel{pid, listTitle(*front), true, number};
    return panelBehind(*front, *list);
}

std::optional<QuickLookPanel> QuickLookPanel::panelBehind(const PropertyValue::Dictionary& front,
                                                          const PropertyValue::Array& list) {
    const auto frontNumber = integer(front, Key::number);
    bool passedFront = false;
    for (const auto& value : list) {
        const auto* entry = value.asDictionary();
        if (!entry) continue;
        if (!passedFront) {
            passedFront = integer(*entry, Key::number) == frontNumber;
            continue;
        }
        if (!layerCounts(*entry) || !largeEnough(bounds(*entry)) || !hostsPanel(text(*entry, Key::ownerName))) continue;
        return QuickLookPanel{ownerPID(*entry), listTitle(*entry), false, integer(*entry, Key::number).value_or(0)};
    }
    return std::nullopt;
}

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
