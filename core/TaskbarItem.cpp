#include "core/TaskbarItem.h"

namespace tamsel {

namespace {

// One allocation at most: the bar makes an id for every button on every refresh.
std::string joined(std::string_view prefix, std::string_view rest) {
    std::string id;
    id.reserve(prefix.size() + rest.size());
    id.append(prefix).append(rest);
    return id;
}

}  // namespace

WindowList::WindowList(std::vector<WindowRecord> windows) {
    if (!windows.empty()) list_ = std::make_shared<std::vector<WindowRecord>>(std::move(windows));
}

const std::vector<WindowRecord>& WindowList::get() const {
    static const std::vector<WindowRecord> none;
    return list_ ? *list_ : none;
}

std::vector<WindowRecord>& WindowList::edit() {
    if (!list_)
        list_ = std::make_shared<std::vector<WindowRecord>>();
    else if (list_.use_count() > 1)
        list_ = std::make_shared<std::vector<WindowRecord>>(*list_);
    return *list_;
}

std::string TaskbarItem::appItemID(std::string_view appKey) { return joined("app:", appKey); }

std::string TaskbarItem::windowItemID(std::string_view windowID) { return joined("win:", windowID); }

std::string TaskbarItem::launcherItemID(std::string_view bundleID) { return joined("ql:", bundleID); }

}  // namespace tamsel
