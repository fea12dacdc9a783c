#pragma once

#include <optional>

#include "app/taskmanager/TaskManagerController.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

class SettingsStore;
class TaskManagerView;

// The Task Manager's top-level window around its main view. A themed look takes the window's
// own title bar away (the custom one stands in its place); `mac` gives it back. Closing hides
// the window and tells the controller. Frames are in AppKit's bottom-left-origin coordinates,
// turned into the widget's geometry with the primary display's height.
class TaskManagerWindow final : public QWidget, public TaskManagerWindowSeam {
public:
    TaskManagerWindow(TaskManagerModel& model, SettingsStore& store, const platform::Platform& platform);
    ~TaskManagerWindow() override;

    // A window for the controller, which goes once the event it may be delivering is done: it
    // can close while a menu or alert opened from its view runs its own loop.
    static TaskManagerController::WindowHandle make(TaskManagerModel& model, SettingsStore& store,
                                                    const platform::Platform& platform);

    TaskManagerView& view() const { return *view_; }
    // Whether the window wears the custom frame (no title bar of its own).
    bool isThemed() const { return themed_; }

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    bool isVisible() const override { return QWidget::isVisible(); }
    void makeKeyAndOrderFront() override;
    void performClose() override { close(); }

    // Fills the main screen's visible frame, or goes back to the frame it had before.
    void zoom();
    // Moves the window's top-left corner to a point of the widget's space.
    void moveTopLeft(QPoint point);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void letGo();
    void setThemed(bool themed);
    double primaryHeight() const;

    platform::Platform platform_;
    TaskManagerView* view_ = nullptr;
    bool themed_ = false;
    bool placing_ = false;
    std::optional<Rect> unzoomed_;
    platform::ObserverToken appearanceObserver_ = 0;
};

}  // namespace tamsel
