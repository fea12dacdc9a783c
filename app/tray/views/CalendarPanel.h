#pragma once

#include <memory>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/tray/CalendarPopup.h"
#include "app/tray/views/CalendarRoot.h"
#include "app/tray/views/PopupPanel.h"
#include "platform/Platform.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;

namespace tamsel {

// The calendar popup's root view: today's date, a month calendar opened on today in the theme's
// colours and the two links, in the theme of the settings and the system's appearance, laid out
// again whenever the settings change. Clicks on the links go to the popup.
class CalendarPanelView : public QWidget {
public:
    CalendarPanelView(CalendarPopup& popup, SettingsStore& store, const platform::Platform& platform,
                      QWidget* parent = nullptr);

    Size relayout();
    const CalendarLayout& lastLayout() const { return layout_; }
    QCalendarWidget& calendar() { return *calendar_; }
    void clickAt(Point p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyTheme(const ThemeStyle& style);

    CalendarPopup& popup_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    QCalendarWidget* calendar_ = nullptr;
    QDate today_;
    CalendarLayout layout_;
    Signal<>::ScopedConnection storeChanged_;
};

// The calendar popup's panel.
using CalendarPanel = PopupPanel<CalendarPanelView, CalendarPopup>;

}  // namespace tamsel
