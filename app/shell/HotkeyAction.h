#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

// The global shortcut actions. The raw values (the case names) are the identifiers stored in
// "hotkeys.enabled.v1"; a hot key's numeric identifier is its position here plus one.
enum class HotkeyAction {
    startMenu,
    showDesktop,
    slot1,
    slot2,
    slot3,
    slot4,
    slot5,
    slot6,
    slot7,
    slot8,
    slot9,
    minimizeAll,
    snapLeft,
    snapRight,
    maximize,
    minimizeOrRestore,
    taskManager,
    taskManagerDelete,
    taskManagerForwardDelete,
    moveToPreviousDisplay,
    moveToNextDisplay,
    focusTaskbar,
};

std::string_view toString(HotkeyAction action);

// The fixed key of an action: a virtual key code and Carbon modifiers.
struct HotkeyKey {
    uint32_t keyCode = 0;
    uint32_t modifiers = 0;
};
HotkeyKey hotkeyDefaultKey(HotkeyAction action);
// The hot key's number: the position in declaration order plus one.
uint32_t hotkeyIdentifier(HotkeyAction action);
std::optional<HotkeyAction> hotkeyAction(uint32_t identifier);
// 1...9 for slot1...slot9.
std::optional<int> slotIndex(HotkeyAction action);
// The Mac glyphs of the key ("⌃⌥D"); not localized.
std::string hotkeyDefaultGlyphs(HotkeyAction action);
// The Windows way of saying it ("Start key+D"); only "Start key" is localized.
std::string hotkeyDefaultLabel(HotkeyAction action);
template <> std::span<const HotkeyAction> allCases<HotkeyAction>();

}  // namespace tamsel
