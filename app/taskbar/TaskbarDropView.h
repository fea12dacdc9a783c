#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/DraggingInfo.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

#include <QWidget>

class QDropEvent;
class QMimeData;

namespace tamsel {

class TaskbarBarController;

// The content of a bar's panel. It holds the hosting view, which takes no drags, so every drag
// over the bar comes here: application bundles dropped anywhere are pinned where they land,
// other files dropped on a button open with its application, and files held on a running
// button for a moment bring the application forward. Main thread only.
class TaskbarDropView : public QWidget {
public:
    enum class DragOperation { none = 0, copy = 1, link = 2 };

    // A file drag brings the button's application forward after resting on it this long.
    static constexpr double hoverActivationDelay = 0.6;
    // The window system tells of a drag only when it moves; a resting drag is asked again this
    // often.
    static constexpr double restingInterval = 0.1;

    TaskbarDropView(const platform::Platform& platform, QWidget* parent = nullptr);
    ~TaskbarDropView() override;

    std::weak_ptr<TaskbarBarController*> controller;
    // The button the current file drag rests on, since when (uptime), and whether its
    // application was brought forward.
    std::optional<std::string> hoverItem;
    double hoverSince = 0;
    bool hoverDone = false;

    // A drag entered or moved.
    DragOperation updateDrag(const DraggingInfo& info);
    void dragExited();
    // A drop; whether it was taken.
    bool performDrop(const DraggingInfo& info);

    // The dragged files.
    std::vector<std::string> fileURLs(const DraggingInfo& info) const;
    // The dragged application bundles, aliases and symbolic links resolved, in drag order.
    std::vector<std::string> appURLs(const DraggingInfo& info) const;
    // Pins the bundles at the pinned button position of the point.
    void pinDroppedApps(const std::vector<std::string>& applications, Point point);

    // The dragged local files of Qt's drag data at a point of the view.
    static DraggingInfo draggingInfo(const QMimeData* data, Point location);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TaskbarBarController* bar() const;
    void answer(QDropEvent* event, DragOperation operation);
    void stopResting();

    platform::Platform platform_;
    // The last drag seen and the timer that asks it again while it rests.
    DraggingInfo resting_;
    std::shared_ptr<platform::Timer> restingTimer_;
};

}  // namespace tamsel
