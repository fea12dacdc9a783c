#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/taskmanager/TaskManagerChrome.h"
#include "app/taskmanager/TaskManagerLook.h"
#include "platform/Appearance.h"

#include <QPoint>
#include <QWidget>

namespace tamsel {

// One of the three caption buttons: its face follows the pointer's hover; a click acts on the
// application's key window and does nothing without one.
class CaptionButton : public QWidget {
public:
    using Kind = TaskManagerChrome::CaptionKind;

    CaptionButton(Kind kind, const TaskManagerLook& look, double height, const platform::Appearance& appearance,
                  QWidget* parent);

    Kind kind() const { return kind_; }
    bool hovered() const { return hovered_; }
    TaskManagerChrome::CaptionFace face() const;
    // The key window's action of this button.
    void perform();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Presses stay with the button: they neither drag nor zoom the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind kind_;
    const TaskManagerLook& look_;
    double height_;
    const platform::Appearance& appearance_;
    bool hovered_ = false;
};

// The custom title bar of the themed looks: background, the icon and title (which take no
// clicks), and the caption buttons. The rest of the bar is the drag area: a press moves the
// window with the window system's move where there is one, else by following the pointer; a
// double click zooms.
class TaskManagerTitleBar : public QWidget {
public:
    TaskManagerTitleBar(const TaskManagerLook& look, std::string title, const platform::Appearance& appearance,
                        QWidget* parent = nullptr);

    CaptionButton* button(CaptionButton::Kind kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void layOut();

    const TaskManagerLook& look_;
    std::string title_;
    const platform::Appearance& appearance_;
    CaptionButton* buttons_[3] = {};
    // Where the pointer grabbed the window, while it follows the pointer.
    std::optional<QPoint> grab_;
};

}  // namespace tamsel
