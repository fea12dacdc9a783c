#pragma once

#include <QProxyStyle>

namespace tamsel::host {

// Fusion drawing the controls as the Mac does: a push button keeps 12 points between its title
// and its frame, and a scroll bar is the Mac's scroller (a rounded thumb that reads against a
// plain track, no arrows). Everything else is Fusion's, every colour from the widget's palette.
class SurfaceStyle final : public QProxyStyle {
public:
    // Between a push button's title and either side of its frame.
    static constexpr int pushButtonPadding = 12;

    SurfaceStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace tamsel::host
