#pragma once

#include <limits>
#include <optional>
#include <string>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/windows/views/WindowListRoot.h"
#include "platform/Platform.h"

#include <QWidget>

#include "app/taskbar/QtMeasure.h"

namespace tamsel {

// The window list's root view: lays out and paints the model in the theme of the settings and
// the system's appearance, follows the pointer over rows and cards (writing the model's
// `hoveredWindowID`) and turns left clicks on a row, a card's picture, a close button or the
// hint into the model's callbacks.
class WindowListView : public QWidget {
public:
    WindowListView(WindowListModel& model, SettingsStore& store, const platform::Platform& platform,
                   QWidget* parent = nullptr);

    // Lays the content out again for the model as it is now; its ideal size.
    Size relayout();
    // The most the popup may take on its screen, for the layouts from now on.
    void setRoom(Size room) { room_ = room; }
    // Scrolls the rows by `points` (down for positive) as far as they go.
    void scrollBy(double points);
    const WindowListLayout& lastLayout() const { return layout_; }
    const std::optional<std::string>& hovered() const { return hovered_; }
    // The pointer at a point of the view (top-left origin); none when it left.
    void pointerAt(std::optional<Point> p);
    // A left click released at a point of the view.
    void clickAt(Point p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    WindowListModel& model_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    IconCache icons_;
    QtMeasure measure_;
    WindowListLayout layout_;
    std::optional<std::string> hovered_;
    Size room_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double scroll_ = 0;
    // The item the rows were scrolled for: another item starts at its top.
    std::string scrolledItem_;
    std::optional<Point> pointer_;
};

}  // namespace tamsel
