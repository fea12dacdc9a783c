#pragma once

namespace tamsel {

// The internal battery as the tray shows it.
struct TrayBattery {
    // 0 to 100.
    int percent = 0;
    bool charging = false;
    // The power comes from the adapter.
    bool onAdapter = false;

    friend bool operator==(const TrayBattery&, const TrayBattery&) = default;
};

}  // namespace tamsel
