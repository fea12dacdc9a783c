#pragma once

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include <limits>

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

    // The most the panel may take on its screen, for the layouts from now on.
    void setRoom(Size room) { room_ = room; }
    // Lays the content out again for the model as it is now, the selection's row in view; its
    // ideal size.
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
    Size room_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    // The first row shown: the rows move only as far as the selection needs.
    int firstRow_ = 0;
};

}  // namespace tamsel
