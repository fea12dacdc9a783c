/*
 * Answers window-list and display queries straight from the simulated desktop, keeping no state of
 * its own but a count of list reads. Both list calls count first and then check whether the list
 * is unavailable, so a failed read counts too. The window argument has no effect on the result.
 */
#include "platform/sim/SimWindowServer.h"

namespace tamsel::sim {

std::optional<platform::PropertyValue::Array> SimWindowServer::copyWindowInfo(uint32_t options,
                                                                              platform::WindowID) const {
    ++reads_;
    if (desktop_.windowListUnavailable()) return std::nullopt;
    return desktop_.windowList(options);
}

std::shared_ptr<const platform::PropertyValue::Array> SimWindowServer::copySharedWindowInfo(uint32_t options,
                                                                                          platform::WindowID) const {
    ++reads_;
    if (desktop_.windowListUnavailable()) return nullptr;
    return desktop_.sharedWindowList(options);
}

std::vector<platform::DisplayID> SimWindowServer::activeDisplays() const {
    std::vector<platform::DisplayID> ids;
    for (const auto& d : desktop_.displays()) ids.push_back(d.id);
    return ids;
}

platform::DisplayID SimWindowServer::mainDisplayID() const {
    // The first display in the desktop's order is the main one; 0 means there is none.
    const auto displays = desktop_.displays();
    return displays.empty() ? 0 : displays.front().id;
}

std::optional<std::string> SimWindowServer::displayUUID(platform::DisplayID display) const {
    for (const auto& d : desktop_.displays())
        if (d.id == display) return d.uuid;
    return std::nullopt;
}

std::optional<Rect> SimWindowServer::displayBounds(platform::DisplayID display) const {
    for (const auto& d : desktop_.displays())
        if (d.id == display) return d.frame;
    return std::nullopt;
}

}  // namespace tamsel::sim
