#pragma once

#include <span>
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
template <> std::span<const HotkeyAction> allCases<HotkeyAction>();

}  // namespace tamsel
