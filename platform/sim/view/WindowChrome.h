#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

class QPainter;
class QWidget;

namespace tamsel::sim {

// The simulated window server's chrome of a window whose shadow is on: the Mac's soft shadow,
// darker near the window and dropped below it, and a hairline edge that follows the window's
// shape (its opaque pixels, rounded corners included). Both lie outside the window's own pixels
// and are drawn below it, so the window and its views draw neither. The edge takes the window's
// appearance, which the server reads from the window's own pixels at its edge: a dark
// translucent line around a light window, a light one around a dark window.
namespace WindowChrome {

// The wide shadow: a Gaussian blur of the window's shape this wide (a third of its falloff),
// dropped this far, at this opacity under the window's edge.
inline constexpr double shadowSigma = 8;
inline constexpr int shadowDrop = 9;
inline constexpr double shadowOpacity = 0.32;
// The tight shadow that darkens the first points next to the window.
inline constexpr double contactSigma = 1.5;
inline constexpr int contactDrop = 1;
inline constexpr double contactOpacity = 0.16;
// The hairline around the shape: black over a light window, white over a dark one.
inline constexpr double lightEdgeOpacity = 0.26;
inline constexpr double darkEdgeOpacity = 0.3;

// Whether a top-level window says its shadow is on.
bool hasShadow(const QWidget& window);

// How far the chrome reaches beyond a window's frame on each side.
QMargins reach();

// The chrome of a window drawn as `picture` (its alpha is its shape, a pixel a point): a
// picture as large as the window's frame grown by `reach`, to be drawn below the window with
// its top-left `reach` up and left of the window's. Clear where the window is opaque.
QImage chromeOf(const QImage& picture);

// The window's picture a pixel a point: `picture` at the size of `frame`.
QImage pictureAt(const QImage& picture, const QRect& frame);

// Draws the chrome of the window pictured in `picture` standing at `frame`.
void paintBelow(QPainter& painter, const QImage& picture, const QRect& frame);

}  // namespace WindowChrome

// The program's top-level windows whose shadow is on, each with its chrome, kept current as the
// windows are shown, hidden, moved and resized (looked at on the next turn of Qt's event loop,
// once for changes in quick succession). A window's shape is read from its picture when it is
// shown and when its size changes; a title bar a window manager of this machine draws is part of
// it. A screen draws their chrome over what it shows, below the windows. A modal window (an
// alert, an open or save panel) stands above the program's other windows, whose pixels cover the
// screen there: its chrome is drawn over each of them it reaches as well (one not modal, or a
// modal one shown before it), by a layer over that window's views. Main thread.
class ShadowedWindows : public QObject {
public:
    ShadowedWindows();
    ~ShadowedWindows() override;

    // Told the area (global coordinates of this machine's screen) where chrome came, went or
    // changed.
    std::function<void(const QRegion&)> changed;

    // Looks at the windows now.
    void update();
    // Draws the chrome of every window that reaches into `area` (global coordinates), with the
    // painter's origin at `origin` in global coordinates.
    void paint(QPainter& painter, QPoint origin, const QRect& area) const;
    // The global frames of the chrome drawn now.
    QRegion region() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Cover;
    struct Shown {
        QPointer<QWidget> window;
        QRect frame;  // the window's, global
        QImage chrome;
        uint64_t since = 0;  // which show it was, counting from the first
        QRect drawn() const;
    };
    void schedule();
    // Whether the chrome of `upper` falls over `lower`: a modal window's over one that is not, or
    // over a modal one shown before it.
    static bool over(const Shown& upper, const Shown& lower);
    // Lays over each window the chrome that falls over it.
    void cover();
    // Draws, into `area` of the window's own coordinates, the chrome that falls over it.
    void paintOver(QPainter& painter, const QWidget& window, const QRect& area) const;

    std::map<const QWidget*, Shown> shown_;
    std::map<const QWidget*, QPointer<Cover>> covers_;
    uint64_t shows_ = 0;
    bool scheduled_ = false;
    // While a window's picture is taken for its shape: without what falls over it.
    bool grabbing_ = false;
};

}  // namespace tamsel::sim
