#include "core/TaskbarItem.h"

namespace tamsel {

std::string TaskbarItem::appItemID(std::string_view appKey) { return "app:" + std::string(appKey); }

std::string TaskbarItem::windowItemID(std::string_view windowID) { return "win:" + std::string(windowID); }

std::string TaskbarItem::launcherItemID(std::string_view bundleID) { return "ql:" + std::string(bundleID); }

}  // namespace tamsel
