/*
 * Builds the spoken label of a button and passes an accessibility action on to a callback.
 */
#include "app/taskbar/TaskbarAccessibility.h"

#include "core/Localization.h"

namespace tamsel {

std::string taskButtonAccessibilityLabel(const TaskbarItem& item) {
    std::string label = item.title;
    // Untranslated, "Mail" with three windows becomes "Mail, 3 windows".
    if (item.kind == TaskbarItem::Kind::app && item.windows.size() >= 2)
        label += ", " + trf("%ld windows", {static_cast<long>(item.windows.size())});
    if (!item.isRunning) label += ", " + tr("pinned");
    return label;
}

void performAccessibilityAction(const std::function<void(const HitTarget&)>& onActivate, const HitTarget& target) {
    if (onActivate) onActivate(target);
}

}  // namespace tamsel
