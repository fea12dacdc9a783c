/*
 * Hosts the TaskManagerView in a top-level window and provides the frame, zoom and close behaviour
 * that TaskManagerController uses. Frames cross this boundary with y growing upwards from the
 * bottom of the first screen, while Qt counts down from the top, so frame() and setFrame()
 * convert. The window is released through letGo(), which cuts its callbacks before the object
 * goes.
 */
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "app/taskbar/ViewMenus.h"

#include <algorithm>

#include "app/taskmanager/TaskManagerViewContent.h"
#include "app/taskmanager/views/TaskManagerView.h"
#include "core/Localization.h"
#include "platform/Screens.h"
#include "platform/WindowShadow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace tamsel {

TaskManagerWindow::TaskManagerWindow(TaskManagerModel& model, SettingsStore& store, const platform::Platform& platform)
    : QWidget(nullptr), platform_(platform) {
    // Closing only hides the window; its lifetime belongs to the handle that make() returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window server's shadow and edge, in its own frame or the custom one.
    setProperty(platform::windowHasShadowProperty, true);
    setWindowTitle(QString::fromStdString(tamsel::tr(TaskManagerViewContent::windowTitle)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TaskManagerView(model, store, platform, this);
    layout->addWidget(view_);
    setMinimumSize(static_cast<int>(TaskManagerViewContent::minimumWidth),
                   static_cast<int>(TaskManagerViewContent::minimumHeight));
    // The view reports only later changes, so the initial state has to be set by hand.
    setThemed(view_->look().kind != TaskManagerLook::Kind::mac);
    view_->onThemedChange = [this](bool themed) { setThemed(themed); };
    if (platform_.distributedNotifications)
        appearanceObserver_ = platform_.distributedNotifications->addObserver(
            platform::NotificationName::interfaceThemeChanged, [this](const platform::Notification&) { view_->restyle(); });
}

TaskManagerWindow::~TaskManagerWindow() {
    // Zero means there is no observer. letGo() resets the value, so the observer is not removed
    // twice.
    if (appearanceObserver_) platform_.distributedNotifications->removeObserver(appearanceObserver_);
}

TaskManagerController::WindowHandle TaskManagerWindow::make(TaskManagerModel& model, SettingsStore& store,
                                                            const platform::Platform& platform) {
    // The handle's deleter calls letGo() instead of deleting, so the window may be released from
    // within one of its own events.
    return TaskManagerController::WindowHandle(
        new TaskManagerWindow(model, store, platform),
        {[](TaskManagerWindowSeam* window) { static_cast<TaskManagerWindow*>(window)->letGo(); }});
}

void TaskManagerWindow::letGo() {
    // Hears nothing more; goes once the event being delivered, and any menu or alert opened
    // while delivering it, is over.
    if (appearanceObserver_) platform_.distributedNotifications->removeObserver(appearanceObserver_);
    appearanceObserver_ = 0;
    // The window can outlive its release for a moment, and events in that time must not reach the
    // former owner.
    onWillClose = nullptr;
    onFrameChange = nullptr;
    ViewMenus::letGo(*this);
}

void TaskManagerWindow::setThemed(bool themed) {
    themed_ = themed;
    // Changing the flags of a shown window hides it; it shows again at once.
    const bool shown = QWidget::isVisible();
    setWindowFlag(Qt::FramelessWindowHint, themed);
    if (shown) show();
}

double TaskManagerWindow::primaryHeight() const {
    const auto screens = platform_.screens->screens();
    return screens.empty() ? 0 : screens.front().frame.height();
}

Rect TaskManagerWindow::frame() const {
    const QRect g = geometry();
    // On a first screen 1080 high, a window with its top at 100 and a height of 500 has its lower
    // edge at 1080 - 100 - 500 = 480. setFrame() reverses this: 1080 - 980 = 100.
    return {static_cast<double>(g.x()), primaryHeight() - g.y() - g.height(), static_cast<double>(g.width()),
            static_cast<double>(g.height())};
}

void TaskManagerWindow::setFrame(const Rect& frame) {
    // A frame below the minimum grows to the right and downwards, because the top is taken from
    // the requested frame.
    const double w = std::max(frame.width(), TaskManagerViewContent::minimumWidth);
    const double h = std::max(frame.height(), TaskManagerViewContent::minimumHeight);
    // Move and resize events sent during setGeometry() would otherwise be reported as if the user
    // had changed the frame.
    placing_ = true;
    // The top edge stays where the frame puts it.
    setGeometry(static_cast<int>(frame.minX()), static_cast<int>(primaryHeight() - frame.maxY()), static_cast<int>(w),
                static_cast<int>(h));
    placing_ = false;
}

void TaskManagerWindow::makeKeyAndOrderFront() {
    show();
    raise();
    activateWindow();
}

void TaskManagerWindow::zoom() {
    const auto screen = platform_.screens->mainScreen();
    if (!screen) return;
    // Goes back only while the window still fills the visible frame exactly. If it was moved or
    // resized since, this counts as a new zoom and the current frame replaces the remembered one.
    if (unzoomed_ && frame() == screen->visibleFrame) {
        setFrame(*unzoomed_);
        unzoomed_.reset();
    } else {
        unzoomed_ = frame();
        setFrame(screen->visibleFrame);
    }
    // setFrame() keeps quiet, so the change is reported once here.
    if (onFrameChange) onFrameChange();
}

// Takes Qt's coordinates, without the flip of setFrame(). `placing_` is not set, so a drag is
// reported through moveEvent().
void TaskManagerWindow::moveTopLeft(QPoint point) { move(point); }

void TaskManagerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onWillClose) onWillClose();
}

void TaskManagerWindow::moveEvent(QMoveEvent*) {
    if (!placing_ && onFrameChange) onFrameChange();
}

void TaskManagerWindow::resizeEvent(QResizeEvent*) {
    if (!placing_ && onFrameChange) onFrameChange();
}

}  // namespace tamsel
