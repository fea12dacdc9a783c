#pragma once

#include "app/settings/SettingsPages.h"
#include "app/shell/SettingsNavigation.h"

#include <QWidget>

class QScrollArea;

namespace tamsel {

class AppCoordinator;
class SettingsPageView;

// The sidebar: the pages' rows with their symbols and titles, the shown page's row marked. A
// click on a row shows its page; a click below the rows keeps the page.
class SettingsSidebarView final : public QWidget {
public:
    SettingsSidebarView(SettingsNavigation& navigation, const platform::Platform& platform, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SettingsNavigation& navigation_;
    platform::Platform platform_;
};

// The window's content, 780 × 580: the sidebar, a divider, and the page of the selected tab in
// a scrolling detail area. A newly selected tab gets its page built afresh.
class SettingsView final : public QWidget {
public:
    SettingsView(const SettingsContext& context, SettingsNavigation& navigation, AppCoordinator& coordinator,
                 QWidget* parent);

    SettingsTab shownTab() const { return shownTab_; }
    SettingsPageView& pageView() const { return *pageView_; }
    SettingsSidebarView& sidebar() const { return *sidebar_; }
    QScrollArea& detail() const { return *scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPage(SettingsTab tab);

    SettingsContext context_;
    SettingsNavigation& navigation_;
    AppCoordinator& coordinator_;
    SettingsSidebarView* sidebar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    SettingsPageView* pageView_ = nullptr;
    SettingsTab shownTab_ = SettingsTab::general;
    Signal<const SettingsTab&>::ScopedConnection tabObserver_;
};

}  // namespace tamsel
