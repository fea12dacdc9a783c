#pragma once

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/windows/views/WindowSwitcherRoot.h"
#include "platform/Platform.h"

#include <QWidget>

#include "app/taskbar/QtMeasure.h"

namespace tamsel {

// The switcher panel's content: lays out and paints the model in the theme of the settings and
// the system's appearance. It takes no pointer input: the switcher is driven by keys alone.
class WindowSwitcherView : public QWidget {
public:
    WindowSwitcherView(const WindowSwitcherModel& model, SettingsStore& store, const platform::Platform& platform,
                       QWidget* parent = nullptr);

    // Lays the content out again for the model as it is now; its ideal size.
    Size relayout();
    const WindowSwitcherLayout& lastLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const WindowSwitcherModel& model_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    IconCache icons_;
    QtMeasure measure_;
    WindowSwitcherLayout layout_;
};

}  // namespace tamsel
