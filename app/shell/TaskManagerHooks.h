#pragma once

#include <cstdint>

namespace tamsel {

class WindowRegistrySeam;
class WindowActionsSeam;

// What the Task Manager asks of the tracked windows.
namespace TaskManagerHooks {

// More than one accessibility read of the process timed out.
bool isProcessUnresponsive(const WindowRegistrySeam& windows, int32_t pid);
// Focuses the frontmost of the process's movable windows that is not minimized (else the
// frontmost one); without such windows activates the application.
void switchToProcess(const WindowRegistrySeam& windows, WindowActionsSeam& actions, int32_t pid);

}  // namespace TaskManagerHooks

}  // namespace tamsel
