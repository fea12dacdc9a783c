/*
 * Shows a surface made by the caller's factory next to the taskbar clock and pairs it with a click
 * monitor that show() starts and close() stops.
 */
#include "app/tray/CalendarPopup.h"

#include "app/shell/SettingsStore.h"
#include "app/tray/MenuBarClock.h"
#include "core/ScreenGeometry.h"
#include "platform/Beeper.h"
#include "platform/Workspace.h"

namespace tamsel {

CalendarPopup::CalendarPopup(const platform::Platform& platform, SettingsStore& store, const MakeSurface& makeSurface)
    : platform_(platform), store_(store) {
    // The factory gets this object before surface_ is set, so it may keep the reference but must
    // not call isVisible, show or close on it yet.
    surface_ = makeSurface(*this);
}

CalendarPopup::~CalendarPopup() = default;

bool CalendarPopup::isVisible() const { return surface_->isVisible(); }

void CalendarPopup::show(TaskbarBarSeam& bar) {
    if (surface_->isVisible()) {
        close();
        return;
    }
    const Size size = surface_->freshContent();
    // A bar that reports no clock frame has its whole panel as the anchor.
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::clock)).value_or(bar.panelFrame());
    surface_->setFrame(ScreenGeometry::popupFrame(size, anchor, PopupAlignment::end(), store_.settings().edge,
                                                  bar.panelFrame(), bar.display().screen.visibleFrame, gap, margin));
    surface_->orderFrontRegardless();
    // Capturing this is sound because clickAway_ is a member whose destructor removes the monitor.
    clickAway_.start([this] { close(); });
}

void CalendarPopup::close() {
    clickAway_.stop();
    surface_->orderOut();
}

void CalendarPopup::openCalendar() {
    const auto path = platform_.workspace->urlForApplication(calendarBundleID);
    if (!path) return;
    platform_.workspace->openApplication(*path, {}, [](auto, auto) {});
}

void CalendarPopup::showNotifications() {
    if (!pressMenuBarClock(platform_)) platform_.beeper->beep();
}

}  // namespace tamsel
