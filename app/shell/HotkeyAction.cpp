/*
 * Describes the keyboard shortcuts: default key, displayed glyphs, label, name and numeric
 * identifier for each action. Three parallel tables hold the data, and an action's enumerator
 * value is the index into the names and rows, so all of them must follow the enum's declaration
 * order. The slot actions are the exception for text: their glyphs and labels are built from the
 * slot number instead of being stored.
 */
#include "app/shell/HotkeyAction.h"

#include <array>

#include "core/Localization.h"

namespace tamsel {

namespace {

// Maps an index back to its action, for hotkeyAction and allCases. An action added to the enum
// needs an entry at the same position here, in names and in rows; otherwise every later action
// gets its neighbour's data.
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

// Each modifier is one bit, and the combinations are sums: control 0x1000 plus option 0x0800 gives
// 0x1800, and shift 0x0200 on top gives 0x1A00.
constexpr uint32_t ctrl = 0x1000;
constexpr uint32_t ctrlOpt = 0x1800;
constexpr uint32_t ctrlShift = 0x1200;
constexpr uint32_t ctrlOptShift = 0x1A00;

struct Row {
    HotkeyKey key;
    std::string_view glyphs;  // empty for the slots
    std::string_view windows;  // after "Start key", or the whole label for the Task Manager
    bool wholeLabel = false;
};

// The slot keys are listed one by one because their codes do not follow the digits: slots 5, 6 and
// 7 use 23, 22 and 26.
constexpr std::array<Row, 22> rows = {{
    {{53, ctrl}, "\u2303Esc", " / Ctrl+Esc"},
    {{2, ctrlOpt}, "\u2303\u2325D", "+D"},
    {{18, ctrlOpt}, "", ""},
    {{19, ctrlOpt}, "", ""},
    {{20, ctrlOpt}, "", ""},
    {{21, ctrlOpt}, "", ""},
    {{23, ctrlOpt}, "", ""},
    {{22, ctrlOpt}, "", ""},
    {{26, ctrlOpt}, "", ""},
    {{28, ctrlOpt}, "", ""},
    {{25, ctrlOpt}, "", ""},
    {{46, ctrlOpt}, "\u2303\u2325M", "+M"},
    {{123, ctrlOpt}, "\u2303\u2325\u2190", "+\u2190"},
    {{124, ctrlOpt}, "\u2303\u2325\u2192", "+\u2192"},
    {{126, ctrlOpt}, "\u2303\u2325\u2191", "+\u2191"},
    {{125, ctrlOpt}, "\u2303\u2325\u2193", "+\u2193"},
    {{53, ctrlShift}, "\u2303\u21E7Esc", "Ctrl+Shift+Esc", true},
    {{51, ctrlOpt}, "\u2303\u2325\u232B", "Ctrl+Alt+Del", true},
    {{117, ctrlOpt}, "\u2303\u2325\u2326", "Ctrl+Alt+Del (Del)", true},
    {{123, ctrlOptShift}, "\u2303\u2325\u21E7\u2190", "+Shift+\u2190"},
    {{124, ctrlOptShift}, "\u2303\u2325\u21E7\u2192", "+Shift+\u2192"},
    {{17, ctrlOpt}, "\u2303\u2325T", "+T"},
}};

// There is no range check, so the action must be a declared one.
const Row& row(HotkeyAction action) { return rows[static_cast<size_t>(action)]; }

}  // namespace

HotkeyKey hotkeyDefaultKey(HotkeyAction action) { return row(action).key; }

// Starts at 1, which leaves 0 unused: startMenu, first in the tables, gets 1 and focusTaskbar, the
// last, gets 22.
uint32_t hotkeyIdentifier(HotkeyAction action) { return static_cast<uint32_t>(action) + 1; }

// The inverse of hotkeyIdentifier. The range is checked before the subtraction, since 0 would wrap
// around to a huge index; 0 and 23 both give none.
std::optional<HotkeyAction> hotkeyAction(uint32_t identifier) {
    if (identifier < 1 || identifier > cases.size()) return std::nullopt;
    return cases[identifier - 1];
}

// Relies on slot1 to slot9 being consecutive in the enum. slot3 lies two after slot1 and gives 3;
// showDesktop, just before slot1, gives 0 and minimizeAll, just after slot9, gives 10, so both are
// rejected.
std::optional<int> slotIndex(HotkeyAction action) {
    const int n = static_cast<int>(action) - static_cast<int>(HotkeyAction::slot1) + 1;
    if (n < 1 || n > 9) return std::nullopt;
    return n;
}

std::string hotkeyDefaultGlyphs(HotkeyAction action) {
    if (const auto slot = slotIndex(action)) return "\u2303\u2325" + std::to_string(*slot);
    return std::string(row(action).glyphs);
}

// Slots come first because their rows hold no text. With untranslated text, slot3 gives "Start
// key+3" and startMenu gives "Start key / Ctrl+Esc", while taskManager's row is already the whole
// label, "Ctrl+Shift+Esc", and gets no prefix.
std::string hotkeyDefaultLabel(HotkeyAction action) {
    if (const auto slot = slotIndex(action)) return tr("Start key") + "+" + std::to_string(*slot);
    if (row(action).wholeLabel) return std::string(row(action).windows);
    return tr("Start key") + std::string(row(action).windows);
}

std::string_view toString(HotkeyAction action) { return names[static_cast<size_t>(action)]; }

template <>
std::span<const HotkeyAction> allCases<HotkeyAction>() {
    // The span points into the constant table, so it stays valid for the whole run of the program.
    return cases;
}

}  // namespace tamsel
