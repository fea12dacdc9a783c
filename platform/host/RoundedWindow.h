#pragma once

#include <optional>
#include <string_view>

class QColor;
class QImage;
class QPainter;
class QRectF;
class QRegion;
class QWidget;

namespace tamsel::host {

// A window of this program with rounded corners (a menu, an alert, a file panel) leaves the
// pixels beyond its corners clear for what lies below to show through. Only a compositing
// manager shows them so; without one an X server shows a clear pixel black. There the window is
// cut to its rounded shape instead: its corners show what lies behind it, with a stepped edge.
namespace RoundedWindow {

enum class Corners {
    clear,   // antialiased, clear pixels beyond them
    masked,  // the window cut to its shape, its ground solid inside it
};

// The corners on Qt's platform `platformName` with a compositing manager running or not (none:
// it could not be told). Off screen they stay clear: the picture tool composes them itself.
Corners cornersFor(std::string_view platformName, std::optional<bool> compositorRuns);

// Keeps `window` drawn with the corners its screen needs: told again each time it shows, its
// shape following its size.
void keepCorners(QWidget& window, double radius);

// Cuts `window` to its rounded shape of `radius`, or takes a cut it was given away.
void applyCorners(QWidget& window, double radius, Corners corners);

// Keeps `window` (a clear window whose views paint its shape: a rounded popup, a bar) cut, where
// nothing composites, to the pixels it paints solid: told again each time it shows and once its
// size changed, so what it leaves clear shows what lies behind it, not black.
void keepPaintedShape(QWidget& window);

// Cuts `window` to the pixels its picture now holds solid, or takes a cut it was given away.
void applyPaintedShape(QWidget& window, Corners corners);

// The pixels of `picture` at least half covered, one a point.
QRegion solidPixels(const QImage& picture);

// The ground of `window` (none: a window not cut) in `rect`, its own coordinates: rounded and
// antialiased, or, cut to its shape, every pixel of the shape solid, so none shows black.
void paintGround(QPainter& painter, const QWidget* window, const QRectF& rect, double radius, const QColor& colour);

}  // namespace RoundedWindow

}  // namespace tamsel::host
