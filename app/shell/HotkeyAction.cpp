#include "app/shell/HotkeyAction.h"

#include <array>

namespace tamsel {

namespace {

constexpr std::array<HotkeyAction, 22> cases = {
    HotkeyAction::startMenu,         HotkeyAction::showDesktop,
    HotkeyAction::slot1,             HotkeyAction::slot2,
    HotkeyAction::slot3,             HotkeyAction::slot4,
    HotkeyAction::slot5,             HotkeyAction::slot6,
    HotkeyAction::slot7,             HotkeyAction::slot8,
    HotkeyAction::slot9,             HotkeyAction::minimizeAll,
    HotkeyAction::snapLeft,          HotkeyAction::snapRight,
    HotkeyAction::maximize,          HotkeyAction::minimizeOrRestore,
    HotkeyAction::taskManager,       HotkeyAction::taskManagerDelete,
    HotkeyAction::taskManagerForwardDelete, HotkeyAction::moveToPreviousDisplay,
    HotkeyAction::moveToNextDisplay, HotkeyAction::focusTaskbar,
};

constexpr std::array<std::string_view, 22> names = {
    "startMenu",   "showDesktop", "slot1",       "slot2",
    "slot3",       "slot4",       "slot5",       "slot6",
    "slot7",       "slot8",       "slot9",       "minimizeAll",
    "snapLeft",    "snapRight",   "maximize",    "minimizeOrRestore",
    "taskManager", "taskManagerDelete", "taskManagerForwardDelete", "moveToPreviousDisplay",
    "moveToNextDisplay", "focusTaskbar",
};

}  // namespace

std::string_view toString(HotkeyAction action) { return names[static_cast<size_t>(action)]; }

template <>
std::span<const HotkeyAction> allCases<HotkeyAction>() {
    return cases;
}

}  // namespace tamsel
