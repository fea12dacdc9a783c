#pragma once

#include <optional>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/tray/QuickSettingsSurface.h"
#include "app/tray/views/QuickSettingsLayout.h"
#include "core/Signal.h"
#include "platform/Platform.h"

#include <QWidget>

#include "app/taskbar/QtMeasure.h"

namespace tamsel {

class TrayStatus;

// The content of the quick-settings popup, laid out afresh whenever the tray status or the
// settings publish. The mute button flips the mute flag, the slider sets the volume at every
// move of a press or drag, and the links open their panes (or the audio product) through the
// content's actions. Its size follows the content only when it is made.
class QuickSettingsRoot final : public QWidget {
public:
    QuickSettingsRoot(TrayStatus& status, SettingsStore& store, const platform::Platform& platform,
                      QuickSettingsContent content, QWidget* parent = nullptr);

    const QuickSettingsLayout& layout() const { return layout_; }
    const ThemeStyle& style() const { return style_; }
    // A press, a drag and a release of the left button at points of the root.
    void pressAt(Point p);
    void dragTo(Point p);
    void releaseAt(Point p);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();

    TrayStatus& status_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    QuickSettingsContent content_;
    ThemeStyle style_;
    QtMeasure measure_;
    QuickSettingsLayout layout_;
    bool dragging_ = false;
    std::optional<QuickSettingsLink> pressedLink_;
    Signal<>::ScopedConnection statusPublished_;
    Signal<>::ScopedConnection storePublished_;
};

}  // namespace tamsel
