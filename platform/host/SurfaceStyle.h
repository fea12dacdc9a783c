#pragma once

#include <QProxyStyle>

namespace tamsel::host {

// Fusion drawing the controls as the Mac does: a push button keeps 12 points between its title
// and its frame, a scroll bar is the Mac's scroller (a rounded thumb that reads against a plain
// track, no arrows), and a menu is the Mac's: a rounded window with the window server's shadow
// and one hairline around it (none of its own), its items inset with a rounded highlight and a
// bare check mark before a ticked one; one taller than its room scrolls, a small triangle at each
// end that has more. Everything else is Fusion's, every colour from the widget's palette.
class SurfaceStyle final : public QProxyStyle {
public:
    // Between a push button's title and either side of its frame.
    static constexpr int pushButtonPadding = 12;
    // A menu's corners, and the room between its edge and its items' highlight.
    static constexpr double menuCornerRadius = 6;
    static constexpr int menuInset = 5;
    static constexpr double menuHighlightRadius = 4;
    // The band of a menu's scroll arrow.
    static constexpr int menuScrollerHeight = 16;

    SurfaceStyle();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace tamsel::host
