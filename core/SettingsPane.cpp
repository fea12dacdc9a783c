/*
 * Keeps the table of System Settings panes, finds a pane in it by identifier and builds the link
 * that opens one. The table is built once and shared by reference, while a lookup hands out a
 * copy. Building a link does not consult the table, so an identifier absent from it still gets a
 * link if its characters are allowed.
 */
#include "core/SettingsPane.h"

#include "core/Localization.h"

namespace tamsel {

const std::vector<SettingsPane>& settingsPaneCatalogue() {
    // The static is initialized on the first call, once even if threads race for it, and lives
    // until the program exits, so references into it stay valid. Titles therefore keep the
    // language of that first call. Each row gives identifier, symbol, title and keywords in the
    // order of the struct's fields; the keywords do not go through tr, so both languages are
    // present whatever the current one is.
    static const std::vector<SettingsPane> catalogue = {
        {"com.apple.wifi-settings-extension", "wifi", tr("Wi-Fi"), {"wifi", "wireless", "와이파이", "무선"}},
        {"com.apple.BluetoothSettings", "antenna.radiowaves.left.and.right", tr("Bluetooth"), {"bluetooth", "블루투스"}},
        {"com.apple.Network-Settings.extension", "network", tr("Network"),
         {"network", "internet", "ethernet", "네트워크", "인터넷", "이더넷"}},
        {"com.apple.Displays-Settings.extension", "display", tr("Displays"),
         {"display", "monitor", "resolution", "디스플레이", "모니터", "해상도"}},
        {"com.apple.Sound-Settings.extension", "speaker.wave.2", tr("Sound"),
         {"sound", "volume", "audio", "사운드", "소리", "볼륨"}},
        {"com.apple.Battery-Settings.extension", "battery.75", tr("Battery"),
         {"battery", "power", "energy", "배터리", "전원"}},
        {"com.apple.Keyboard-Settings.extension", "keyboard", tr("Keyboard"),
         {"keyboard", "input source", "shortcut", "키보드", "입력 소스", "단축키"}},
        {"com.apple.Trackpad-Settings.extension", "rectangle.and.hand.point.up.left", tr("Trackpad"), {"trackpad", "트랙패드"}},
        {"com.apple.Mouse-Settings.extension", "computermouse", tr("Mouse"), {"mouse", "마우스"}},
        {"com.apple.Desktop-Settings.extension", "dock.rectangle", tr("Desktop & Dock"),
         {"dock", "desktop", "mission control", "독", "데스크탑", "바탕 화면"}},
        {"com.apple.Wallpaper-Settings.extension", "photo", tr("Wallpaper"),
         {"wallpaper", "background", "배경화면", "바탕화면"}},
        {"com.apple.Appearance-Settings.extension", "circle.lefthalf.filled", tr("Appearance"),
         {"appearance", "dark mode", "light mode", "모양", "다크 모드"}},
        {"com.apple.Notifications-Settings.extension", "bell.badge", tr("Notifications"), {"notifications", "알림"}},
        {"com.apple.settings.PrivacySecurity.extension", "hand.raised", tr("Privacy & Security"),
         {"privacy", "security", "permission", "개인정보", "보안", "권한"}},
        {"com.apple.Users-Groups-Settings.extension", "person.2", tr("Users & Groups"),
         {"users", "account", "password", "사용자", "계정", "암호"}},
        {"com.apple.Software-Update-Settings.extension", "arrow.triangle.2.circlepath", tr("Software Update"),
         {"update", "upgrade", "업데이트"}},
        {"com.apple.Date-Time-Settings.extension", "clock", tr("Date & Time"),
         {"date", "time", "clock", "날짜", "시간", "시계"}},
        {"com.apple.Localization-Settings.extension", "globe", tr("Language & Region"),
         {"language", "region", "언어", "지역"}},
        {"com.apple.Print-Scan-Settings.extension", "printer", tr("Printers & Scanners"),
         {"printer", "scanner", "프린터", "스캐너"}},
        {"com.apple.Accessibility-Settings.extension", "accessibility", tr("Accessibility"),
         {"accessibility", "손쉬운 사용", "접근성"}},
        {"com.apple.settings.Storage", "internaldrive", tr("Storage"),
         {"storage", "disk", "space", "저장 공간", "디스크", "용량"}},
        {"com.apple.Lock-Screen-Settings.extension", "lock", tr("Lock Screen"),
         {"lock screen", "screen saver", "잠금 화면", "화면 보호기"}},
        {"com.apple.ControlCenter-Settings.extension", "switch.2", tr("Control Center"),
         {"control center", "menu bar", "제어 센터", "메뉴 막대"}},
    };
    return catalogue;
}

// Compares byte for byte, case included, from the top of the table; if two rows shared an
// identifier, the first would be returned.
std::optional<SettingsPane> settingsPane(std::string_view id) {
    for (const auto& pane : settingsPaneCatalogue())
        if (pane.id == id) return pane;
    return std::nullopt;
}

std::optional<std::string> settingsPaneURL(std::string_view id) {
    if (id.empty()) return std::nullopt;
    for (const char c : id) {
        // char may be signed, so the cast gives the bytes of non-ASCII text their values from 0x80
        // up, which the test against 0x7F then refuses.
        const auto u = static_cast<unsigned char>(c);
        // Unsuitable characters are refused rather than escaped: "a b" gives nothing because a
        // space is 0x20. A '%' is let through as it stands.
        if (u <= 0x20 || u >= 0x7F || std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
            return std::nullopt;
    }
    // The identifier follows the scheme directly, without slashes: "com.apple.BluetoothSettings"
    // becomes "x-apple.systempreferences:com.apple.BluetoothSettings".
    return "x-apple.systempreferences:" + std::string(id);
}

}  // namespace tamsel
