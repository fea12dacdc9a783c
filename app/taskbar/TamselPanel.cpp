#include "app/taskbar/TamselPanel.h"

#include "core/ScreenGeometry.h"
#include "platform/ProcessInfo.h"
#include "platform/WindowShadow.h"
#include "platform/Workspace.h"
#include "platform/host/RoundedWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace tamsel {

namespace {

QRect widgetGeometry(const Rect& frame, double primaryHeight) {
    const Rect r = ScreenGeometry::flip(frame, primaryHeight);
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

}  // namespace

TamselPanel::TamselPanel(const platform::Platform& platform)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint),
      platform_(platform) {
    static std::atomic<long long> counter{0};
    windowNumber_ = std::to_string(++counter);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Its views paint its shape (a popup's rounded corners): where nothing composites, what they
    // leave clear is cut away.
    host::RoundedWindow::keepPaintedShape(*this);
}

TamselPanel::~TamselPanel() { stopWatchingOtherApplications(); }

void TamselPanel::setAllowsKey(bool allows) {
    if (allows == allowsKey_) return;
    allowsKey_ = allows;
    // Told to the window system without re-creating the window, which would hide it.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !allows);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
    updateKeyState();
}

void TamselPanel::setUpAsOverlay(int windowLevel) {
    setAllowsKey(false);
    level = windowLevel;
    isFloatingPanel = true;
    hidesOnDeactivate = false;
    isOpaque = false;
    hasShadow = false;
    isMovable = false;
    isReleasedWhenClosed = false;
    setCollectionBehavior(canJoinAllSpaces | stationary | ignoresCycle);
}

void TamselPanel::makeKeyAndOrderFront() {
    show();
    if (!allowsKey_) return;
    keyTakenAway_ = false;
    activateWindow();
    // Already the active window: key again at once, as no activation change follows.
    updateKeyState();
}

void TamselPanel::orderOut() {
    hide();
    // A hidden window holds no keyboard focus, but the window system may keep it as its focus
    // window: it would then report no change when the panel is made key again, and the panel
    // would never become key. Letting the window system's part of the window go clears that;
    // showing makes another. The window object itself stays: it may still be delivering the event
    // that hid the panel (a click whose menu choice closed it), and Qt reads it after the handler.
    if (QWindow* window = windowHandle(); window && QGuiApplication::focusWindow() == window) window->destroy();
    updateKeyState();
}

void TamselPanel::showEvent(QShowEvent* event) {
    setProperty(platform::windowHasShadowProperty, hasShadow);
    QWidget::showEvent(event);
}

void TamselPanel::paintEvent(QPaintEvent* event) {
    if (!showsPanelsBelow) return;
    // Lower levels first, as the window server stacks them.
    std::vector<TamselPanel*> below;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* panel = dynamic_cast<TamselPanel*>(window);
        if (panel && panel != this && panel->isVisible() && panel->level < level &&
            panel->geometry().intersects(geometry()))
            below.push_back(panel);
    }
    std::stable_sort(below.begin(), below.end(),
                     [](const TamselPanel* a, const TamselPanel* b) { return a->level < b->level; });
    QPainter painter(this);
    for (TamselPanel* panel : below) {
        // Where its top-left stands in this panel.
        const QPoint offset = panel->geometry().topLeft() - geometry().topLeft();
        const QRegion shown = QRegion(event->rect().translated(-offset)) & QRegion(panel->rect());
        if (shown.isEmpty()) continue;
        // The region's top-left goes where the panel shows it.
        panel->render(&painter, shown.boundingRect().topLeft() + offset, shown, QWidget::DrawChildren);
    }
}

void TamselPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // The window system moved the activation itself: what it says now holds.
    keyTakenAway_ = false;
    updateKeyState();
}

void TamselPanel::updateKeyState() {
    const bool key = isKeyWindow();
    if (key == wasKey_) return;
    wasKey_ = key;
    if (key) {
        watchOtherApplications();
        return;
    }
    stopWatchingOtherApplications();
    if (windowDidResignKey) {
        // The delegate may hide the panel or change the callback.
        const auto resign = windowDidResignKey;
        resign();
    }
    if (platform_.notifications)
        platform_.notifications->post({platform::NotificationName::windowDidResignKey, windowNumber_, {}});
}

void TamselPanel::watchOtherApplications() {
    std::weak_ptr<int> alive = alive_;
    if (platform_.workspaceNotifications && !activationObserver_) {
        const int ownPID = platform_.processInfo ? platform_.processInfo->processIdentifier() : 0;
        activationObserver_ = platform_.workspaceNotifications->addObserver(
            platform::NotificationName::didActivateApplication,
            [this, alive, ownPID](const platform::Notification& note) {
                if (alive.expired()) return;
                const auto it = note.userInfo.find(platform::WorkspaceKey::application);
                const auto pid = it != note.userInfo.end() ? it->second.asInteger() : std::nullopt;
                if (pid && *pid != ownPID) otherApplicationTookKey();
            });
    }
    if (platform_.events && !clickMonitor_)
        clickMonitor_ = platform_.events->addGlobalMonitor(otherApplicationClicks, [this, alive](const platform::Event&) {
            if (!alive.expired()) otherApplicationTookKey();
        });
}

void TamselPanel::stopWatchingOtherApplications() {
    if (activationObserver_ && platform_.workspaceNotifications)
        platform_.workspaceNotifications->removeObserver(*activationObserver_);
    activationObserver_.reset();
    if (clickMonitor_ && platform_.events) platform_.events->removeMonitor(clickMonitor_);
    clickMonitor_ = 0;
}

void TamselPanel::otherApplicationTookKey() {
    keyTakenAway_ = true;
    updateKeyState();
}

void TamselPanel::setFrame(const Rect& frame, double primaryHeight, double duration) {
    frame_ = frame;
    const QRect target = widgetGeometry(frame, primaryHeight);
    if (animation_) animation_->stop();
    if (duration <= 0) {
        setGeometry(target);
        update();
        return;
    }
    if (!animation_) animation_ = new QPropertyAnimation(this, "geometry", this);
    animation_->setDuration(static_cast<int>(std::lround(duration * 1000)));
    animation_->setStartValue(geometry());
    animation_->setEndValue(target);
    animation_->start();
}

bool TamselPanel::isAnimating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

}  // namespace tamsel
