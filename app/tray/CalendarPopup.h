#pragma once

#include <functional>
#include <memory>

#include "app/shell/TrayServicesSeam.h"
#include "app/tray/ClickAwayMonitor.h"
#include "app/tray/PopupSurface.h"
#include "platform/Platform.h"

namespace tamsel {

class SettingsStore;

// The clock's popup: today's date, a month calendar, "Open Calendar" and "Notifications". The
// clock toggles it; it never becomes key and closes when a mouse button goes down in another
// application. Each opening builds its content afresh, so the calendar starts at today. Made
// once and kept; the panel is only ordered out. Main thread.
class CalendarPopup final : public TrayPopupSeam {
public:
    static constexpr double gap = 8;
    static constexpr double margin = 6;
    static constexpr const char* calendarBundleID = "com.apple.iCal";

    using MakeSurface = std::function<std::unique_ptr<PopupSurface>(CalendarPopup&)>;
    // The store outlives the popup; the surface is made once, here.
    CalendarPopup(const platform::Platform& platform, SettingsStore& store, const MakeSurface& makeSurface);
    ~CalendarPopup() override;
    CalendarPopup(const CalendarPopup&) = delete;
    CalendarPopup& operator=(const CalendarPopup&) = delete;

    bool isVisible() const override;
    // Opens against the bar's clock, or closes when open.
    void show(TaskbarBarSeam& bar) override;
    void toggle(TaskbarBarSeam& bar) override { show(bar); }
    void close() override;

    // The two links; neither closes the popup.
    // Opens the Calendar application when it is installed; nothing otherwise.
    void openCalendar();
    // Presses Control Center's clock, else beeps.
    void showNotifications();

    PopupSurface& surface() { return *surface_; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    std::unique_ptr<PopupSurface> surface_;
    ClickAwayMonitor clickAway_{*platform_.events};
};

}  // namespace tamsel
