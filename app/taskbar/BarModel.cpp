/*
 * Holds one bar's shared state and turns the frames its parts report into answers about hits and
 * extents. Changes to the published fields all arrive at one signal, while lookups and
 * measurements read the plain data afresh on each call. After frames have been stored, the
 * fixed-part check measures both ends of the bar and compares them with the previous result, so
 * its callback runs only on a real change.
 */
#include "app/taskbar/BarModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamsel {

namespace {

// Holding the scoped connection as a shared_ptr<void> lets connections of different field types
// share one vector and still be destroyed as their own type. The lambda keeps a reference to `to`,
// so the signal must outlive the handle; `connections_`, declared last, is destroyed first.
template <class T>
std::shared_ptr<void> forward(Published<T>& field, Signal<>& to) {
    return std::make_shared<typename Signal<const T&>::ScopedConnection>(
        field.changed.connect([&to](const T&) { to.emit(); }));
}

// The frames of the tray, in the order they are collected; the weather is not part of it.
constexpr HitTarget::Kind trayKinds[] = {
    HitTarget::Kind::permission,  HitTarget::Kind::audio,         HitTarget::Kind::hiddenIcons,
    HitTarget::Kind::resources,   HitTarget::Kind::inputSource,   HitTarget::Kind::quickSettings,
    HitTarget::Kind::clock,       HitTarget::Kind::showDesktop,
};

}  // namespace

BarModel::BarModel(std::string displayID, bool isMainBar) : displayID(std::move(displayID)), isMainBar(isMainBar) {
    // The constructor's parameter hides the published `isMainBar`, hence the `this->` below.
    connections_ = {
        forward(items, published),        forward(overflow, published),
        forward(hovered, published),      forward(pressed, published),
        forward(draggingID, published),   forward(quickLaunchDropIndex, published),
        forward(labeledWidth, published), forward(this->isMainBar, published),
        forward(width, published),
    };
}

std::optional<TaskbarItem> BarModel::item(const std::string& id) const {
    for (const auto* list : {&items.get(), &overflow.get()})
        for (const auto& candidate : *list)
            if (candidate.id == id) return candidate;
    return std::nullopt;
}

std::optional<HitTarget> BarModel::hitTest(Point point) const {
    // The first pass looks at buttons alone, so a button wins over an overlapping part whatever
    // the map's order.
    for (const auto& [target, frame] : frames)
        if (target.kind == HitTarget::Kind::item && frame.contains(point)) return target;
    for (const auto& [target, frame] : frames)
        if (frame.contains(point)) return target;
    return std::nullopt;
}

std::optional<double> BarModel::measuredStartWidth() const {
    const auto start = frames.find(HitTarget::plain(HitTarget::Kind::start));
    if (start == frames.end()) return std::nullopt;
    const auto search = frames.find(HitTarget::plain(HitTarget::Kind::search));
    // Without a search part the extent ends at the Start button itself.
    const Rect& far = search != frames.end() ? search->second : start->second;
    const double extent = isVertical ? far.maxY() - start->second.minY() : far.maxX() - start->second.minX();
    return std::round(extent);
}

std::optional<double> BarModel::measuredTrayWidth() const {
    bool found = false;
    double low = 0;
    double high = 0;
    auto take = [&](const Rect& r) {
        const double lo = isVertical ? r.minY() : r.minX();
        const double hi = isVertical ? r.maxY() : r.maxX();
        // The first frame sets both ends. Frames at 900 to 940 and 940 to 1000 therefore give 100,
        // not the 1000 that starting from 0 would give.
        low = found ? std::min(low, lo) : lo;
        high = found ? std::max(high, hi) : hi;
        found = true;
    };
    for (const auto kind : trayKinds) {
        const auto it = frames.find(HitTarget::plain(kind));
        if (it != frames.end()) take(it->second);
    }
    for (const auto& [target, frame] : frames)
        if (target.kind == HitTarget::Kind::trayIcon) take(frame);
    if (!found) return std::nullopt;
    return std::round(high - low);
}

void BarModel::checkFixedParts() {
    const auto start = measuredStartWidth();
    const auto tray = measuredTrayWidth();
    // Comparing optionals makes a part's appearance or disappearance count as a change too.
    if (start == lastStartWidth && tray == lastTrayWidth) return;
    // Stored before the callback, so a callback that leads back here finds equal values and stops.
    lastStartWidth = start;
    lastTrayWidth = tray;
    if (onFixedPartsResized) onFixedPartsResized();
}

}  // namespace tamsel
