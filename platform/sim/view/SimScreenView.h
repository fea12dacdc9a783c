#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/ScreenScene.h"
#include "platform/sim/view/WindowChrome.h"

#include <QWidget>

namespace tamsel::sim {

// The stand-in for one display of the simulated Mac: a window at the display's frame that
// draws what the display shows. It reads the desktop again on the next turn of Qt's event loop
// after the desktop says something changed, and repaints only where the scene changed. This
// machine's keys and mouse on it become the simulated Mac's input (Alt is Option, Super is
// Command), which its event taps see first and its applications act on: a click brings a window
// and its application to the front, dragging a title bar moves the window.
class SimScreenView : public QWidget {
public:
    SimScreenView(SimDesktop& desktop, SimEvents& events, platform::DisplayID display);
    ~SimScreenView() override;

    // The Mac's virtual key code of a key of this machine; none for a key it has no code for.
    static std::optional<uint16_t> macKeyCode(int qtKey, bool keypad);
    // The Mac's modifier flags of this machine's modifiers.
    static uint64_t macFlags(Qt::KeyboardModifiers modifiers);

    // Reads the desktop again: follows the display's frame and repaints what it shows that
    // changed. Hides the window while the display is unplugged.
    void refresh();
    const std::optional<ScreenScene>& scene() const { return scene_; }
    // Draws the chrome of these windows (their shadows and edges) over what the display shows,
    // below the windows; none when null. They must outlive the screen or be set back to null.
    void drawChromeOf(const ShadowedWindows* windows);
    // Repaints where chrome changed (global coordinates).
    void chromeChanged(const QRegion& area);
    platform::DisplayID display() const { return display_; }

    // The user closed the window.
    std::function<void()> onClose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void mouse(QMouseEvent* event, platform::EventType type);
    void key(QKeyEvent* event, bool down);

    SimDesktop& desktop_;
    SimEvents& events_;
    platform::DisplayID display_;
    std::optional<ScreenScene> scene_;
    ScreenScene spare_;  // the scene before, to read the next one over
    std::optional<uint64_t> revision_;  // the desktop's when `scene_` was read; none when not known
    TitleCache titles_;
    WindowBodies bodies_;
    MenuBarBackdrop backdrop_;
    const ShadowedWindows* chrome_ = nullptr;
    SimDesktop::ChangeToken listener_ = 0;
    // Set while a refresh waits in Qt's event queue; the desktop may change on any thread.
    std::shared_ptr<std::atomic<bool>> refreshQueued_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tamsel::sim
