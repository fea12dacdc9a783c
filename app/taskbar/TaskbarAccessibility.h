#pragma once

#include <functional>
#include <string>

#include "app/taskbar/HitTarget.h"
#include "core/TaskbarItem.h"

namespace tamsel {

// What a screen reader says for an application or window button: the title, the number of
// windows of an application with two or more, and "pinned" for an application that is not
// running.
std::string taskButtonAccessibilityLabel(const TaskbarItem& item);

// The accessibility default action of a bar part: the same activation a click on it gives,
// through the bar model's `onActivate`. With no callback set it does nothing.
void performAccessibilityAction(const std::function<void(const HitTarget&)>& onActivate, const HitTarget& target);

}  // namespace tamsel
