/*
 * Paints the bar's or popup's background as layers taken from the current style, with a backdrop
 * handed to the painter for them.
 */
#include "app/taskbar/BackgroundView.h"

#include <QPainter>

#include "app/taskbar/DrawingPainter.h"

namespace tamsel {

BackgroundView::BackgroundView(Kind kind, const platform::Appearance& appearance, platform::Materials* materials,
                               QWidget* parent)
    : QWidget(parent), kind_(kind), appearance_(appearance), backdrop_(*this, materials) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void BackgroundView::setStyle(const ThemeStyle& style) {
    style_ = style;
    update();
}

// Worked out anew at each paint, so a changed transparency setting shows with the next repaint.
std::vector<BackgroundLayer> BackgroundView::layers() const {
    const bool reduce = appearance_.reduceTransparency();
    return kind_ == Kind::bar ? style_.barBackground(reduce) : style_.popupBackground(reduce);
}

void BackgroundView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawingPainter::paintLayers(painter, layers(), QRectF(rect()), &backdrop_);
}

}  // namespace tamsel
