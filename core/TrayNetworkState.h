#pragma once

namespace tamsel {

// What the tray shows for the network link.
struct TrayNetworkState {
    enum class Kind { wifi, offline, wired, other };

    Kind kind = Kind::other;
    // Signal bars, 0 to 3; always 0 but for Wi-Fi, so two states are equal when kind and bars are.
    int bars = 0;

    static constexpr TrayNetworkState wifi(int bars) { return {Kind::wifi, bars}; }
    static constexpr TrayNetworkState offline() { return {Kind::offline, 0}; }
    static constexpr TrayNetworkState wired() { return {Kind::wired, 0}; }
    static constexpr TrayNetworkState other() { return {Kind::other, 0}; }

    friend bool operator==(const TrayNetworkState&, const TrayNetworkState&) = default;
};

}  // namespace tamsel
