#pragma once

#include <memory>
#include <optional>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/tray/WeatherPopup.h"
#include "app/tray/views/WeatherPanelRoot.h"
#include "app/tray/views/PopupPanel.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

// The weather popup's root view: lays out and paints the shared weather in the theme of the
// settings and the system's appearance, again whenever the weather, the settings or the
// attribution mark's picture change, and hands clicks on its links to the popup. It asks the
// popup for the mark of the appearance and shows its picture once loaded.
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
    // The mark's picture, and the bytes it was made from.
    std::shared_ptr<const platform::CapturedImage> markPicture(const std::shared_ptr<const std::string>& bytes);

    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    WeatherPanelLayout layout_;
    std::shared_ptr<const std::string> markBytes_;
    std::shared_ptr<const platform::CapturedImage> mark_;
    Signal<>::ScopedConnection weatherChanged_, storeChanged_, markChanged_;
};

// The weather popup's panel.
using WeatherPanel = PopupPanel<WeatherPanelView, WeatherPopup>;

}  // namespace tamsel
