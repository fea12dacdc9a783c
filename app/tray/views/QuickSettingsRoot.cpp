/*
 * Paints the quick-settings popup and turns left-button input into changes of the tray status or
 * calls of the content's actions. relayout() builds the layout from the current status and
 * settings, and painting, hit tests and the tooltip read that same layout. The Qt mouse handlers
 * reduce events to points for pressAt, dragTo and releaseAt, which share the drag flag and the
 * pressed link. A published change of the status or the settings comes back through relayout() and
 * a repaint.
 */
#include "app/tray/views/QuickSettingsRoot.h"
#include "app/taskbar/PopupPalette.h"

#include <cmath>
#include <utility>

#include "app/tray/TrayStatus.h"
#include "core/Localization.h"
#include "platform/Appearance.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

namespace {

Point quickSettingsPointOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

}  // namespace

QuickSettingsRoot::QuickSettingsRoot(TrayStatus& status, SettingsStore& store, const platform::Platform& platform,
                                     QuickSettingsContent content, QWidget* parent)
    : QWidget(parent), status_(status), store_(store), platform_(platform), content_(std::move(content)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Must run before resize(), which reads the size it computes.
    relayout();
    resize(static_cast<int>(layout_.size.width), static_cast<int>(layout_.size.height));
    statusPublished_ = status_.published.connect([this] {
        relayout();
        update();
    });
    storePublished_ = store_.published.connect([this] {
        relayout();
        update();
    });
}

void QuickSettingsRoot::relayout() {
    style_ = ThemeStyle(store_.settings().theme, platform::colorSchemeOf(platform_.appearance));
    dressPopup(*this, style_);
    layout_ = QuickSettingsLayout::make(QuickSettingsValues::of(status_, content_.tamselKitInstalled), style_, measure_);
}

void QuickSettingsRoot::pressAt(Point p) {
    // A press on the mute button or the slider must not leave a link pending from an earlier
    // press.
    pressedLink_.reset();
    if (layout_.muteButton.contains(p)) {
        status_.setMuted(!status_.muted());
        return;
    }
    if (layout_.slider.contains(p)) {
        // A press on a disabled slider ends here: it starts no drag and isn't tried as a link.
        if (!layout_.sliderEnabled) return;
        dragging_ = true;
        status_.setVolume(layout_.sliderValue(p.x));
        return;
    }
    pressedLink_ = layout_.linkAt(p);
}

void QuickSettingsRoot::dragTo(Point p) {
    // The slider is checked again because a relayout during the drag may have disabled it.
    if (dragging_ && layout_.sliderEnabled) status_.setVolume(layout_.sliderValue(p.x));
}

void QuickSettingsRoot::releaseAt(Point p) {
    dragging_ = false;
    // The press is forgotten before an action runs, whatever the release hits.
    const auto pressed = std::exchange(pressedLink_, std::nullopt);
    const auto link = layout_.linkAt(p);
    // Compared by title, not by frame, since a relayout between press and release may have moved
    // the links. Releasing off the pressed link cancels the click.
    if (!pressed || !link || link->title != pressed->title) return;
    if (link->pane) {
        if (content_.onOpen) content_.onOpen(*link->pane);
    } else if (content_.onAudio) {
        content_.onAudio();
    }
}

bool QuickSettingsRoot::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (layout_.muteButton.contains(Point{static_cast<double>(help->pos().x()), static_cast<double>(help->pos().y())}))
        QToolTip::showText(help->globalPos(), QString::fromStdString(QuickSettingsLayout::muteTitle(status_.muted())), this);
    else
        QToolTip::hideText();
    return true;
}

void QuickSettingsRoot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, layout_.size.width, layout_.size.height);
    QPainterPath outline;
    outline.addRoundedRect(frame, style_.popupCornerRadius, style_.popupCornerRadius);
    // Set before both paint calls, so the background and the content are cut to the same rounded
    // corners.
    painter.setClipPath(outline);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    DrawingPainter::paintLayers(painter, style_.popupBackground(reduceTransparency), frame, &backdrop_);
    DrawingPainter::paint(painter, layout_.content, SymbolRegistry::shared());
}

void QuickSettingsRoot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt(quickSettingsPointOf(event));
}

void QuickSettingsRoot::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) dragTo(quickSettingsPointOf(event));
}

void QuickSettingsRoot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    releaseAt(quickSettingsPointOf(event));
}

}  // namespace tamsel
