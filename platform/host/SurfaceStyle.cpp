#include "platform/host/SurfaceStyle.h"

#include <algorithm>

#include <cmath>

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include "core/SurfacePalette.h"
#include "platform/WindowShadow.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/RoundedWindow.h"

namespace tamsel::host {

namespace {

Color colorOf(const QColor& c) { return Color::rgb(c.redF(), c.greenF(), c.blueF(), c.alphaF()); }

// The track: the ground of the view, a little towards the colour of a field.
Color scrollerTrack(const QPalette& palette) {
    return SurfaceColors::mixed(colorOf(palette.color(QPalette::Window)), colorOf(palette.color(QPalette::Base)), 0.5);
}

// A menu's ground: Fusion's, a shade lighter than a field's.
QColor menuGround(const QPalette& palette) { return palette.base().color().lighter(108); }

// How far the thumb stands inside the track: clear of the hairline and the track's ends.
constexpr int thumbInsetAcross = 3;
constexpr int thumbInsetAlong = 2;

}  // namespace

SurfaceStyle::SurfaceStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void SurfaceStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        // Its corners are clear, the screen's below them; set before its window is made.
        menu->setAttribute(Qt::WA_TranslucentBackground);
        menu->setProperty(platform::windowHasShadowProperty, true);
        RoundedWindow::keepCorners(*menu, menuCornerRadius);
    }
}

int SurfaceStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        // The window server draws the one hairline around a menu.
        case PM_MenuPanelWidth: return 0;
        case PM_MenuHMargin:
        case PM_MenuVMargin: return menuInset;
        case PM_MenuScrollerHeight: return menuScrollerHeight;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int SurfaceStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // A menu taller than the screen scrolls, as the Mac's do, rather than break into columns.
    if (hint == SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void SurfaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    switch (element) {
        case PE_PanelMenu:
            // The ground, rounded, without a frame.
            RoundedWindow::paintGround(*painter, widget, QRectF(option->rect), menuCornerRadius,
                                       menuGround(option->palette));
            return;
        case PE_FrameMenu: return;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void SurfaceStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_MenuScroller) {
        // The Mac's scroll arrow: a small solid triangle in the text's colour, centred on the
        // menu's own ground.
        const QRectF band(option->rect);
        const bool down = option->state & State_DownArrow;
        const double w = 9, h = 5.5;
        const QPointF c = band.center();
        const double tip = down ? c.y() + h / 2 : c.y() - h / 2, base = down ? c.y() - h / 2 : c.y() + h / 2;
        QPainterPath arrow;
        arrow.moveTo(c.x() - w / 2, base);
        arrow.lineTo(c.x() + w / 2, base);
        arrow.lineTo(c.x(), tip);
        arrow.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, option->palette.color(QPalette::Normal, QPalette::Text));
        painter->restore();
        return;
    }
    const auto* item = element == CE_MenuItem && qobject_cast<const QMenu*>(widget)
                           ? qstyleoption_cast<const QStyleOptionMenuItem*>(option)
                           : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRectF r(item->rect);
    const Color ink = colorOf(item->palette.color(QPalette::Text));
    const Color ground = colorOf(menuGround(item->palette));
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // A hairline across the item, inset as the highlight's text is.
        painter->save();
        painter->setPen(qColor(SurfaceColors::mixed(ground, ink, 0.16)));
        const double y = std::floor(r.center().y()) + 0.5;
        painter->drawLine(QPointF(r.left() + menuInset, y), QPointF(r.right() - menuInset, y));
        painter->restore();
        return;
    }
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    if (selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(item->palette.color(QPalette::Highlight));
        painter->drawRoundedRect(r, menuHighlightRadius, menuHighlightRadius);
        painter->restore();
    }
    // Fusion draws the title, the key and the submenu's arrow; its highlight and its check box
    // give way to the ones above and below.
    QStyleOptionMenuItem rest = *item;
    rest.palette.setColor(QPalette::Highlight, Qt::transparent);
    const bool ticked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    rest.checkType = QStyleOptionMenuItem::NotCheckable;
    QProxyStyle::drawControl(element, &rest, painter, widget);
    if (!ticked) return;
    // The check mark stands where Fusion puts its box: a column as wide as the item is high, at
    // least 21 points, at the item's start.
    const double column = std::max(r.height() * 0.79, double(std::max(item->maxIconWidth, 21)));
    const double side = std::min(column, r.height()) * 0.62;
    const QRectF mark(r.left() + 4 + (column - side) / 2, r.center().y() - side / 2, side, side);
    const QPalette::ColorGroup group = item->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QPainterPath tick;
    tick.moveTo(mark.left() + 0.1 * side, mark.top() + 0.55 * side);
    tick.lineTo(mark.left() + 0.4 * side, mark.top() + 0.85 * side);
    tick.lineTo(mark.left() + 0.92 * side, mark.top() + 0.15 * side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text),
                         std::max(1.5, side / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
    painter->restore();
}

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
