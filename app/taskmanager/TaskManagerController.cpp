/*
 * Opens the Task Manager window, ties the model's sampling to its being shown, and remembers its
 * frame in the defaults. Showing builds the window if there is none and starts sampling; closing
 * saves the frame, stops sampling, empties the display and posts the window's release to the main
 * loop. The posted step looks again before it acts, because the window may have been shown once
 * more in the meantime.
 */
#include "app/taskmanager/TaskManagerController.h"

#include <cmath>
#include <sstream>

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"

namespace tamsel {

TaskManagerController::TaskManagerController(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                             std::function<void()> trimMemorySoon, WindowMaker makeWindow)
    : platform_(platform),
      diagnostics_(diagnostics),
      trimMemorySoon_(std::move(trimMemorySoon)),
      makeWindow_(std::move(makeWindow)),
      model_(platform, diagnostics) {
    // The coordinator sets the hooks after the model exists; the model asks through them.
    model_.isUnresponsive = [this](int32_t pid) { return isUnresponsive ? isUnresponsive(pid) : false; };
    model_.onSwitchTo = [this](int32_t pid) {
        if (onSwitchTo) onSwitchTo(pid);
    };
}

// The window's hooks capture this, so they are cleared in case its release function keeps the
// window alive a while longer. The window member is declared after the model and so is destroyed
// before the model it was built around.
TaskManagerController::~TaskManagerController() {
    model_.stopSampling();
    if (window_) {
        window_->onWillClose = nullptr;
        window_->onFrameChange = nullptr;
    }
}

void TaskManagerController::show(std::optional<TaskManagerTab> tab) {
    if (tab) model_.setTab(*tab);
    if (!window_) {
        window_ = makeWindow_(model_);
        window_->onWillClose = [this] { windowWillClose(); };
        window_->onFrameChange = [this] { saveFrame(); };
        window_->setFrame(savedFrame().value_or(centredFrame()));
    }
    // Does nothing when a timer already runs, so showing an open window only brings it forward.
    model_.startSampling();
    platform_.application->activate(true);
    window_->makeKeyAndOrderFront();
    diagnostics_.info("task manager opened");
}

void TaskManagerController::windowWillClose() {
    saveFrame();
    // Stopping comes first: it drops the last snapshot, from which the rows could otherwise be
    // rebuilt after the display is cleared.
    model_.stopSampling();
    model_.clearDisplay();
    std::weak_ptr<int> alive = alive_;
    // Releasing the window here would destroy it, and the very hook being run, in the middle of
    // its own close.
    platform_.mainLoop->post([this, alive] {
        // The alive token is tested first because the controller itself may be gone. A visible
        // window means it was shown again, so it is kept.
        if (alive.expired() || !window_ || window_->isVisible()) return;
        window_->onWillClose = nullptr;
        window_->onFrameChange = nullptr;
        window_.reset();
        if (trimMemorySoon_) trimMemorySoon_();
    });
}

void TaskManagerController::saveFrame() {
    if (!window_) return;
    const auto screen = platform_.screens->mainScreen();
    // Without a screen its four numbers are written as zeros, which does no harm as only the
    // window's own four are read back.
    platform_.defaults->standard().set(frameKey, frameString(window_->frame(), screen ? screen->visibleFrame : Rect{}));
}

std::optional<Rect> TaskManagerController::savedFrame() const {
    const auto stored = platform_.defaults->standard().string(frameKey);
    return stored.value ? frameFromString(*stored.value) : std::nullopt;
}

Rect TaskManagerController::centredFrame() const {
    const auto screen = platform_.screens->mainScreen();
    // With no screen the area equals the window's size, which puts the window at 0, 0. On a 1440
    // by 900 area at the origin it lands at 340, 190.
    const Rect area = screen ? screen->visibleFrame : Rect{0, 0, contentWidth, contentHeight};
    return {std::round(area.midX() - contentWidth / 2), std::round(area.midY() - contentHeight / 2), contentWidth,
            contentHeight};
}

std::string TaskManagerController::frameString(const Rect& frame, const Rect& screen) {
    std::ostringstream out;
    for (double v : {frame.minX(), frame.minY(), frame.width(), frame.height(), screen.minX(), screen.minY(),
                     screen.width(), screen.height()})
        out << std::lround(v) << ' ';
    // Each number is followed by a space, so the last one is cut off, giving for example "340 190
    // 760 520 0 0 1440 900".
    std::string text = out.str();
    text.pop_back();
    return text;
}

std::optional<Rect> TaskManagerController::frameFromString(const std::string& text) {
    std::istringstream in(text);
    double x = 0, y = 0, w = 0, h = 0;
    if (!(in >> x >> y >> w >> h)) return std::nullopt;
    // Written as !(w > 0) the test also rejects a NaN, which w <= 0 would let through.
    if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return Rect{x, y, w, h};
}

}  // namespace tamsel
