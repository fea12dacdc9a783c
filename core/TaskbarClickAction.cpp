/*
 * Builds each action from a default-constructed value and sets only the case and that case's
 * payload, so the defaulted equality never meets leftovers of another case.
 */
#include "core/TaskbarClickAction.h"

#include <utility>

namespace tamsel {

namespace {

TaskbarClickAction ofProcess(TaskbarClickAction::Kind kind, int32_t processID) {
    TaskbarClickAction action;
    action.kind = kind;
    action.processID = processID;
    return action;
}

// The id is taken by value and moved at each step, so a caller that passes a temporary pays for no
// copy.
TaskbarClickAction ofWindow(TaskbarClickAction::Kind kind, std::string windowID) {
    TaskbarClickAction action;
    action.kind = kind;
    action.windowID = std::move(windowID);
    return action;
}

}  // namespace

// Either argument may be none, or both; they are stored as given, without a check.
TaskbarClickAction TaskbarClickAction::launch(std::optional<std::string> bundleID, std::optional<std::string> path) {
    TaskbarClickAction action;
    action.kind = Kind::launch;
    action.bundleID = std::move(bundleID);
    action.path = std::move(path);
    return action;
}

TaskbarClickAction TaskbarClickAction::activateApp(int32_t processID) { return ofProcess(Kind::activateApp, processID); }

TaskbarClickAction TaskbarClickAction::hideApp(int32_t processID) { return ofProcess(Kind::hideApp, processID); }

TaskbarClickAction TaskbarClickAction::focusWindow(std::string windowID) {
    return ofWindow(Kind::focusWindow, std::move(windowID));
}

TaskbarClickAction TaskbarClickAction::minimizeWindow(std::string windowID) {
    return ofWindow(Kind::minimizeWindow, std::move(windowID));
}

TaskbarClickAction TaskbarClickAction::restoreWindow(std::string windowID) {
    return ofWindow(Kind::restoreWindow, std::move(windowID));
}

// An empty value suffices because `kind` defaults to `showWindowList`.
TaskbarClickAction TaskbarClickAction::showWindowList() { return {}; }

}  // namespace tamsel
