/*
 * Carries out one shortcut action by looking up what it needs at that moment and passing the work
 * to the popups, the primary taskbar, the front-window operations or a shell service. Slot actions
 * are resolved first as positions among the taskbar's buttons; the rest go through a switch.
 * Lookups come before changes, so that a missing target can end in the beep with the state as it
 * was.
 */
#include "app/shell/HotkeyDispatch.h"

#include "app/tracking/AXHelpers.h"
#include "core/DisplayMove.h"
#include "core/ScreenGeometry.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"

namespace tamsel {

HotkeyDispatch::HotkeyDispatch(const platform::Platform& platform, ShellServices& services, PopupSet& popups,
                               BarSet& bars, FrontWindowOps& front)
    : platform_(platform), services_(services), popups_(popups), bars_(bars), front_(front) {}

void HotkeyDispatch::beep() { platform_.beeper->beep(); }

void HotkeyDispatch::performHotkey(HotkeyAction action) {
    if (const auto slot = slotIndex(action)) {
        TaskbarBarSeam* bar = bars_.primaryBar();
        if (!bar) return beep();
        std::vector<TaskbarItem> buttons = bar->items();
        // Overflow buttons continue the numbering of the visible ones: with two visible and two
        // overflowing, slot3 is index 2, the first overflowing button. Slots count from 1, hence
        // the minus one below.
        buttons.insert(buttons.end(), bar->overflow().begin(), bar->overflow().end());
        if (static_cast<size_t>(*slot) > buttons.size()) return beep();
        return front_.activateSlotItem(buttons[*slot - 1]);
    }
    switch (action) {
        case HotkeyAction::startMenu: return toggleStartMenu();
        case HotkeyAction::showDesktop: return services_.showDesktop().toggle();
        case HotkeyAction::minimizeAll: return front_.minimizeAllWindows();
        case HotkeyAction::snapLeft:
        case HotkeyAction::snapRight:
        case HotkeyAction::maximize: {
            const auto window = front_.frontmostFocusedWindow();
            if (!window) return beep();
            const SnapTarget target = action == HotkeyAction::snapLeft    ? SnapTarget::leftHalf
                                      : action == HotkeyAction::snapRight ? SnapTarget::rightHalf
                                                                          : SnapTarget::maximize;
            return front_.snap(window->record.id, target);
        }
        case HotkeyAction::minimizeOrRestore: {
            const auto window = front_.frontmostFocusedWindow();
            if (!window) return beep();
            // A remembered frame decides the direction: a window with an entry gets that frame
            // back, one without is minimized.
            auto& frames = front_.restoreFrames();
            const auto it = frames.find(window->record.id);
            if (it == frames.end()) return services_.actions().minimize(window->record.id);
            // Copied before the erase, which invalidates the iterator. With the entry gone, the
            // next press on this window minimizes it unless a new frame has been remembered.
            const Rect frame = it->second;
            frames.erase(it);
            services_.actions().setFrame(window->record.id, frame);
            return;
        }
        case HotkeyAction::taskManager:
        case HotkeyAction::taskManagerDelete:
        case HotkeyAction::taskManagerForwardDelete:
            popups_.closePopups();
            services_.taskManager().show(std::nullopt);
            return;
        case HotkeyAction::moveToPreviousDisplay: return moveToDisplay(false);
        case HotkeyAction::moveToNextDisplay: return moveToDisplay(true);
        case HotkeyAction::focusTaskbar: {
            // The bar is looked up before the popups are closed, so without a bar they stay open.
            TaskbarBarSeam* bar = bars_.primaryBar();
            if (!bar) return beep();
            popups_.closePopups();
            bar->focusForKeyboard();
            return;
        }
        default: return;
    }
}

void HotkeyDispatch::toggleStartMenu() {
    popups_.windowList().hide();
    StartMenuControllerSeam& start = popups_.startMenu();
    TaskbarBarSeam* bar = bars_.primaryBar();
    // Showing needs a bar to attach to, so without one the menu's own toggle decides.
    if (!bar) return start.toggle();
    if (start.isVisible()) return start.hide();
    // With the menu hidden at 10.00 s, a press at 10.10 s is within the 0.25 s delay and leaves it
    // closed, while one at 10.25 s opens it. A menu with no recorded hiding time opens at once.
    const auto hiddenAt = start.hiddenAt();
    // A press that comes with the click that just closed the menu leaves it closed.
    if (!hiddenAt || platform_.clock->uptime() - *hiddenAt >= reopenDelay)
        start.show(*bar);
    else
        start.hide();
}

// Reads the window's current position and size through accessibility, finds the display that frame
// belongs to, and asks for its neighbour in the given direction. Each step depends on the one
// before, and an empty result at any of them beeps before the window is touched.
void HotkeyDispatch::moveToDisplay(bool forward) {
    const auto window = front_.frontmostFocusedWindow();
    if (!window) return beep();
    platform::Accessibility& ax = *platform_.accessibility;
    const auto position = axPoint(ax, window->element, "AXPosition");
    const auto size = axSize(ax, window->element, "AXSize");
    if (!position || !size) return beep();
    const auto areas = services_.displays().areas();
    const auto display = ScreenGeometry::display(Rect(*position, *size), areas);
    if (!display) return beep();
    const auto target = DisplayMove::neighbor(display->id, areas, forward);
    if (!target) return beep();
    front_.moveWindow(window->element, window->record.processID, window->record.id, *target);
}

}  // namespace tamsel
