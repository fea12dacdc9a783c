/*
 * Walks the Dock's accessibility tree from application to lists to tiles and gathers labels by
 * path into a fresh map, so a badge that went away needs no removal. Both start and its repeating
 * timer run refresh, which hands the map to publish; there an equal map ends quietly and a changed
 * one is stored before listeners are told.
 */
#include "app/tray/DockBadges.h"

#include <filesystem>

#include "app/shell/Weakly.h"
#include "app/tracking/AXHelpers.h"
#include "core/Text.h"
#include "platform/Accessibility.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

constexpr const char* badgesDockBundleID = "com.apple.dock";

}  // namespace

DockBadges::DockBadges(const platform::Platform& platform) : platform_(platform) {}

DockBadges::~DockBadges() { stop(); }

void DockBadges::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void DockBadges::start() {
    // Ending the earlier timer keeps a second start from leaving two running.
    if (timer_) timer_->invalidate();
    timer_ = platform_.mainLoop->scheduleTimer(refreshInterval, true, weakly(alive_, [this] { refresh(); }));
    refresh();
}

std::string DockBadges::tilePath(const std::string& url) {
    std::string path = url;
    // Only the path of the URL counts: the scheme and any host go.
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    // Normalizing resolves "." and ".." but keeps a trailing slash, which the loop then strips,
    // leaving a bare "/" whole.
    path = std::filesystem::path(Text::percentDecode(path)).lexically_normal().generic_string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void DockBadges::refresh() {
    platform::Accessibility& ax = *platform_.accessibility;
    const platform::AXUIElement dockElement =
        ax.isProcessTrusted() ? axApplication(ax, *platform_.workspace, badgesDockBundleID, messagingTimeout)
                              : platform::AXUIElement{};
    if (!dockElement) {
        publish({});
        return;
    }
    std::map<std::string, std::string> result;
    for (const platform::AXUIElement& list : axElements(ax, dockElement, "AXChildren").first) {
        if (axString(ax, list, "AXRole") != "AXList") continue;
        for (const platform::AXUIElement& tile : axElements(ax, list, "AXChildren").first) {
            const auto label = axString(ax, tile, "AXStatusLabel");
            if (!label || label->empty()) continue;
            const auto url = ax.copyAttributeValue(tile, "AXURL");
            const std::string* text = url.ok() ? url.value.urlValue() : nullptr;
            if (!text) continue;
            // When two tiles share a path, the later one's label wins.
            result[tilePath(*text)] = *label;
        }
    }
    publish(std::move(result));
}

void DockBadges::publish(std::map<std::string, std::string> badges) {
    if (badges == badges_) return;
    badges_ = std::move(badges);
    published.emit();
}

}  // namespace tamsel
