/*
 * Shows, slides in and hides the window that carries the Start menu's root view. fittingSize()
 * tells how large the root wants to be, showAt() places the panel at once, slideIn() animates it
 * there and orderOut() takes it away. The last three stop a running slide first, because the slide
 * writes the same opacity and geometry they set. When a slide reaches its end, the target frame is
 * also set through setFrame(), so the panel's own record agrees with where it stands.
 */
#include "app/start/views/StartMenuPanel.h"

#include <cmath>

#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"
#include "core/Localization.h"
#include "core/ScreenGeometry.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

// Qt animates whole pixels from a top-left origin, so the frame is flipped first and then rounded,
// halves away from zero: a width of 560.5 becomes 561.
QRect startPanelGeometry(const Rect& frame, double primaryHeight) {
    const Rect r = ScreenGeometry::flip(frame, primaryHeight);
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

// The system's ease-out timing: a cubic Bézier with control points (0, 0) and (0.58, 1).
QEasingCurve startEaseOut() {
    // A spline curve in Qt has to end at (1, 1). With these points half the distance is covered
    // after about 34 percent of the time.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

}  // namespace

StartMenuPanel::StartMenuPanel(const platform::Platform& platform, SettingsStore& store, AppCatalog& catalog,
                               IconCache& icons, StartMenuModel& model)
    : platform_(platform), panel_(std::make_unique<TamselPanel>(platform)) {
    panel_->setUpAsOverlay(popUpMenuLevel);
    // The panel owns this view once it is its parent, hence the raw pointer. setParent() hides a
    // widget, so show() has to come after it.
    hosting_ = new PopupHostingView<StartMenuRoot>(platform, model, store, catalog, icons, platform);
    hosting_->setParent(panel_.get());
    hosting_->show();
    panel_->setAllowsKey(true);
    panel_->hasShadow = true;
    panel_->setAccessibleName(QString::fromStdString(tr("Start")));
    panel_->windowDidResignKey = [this] {
        if (onResignKey) onResignKey();
    };

    slide_ = new QParallelAnimationGroup(panel_.get());
    fade_ = new QPropertyAnimation(panel_.get(), "windowOpacity");
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setEasingCurve(startEaseOut());
    move_ = new QPropertyAnimation(panel_.get(), "geometry");
    move_->setEasingCurve(startEaseOut());
    slide_->addAnimation(fade_);
    slide_->addAnimation(move_);
    // The panel's own record of its frame follows once it stands there.
    QObject::connect(slide_, &QAbstractAnimation::finished, panel_.get(),
                     [this] { panel_->setFrame(slideTarget_, primaryHeight()); });
}

StartMenuPanel::~StartMenuPanel() { stopSlide(); }

double StartMenuPanel::primaryHeight() const {
    return platform_.screens ? BarPlacement::primaryHeight(platform_.screens->screens()) : 0;
}

bool StartMenuPanel::isVisible() const { return panel_->isVisible(); }

Size StartMenuPanel::fittingSize() {
    const Size size = root().fittingSize();
    hosting_->setGeometry(0, 0, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    return size;
}

// Stopping halfway emits no finished(), so slideTarget_ is not applied and the opacity stays where
// it had got to; showAt() therefore sets it back to 1.
void StartMenuPanel::stopSlide() { slide_->stop(); }

void StartMenuPanel::showAt(const Rect& frame) {
    stopSlide();
    panel_->setWindowOpacity(1);
    panel_->setFrame(frame, primaryHeight());
    panel_->makeKeyAndOrderFront();
}

void StartMenuPanel::slideIn(const Rect& from, const Rect& frame, double duration) {
    stopSlide();
    const double height = primaryHeight();
    // Transparent and at its starting place before it comes to the front, so it does not flash up
    // in full or at its old frame.
    panel_->setWindowOpacity(0);
    panel_->setFrame(from, height);
    panel_->makeKeyAndOrderFront();

    slideTarget_ = frame;
    // Seconds to milliseconds: 0.25 becomes 250.
    const int milliseconds = static_cast<int>(std::lround(duration * 1000));
    fade_->setDuration(milliseconds);
    move_->setDuration(milliseconds);
    move_->setStartValue(panel_->geometry());
    move_->setEndValue(startPanelGeometry(frame, height));
    slide_->start();
}

void StartMenuPanel::orderOut() {
    stopSlide();
    panel_->orderOut();
}

}  // namespace tamsel
