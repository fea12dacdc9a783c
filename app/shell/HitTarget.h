#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "core/Hash.h"

namespace tamsel {

// A part of a bar that can be pointed at. `item` and `trayIcon` carry an id (a taskbar item's
// id, a menu-bar extra's id); the other cases carry nothing.
struct HitTarget {
    // In declaration order; the order feeds the hash.
    enum class Kind {
        start,
        search,
        item,
        overflow,
        permission,
        audio,
        clock,
        showDesktop,
        inputSource,
        quickSettings,
        hiddenIcons,
        weather,
        trayIcon,
        resources,
    };

    Kind kind = Kind::start;
    std::string id;  // only for `item` and `trayIcon`

    static HitTarget item(std::string id) { return {Kind::item, std::move(id)}; }
    static HitTarget trayIcon(std::string id) { return {Kind::trayIcon, std::move(id)}; }
    // A case without an id.
    static HitTarget plain(Kind kind) { return {kind, {}}; }

    bool carriesID() const { return kind == Kind::item || kind == Kind::trayIcon; }

    // Same case and, for the two cases with an id, the same id text.
    friend bool operator==(const HitTarget& a, const HitTarget& b) {
        return a.kind == b.kind && (!a.carriesID() || a.id == b.id);
    }
};

}  // namespace tamsel

// The case's index, then the id for the two cases that carry one.
template <>
struct std::hash<tamsel::HitTarget> {
    size_t operator()(const tamsel::HitTarget& target) const noexcept {
        size_t seed = std::hash<int>{}(static_cast<int>(target.kind));
        if (target.carriesID()) tamsel::hashCombine(seed, target.id);
        return seed;
    }
};
