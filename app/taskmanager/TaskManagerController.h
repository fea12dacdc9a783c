#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/TaskManagerServicesSeam.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "core/Geometry.h"
#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// The Task Manager window as its controller sees it. Frames are in AppKit's bottom-left-origin
// screen coordinates.
class TaskManagerWindowSeam {
public:
    virtual ~TaskManagerWindowSeam() = default;
    // Told when the window is closing (it is hidden, not released).
    std::function<void()> onWillClose;
    // Told when the user moved or resized the window.
    std::function<void()> onFrameChange;

    virtual Rect frame() const = 0;
    // Kept at least at the window's minimum size.
    virtual void setFrame(const Rect& frame) = 0;
    virtual bool isVisible() const = 0;
    virtual void makeKeyAndOrderFront() = 0;
    // The window's normal close path.
    virtual void performClose() = 0;
};

// Owns the Task Manager's model and its window: builds the window on demand around the main
// view, samples while it is shown, and lets the window go on the next main-queue turn after it
// closed. The window's frame is kept in the defaults under its autosave name.
class TaskManagerController final : public TaskManagerControllerSeam {
public:
    static constexpr const char* frameAutosaveName = "TamselTaskManager";
    static constexpr const char* frameKey = "NSWindow Frame TamselTaskManager";
    static constexpr double contentWidth = 760;
    static constexpr double contentHeight = 520;

    // How a window goes when the controller lets it go: deleted, unless its maker says otherwise
    // (a window on screen may be let go while it is still delivering an event).
    struct WindowRelease {
        std::function<void(TaskManagerWindowSeam*)> letGo;
        void operator()(TaskManagerWindowSeam* window) const {
            if (letGo)
                letGo(window);
            else
                delete window;
        }
    };
    using WindowHandle = std::unique_ptr<TaskManagerWindowSeam, WindowRelease>;
    using WindowMaker = std::function<WindowHandle(TaskManagerModel& model)>;

    TaskManagerController(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                          std::function<void()> trimMemorySoon, WindowMaker makeWindow);
    ~TaskManagerController() override;
    TaskManagerController(const TaskManagerController&) = delete;
    TaskManagerController& operator=(const TaskManagerController&) = delete;

    void show(std::optional<TaskManagerTab> tab) override;
    void windowWillClose();

    TaskManagerModel& model() { return model_; }
    TaskManagerWindowSeam* window() const { return window_.get(); }

    // The defaults' text of a saved frame ("x y w h" of the window, then of its screen), and the
    // window's frame read back from it; none when the text does not hold four numbers and a
    // positive size.
    static std::string frameString(const Rect& frame, const Rect& screen);
    static std::optional<Rect> frameFromString(const std::string& text);

private:
    void saveFrame();
    std::optional<Rect> savedFrame() const;
    Rect centredFrame() const;

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::function<void()> trimMemorySoon_;
    WindowMaker makeWindow_;
    TaskManagerModel model_;
    WindowHandle window_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
