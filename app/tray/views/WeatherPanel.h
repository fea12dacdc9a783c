#pragma once

#include <memory>
#include <optional>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/tray/PopupSurface.h"
#include "app/tray/WeatherPopup.h"
#include "app/tray/views/WeatherPanelRoot.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

class TamselPanel;

// The weather popup's root view: lays out and paints the shared weather in the theme of the
// settings and the system's appearance, again whenever the weather or the settings change, and
// hands clicks on its links to the popup.
class WeatherPanelView : public QWidget {
public:
    WeatherPanelView(WeatherPopup& popup, SettingsStore& store, const platform::Platform& platform,
                     QWidget* parent = nullptr);

    Size relayout();
    const WeatherPanelLayout& lastLayout() const { return layout_; }
    void clickAt(Point p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WeatherPopup& popup_;
    SettingsStore& store_;
    platform::Platform platform_;
    WeatherPanelLayout layout_;
    Signal<>::ScopedConnection weatherChanged_, storeChanged_;
};

// The weather popup's panel: a non-activating panel at the pop-up-menu level on every desktop
// that never becomes key; each opening installs a fresh hosting view over a fresh root view.
class WeatherPanel final : public PopupSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    WeatherPanel(const platform::Platform& platform, SettingsStore& store, WeatherPopup& popup);
    ~WeatherPanel() override;

    bool isVisible() const override;
    void orderFrontRegardless() override;
    void orderOut() override;
    void setFrame(const Rect& frame) override;
    Size freshContent() override;

    TamselPanel& panel() { return *panel_; }
    // None before the first opening.
    WeatherPanelView* view() { return hosting_ ? &hosting_->root() : nullptr; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    WeatherPopup& popup_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<WeatherPanelView>* hosting_ = nullptr;
};

}  // namespace tamsel
