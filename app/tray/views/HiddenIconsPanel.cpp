/*
 * Wraps a panel window that is filled once, at construction, with a hosting view over the icon
 * grid. fittingSize() lays the grid out anew to learn its size, and setFrame() then places the
 * panel and the content together.
 */
#include "app/tray/views/HiddenIconsPanel.h"

#include <cmath>

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"

namespace tamsel {

HiddenIconsPanel::HiddenIconsPanel(const platform::Platform& platform, SettingsStore& store, HiddenIconsPopup& popup)
    : platform_(platform), panel_(std::make_unique<TamselPanel>(platform)) {
    TamselPanel& p = *panel_;
    p.setUpAsOverlay(popUpMenuLevel);
    hosting_ = new PopupHostingView<HiddenIconsView>(platform, popup, store, platform);
    // The panel owns the hosting view from here on, so the raw pointer needs no delete.
    hosting_->setParent(&p);
    // The member is read at the time of the click, so it may be assigned after construction; while
    // unset, there is no menu.
    hosting_->menuForRightClick = [this] { return menuForRightClick ? menuForRightClick() : std::nullopt; };
    // Only once the content is in place.
    p.hasShadow = true;
}

HiddenIconsPanel::~HiddenIconsPanel() = default;

bool HiddenIconsPanel::isVisible() const { return panel_->isVisible(); }

void HiddenIconsPanel::orderFrontRegardless() { panel_->orderFrontRegardless(); }

void HiddenIconsPanel::orderOut() { panel_->orderOut(); }

void HiddenIconsPanel::setFrame(const Rect& frame) {
    panel_->setFrame(frame, BarPlacement::primaryHeight(platform_.screens->screens()));
    // Rounded up so that the content covers a fractional frame: 100.2 becomes 101.
    hosting_->setGeometry(0, 0, static_cast<int>(std::ceil(frame.width())), static_cast<int>(std::ceil(frame.height())));
    hosting_->update();
}

Size HiddenIconsPanel::fittingSize() {
    const Size size = hosting_->root().relayout();
    return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace tamsel
