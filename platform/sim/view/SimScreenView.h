#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sim/view/ScreenScene.h"

#include <QWidget>

namespace tamsel::sim {

// The stand-in for one display of the simulated Mac: a window at the display's frame that
// draws what the display shows. It reads the desktop again on the next turn of Qt's event loop
// after the desktop says something changed, and repaints only where the scene changed. A click
// brings a window and its application to the front, as on the Mac; dragging a title bar moves
// the window.
class SimScreenView : public QWidget {
public:
    SimScreenView(SimDesktop& desktop, platform::DisplayID display);
    ~SimScreenView() override;

    // Reads the desktop again: follows the display's frame and repaints what it shows that
    // changed. Hides the window while the display is unplugged.
    void refresh();
    const std::optional<ScreenScene>& scene() const { return scene_; }
    platform::DisplayID display() const { return display_; }

    // The user closed the window.
    std::function<void()> onClose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Drag {
        uint64_t serial = 0;
        Point grab;  // where the title bar was taken, relative to the window
    };

    SimDesktop& desktop_;
    platform::DisplayID display_;
    std::optional<ScreenScene> scene_;
    std::optional<Drag> drag_;
    SimDesktop::ChangeToken listener_ = 0;
    // Set while a refresh waits in Qt's event queue; the desktop may change on any thread.
    std::shared_ptr<std::atomic<bool>> refreshQueued_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tamsel::sim
