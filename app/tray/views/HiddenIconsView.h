#pragma once

#include <optional>
#include <string>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/taskbar/MaterialBackdrop.h"
#include "app/tray/HiddenIconsPopup.h"
#include "app/tray/views/HiddenIconsRoot.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

// The hidden-icons popup's root view: lays out and paints the popup's entries in the theme of
// the settings and the system's appearance, follows the pointer over the cells (the model's
// `hoveredID`, and the hovered entry's name as tooltip) and hands a left click on a cell to the
// model's `onSelect`.
class HiddenIconsView : public QWidget {
public:
    HiddenIconsView(HiddenIconsPopup& popup, SettingsStore& store, const platform::Platform& platform,
                    QWidget* parent = nullptr);

    // Lays the grid out again for the entries as they are now; its ideal size.
    Size relayout();
    // The grid as last laid out, brought up to date first when its content changed since.
    const HiddenIconsLayout& lastLayout();
    // The pointer at a point of the view (top-left origin); none when it left.
    void pointerAt(std::optional<Point> p);
    void clickAt(Point p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A content change while the panel is hidden only marks the grid stale: the entries look
    // applications up on disk, and every application switch notes a recent application.
    void contentChanged();
    void bringUpToDate();

    HiddenIconsPopup& popup_;
    SettingsStore& store_;
    platform::Platform platform_;
    // The material behind the background, made after `platform_`.
    MaterialBackdrop backdrop_{*this, platform_.materials};
    HiddenIconsLayout layout_;
    bool stale_ = false;
    std::optional<std::string> inside_;
    Signal<>::ScopedConnection contentChanged_;
    Signal<const std::optional<std::string>&>::ScopedConnection hoverChanged_;
};

}  // namespace tamsel
