/*
 * Puts the window list's view into an overlay panel and divides the surface's calls between the
 * two. fittingSize lays the view out and answers whole points; setFrame moves the panel and
 * stretches the hosting view over it.
 */
#include "app/windows/views/WindowListPanel.h"

#include <cmath>

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"

namespace tamsel {

WindowListPanel::WindowListPanel(const platform::Platform& platform, SettingsStore& store, WindowListModel& model)
    : platform_(platform), panel_(std::make_unique<TamselPanel>(platform)) {
    TamselPanel& p = *panel_;
    p.setUpAsOverlay(popUpMenuLevel);

    hosting_ = new PopupHostingView<WindowListView>(platform, model, store, platform);
    // As the Qt parent, the panel deletes the hosting view, which is why hosting_ is a plain
    // pointer that nothing here deletes.
    hosting_->setParent(&p);
    // The hooks reach the controller through the surface's own fields.
    hosting_->onMiddleClick = [this] {
        if (onMiddleClick) onMiddleClick();
    };
    hosting_->menuForRightClick = [this] {
        return menuForRightClick ? menuForRightClick() : std::nullopt;
    };
    hosting_->onMenuClosed = [this] {
        if (onMenuClosed) onMenuClosed();
    };
    // Only once the content is in place.
    p.hasShadow = true;
}

// Defined here because deleting the panel needs the complete TamselPanel, which the header only
// declares.
WindowListPanel::~WindowListPanel() = default;

bool WindowListPanel::isVisible() const { return panel_->isVisible(); }

void WindowListPanel::orderFrontRegardless() { panel_->orderFrontRegardless(); }

void WindowListPanel::orderOut() { panel_->orderOut(); }

Rect WindowListPanel::frame() const { return panel_->frame(); }

void WindowListPanel::setFrame(const Rect& frame) {
    panel_->setFrame(frame, BarPlacement::primaryHeight(platform_.screens->screens()));
    // Rounded up, a width of 200.4 gives 201, so no strip at the edge stays uncovered.
    hosting_->setGeometry(0, 0, static_cast<int>(std::ceil(frame.width())), static_cast<int>(std::ceil(frame.height())));
    hosting_->update();
}

Size WindowListPanel::fittingSize(Size room) {
    hosting_->root().setRoom(room);
    const Size size = hosting_->root().relayout();
    // Whole points, so the panel shows all of its content.
    return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace tamsel
