#pragma once

#include <memory>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/tray/CalendarPopup.h"
#include "app/tray/PopupSurface.h"
#include "app/tray/views/CalendarRoot.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

#include <QWidget>

class QCalendarWidget;

namespace tamsel {

class TamselPanel;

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
    QCalendarWidget* calendar_ = nullptr;
    CalendarLayout layout_;
    Signal<>::ScopedConnection storeChanged_;
};

// The calendar popup's panel: a non-activating panel at the pop-up-menu level on every desktop
// that never becomes key; each opening installs a fresh hosting view over a fresh root view.
class CalendarPanel final : public PopupSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    CalendarPanel(const platform::Platform& platform, SettingsStore& store, CalendarPopup& popup);
    ~CalendarPanel() override;

    bool isVisible() const override;
    void orderFrontRegardless() override;
    void orderOut() override;
    void setFrame(const Rect& frame) override;
    Size freshContent() override;

    TamselPanel& panel() { return *panel_; }
    // None before the first opening.
    CalendarPanelView* view() { return hosting_ ? &hosting_->root() : nullptr; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    CalendarPopup& popup_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<CalendarPanelView>* hosting_ = nullptr;
};

}  // namespace tamsel
