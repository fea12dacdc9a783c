#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/TaskbarClickAction.h"
#include "core/TaskbarItem.h"
#include "core/WindowRecord.h"

namespace tamsel::ClickPolicy {

// What a left click on the item does. With `activeClickMinimizes`, a click on the active
// single-window button minimizes its window and one on the active windowless button hides the
// application; a lone minimized window is restored whatever the flag says.
TaskbarClickAction action(const TaskbarItem& item, bool activeClickMinimizes);

// The item with its focus state brought up to date: the frontmost application's process id
// and the focused window of the item's application. Without a focused window id the windows
// keep their flags.
TaskbarItem markingFocus(const TaskbarItem& item, std::optional<int32_t> frontPID,
                         const std::optional<std::string>& focusedWindowID);

// The one window that actions on the whole button act on: the focused visible window, else
// the first visible one, else the first.
std::optional<WindowRecord> primaryWindow(const TaskbarItem& item);

}  // namespace tamsel::ClickPolicy
