#include "platform/host/SurfaceStyle.h"

#include <algorithm>

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "core/SurfacePalette.h"
#include "platform/host/QtSurfaceLook.h"

namespace tamsel::host {

namespace {

Color colorOf(const QColor& c) { return Color::rgb(c.redF(), c.greenF(), c.blueF(), c.alphaF()); }

// The track: the ground of the view, a little towards the colour of a field.
Color scrollerTrack(const QPalette& palette) {
    return SurfaceColors::mixed(colorOf(palette.color(QPalette::Window)), colorOf(palette.color(QPalette::Base)), 0.5);
}

// How far the thumb stands inside the track: clear of the hairline and the track's ends.
constexpr int thumbInsetAcross = 3;
constexpr int thumbInsetAlong = 2;

}  // namespace

SurfaceStyle::SurfaceStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QSize SurfaceStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                     const QWidget* widget) const {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type != CT_PushButton) return size;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || button->text.isEmpty() || (button->features & QStyleOptionButton::Flat)) return size;
    // The title is centred in the contents' rectangle: it gets the padding on either side, with
    // the frame outside it.
    QStyleOptionButton probe = *button;
    probe.rect = QRect(QPoint(0, 0), size);
    const QRect inner = subElementRect(SE_PushButtonContents, &probe, widget);
    const int frame = std::max(inner.left(), size.width() - 1 - inner.right());
    size.setWidth(std::max(size.width(), contents.width() + 2 * (pushButtonPadding + frame)));
    return size;
}

QRect SurfaceStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                   const QWidget* widget) const {
    const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!bar) return QProxyStyle::subControlRect(control, option, sub, widget);
    // No arrows: the track runs the whole length and the thumb moves along all of it.
    const QRect track = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? track.width() : track.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumbLength = length;
    if (range > 0 && bar->pageStep > 0)
        thumbLength = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
    thumbLength = std::clamp(thumbLength, std::min(length, pixelMetric(PM_ScrollBarSliderMin, bar, widget)), length);
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumbLength, bar->upsideDown);
    const auto along = [&](int from, int to) {
        return horizontal ? QRect(track.x() + from, track.y(), to - from, track.height())
                          : QRect(track.x(), track.y() + from, track.width(), to - from);
    };
    QRect result;
    switch (sub) {
        case SC_ScrollBarGroove: result = track; break;
        case SC_ScrollBarSlider: result = along(start, start + thumbLength); break;
        case SC_ScrollBarSubPage: result = along(0, start); break;
        case SC_ScrollBarAddPage: result = along(start + thumbLength, length); break;
        default: return QRect();
    }
    return visualRect(bar->direction, bar->rect, result);
}

void SurfaceStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const Color track = scrollerTrack(bar->palette);
    const Color ink = colorOf(bar->palette.color(QPalette::WindowText));
    painter->save();
    painter->fillRect(bar->rect, qColor(track));
    // A hairline parts the track from what it scrolls.
    painter->setPen(qColor(SurfaceColors::mixed(track, ink, 0.12)));
    const QRect r = bar->rect;
    if (horizontal) painter->drawLine(r.topLeft(), r.topRight());
    else if (bar->direction == Qt::RightToLeft) painter->drawLine(r.topRight(), r.bottomRight());
    else painter->drawLine(r.topLeft(), r.bottomLeft());
    if ((bar->subControls & SC_ScrollBarSlider) && bar->maximum > bar->minimum) {
        QRectF thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        thumb = horizontal ? thumb.adjusted(thumbInsetAlong, thumbInsetAcross, -thumbInsetAlong, -thumbInsetAcross + 1)
                           : thumb.adjusted(thumbInsetAcross + 1, thumbInsetAlong, -thumbInsetAcross, -thumbInsetAlong);
        // Darker under the pointer and while dragged.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                            (bar->state & (State_MouseOver | State_Sunken));
        const Color colour = SurfaceColors::scrollerThumb(track, ink, active ? 4.5 : 3);
        const double radius = std::min(thumb.width(), thumb.height()) / 2;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(qColor(colour));
        painter->drawRoundedRect(thumb, radius, radius);
    }
    painter->restore();
}

}  // namespace tamsel::host
