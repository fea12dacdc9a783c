#pragma once

#include <memory>
#include <optional>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/tray/WeatherPopup.h"
#include "app/tray/views/WeatherPanelRoot.h"
#include "app/tray/views/PopupPanel.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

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

// The weather popup's panel.
using WeatherPanel = PopupPanel<WeatherPanelView, WeatherPopup>;

}  // namespace tamsel
